/*
 * Turns the bytes of a replay archive into a judged header and, on request, its command records.
 * ReplayRead takes the archive's last member, checks its size before unpacking it, then its title
 * and version, and stops at the first check that fails. The small helpers copy packed structures
 * in and out.
 */
#include "game/replay/replay_file.h"

#include <cstring>

#include "platform/fs/names.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"

ReplayHeader ReplayHeaderFrom(const uint8_t* bytes) {
  ReplayHeader h;
  std::memcpy(&h, bytes, sizeof h);
  return h;
}

RoomSettings ReplayRoom(const ReplayHeader& header) {
  RoomSettings room;
  std::memcpy(&room, header.room, sizeof room);
  return room;
}

ReplayViewHeader ReplayViewHeaderMake() {
  ReplayViewHeader h{};
  std::memcpy(h.title, REPLAY_VIEW_TITLE, sizeof REPLAY_VIEW_TITLE);
  h.one = 1;
  return h;
}

bool ReplayViewTitleMatches(const ReplayViewHeader& header) {
  return std::memcmp(header.title, REPLAY_VIEW_TITLE, sizeof REPLAY_VIEW_TITLE) == 0;
}

ReplayStatus ReplayRead(std::string_view path, plat::fs::Origin origin, uint32_t version, LoadedReplay* out,
                        bool records, std::string* reason) {
  auto refuse = [&](ReplayStatus status, const char* why) {
    if (reason) *reason = why;
    return status;
  };
  ArchiveReader reader;
  if (!reader.OpenEntry(path, 0, origin) || reader.Header().usedCount == 0) {
    // A path that could be created but does not resolve to a file means it is missing; otherwise
    // the archive itself is at fault.
    const bool absent =
        plat::fs::ResolveForCreate(GameFolder(), path, origin) && !plat::fs::Resolve(GameFolder(), path, origin);
    return refuse(REPLAY_UNREADABLE, absent ? "no such file" : "the file is not a readable archive");
  }
  const uint32_t last = reader.Header().usedCount - 1;
  uint32_t stored = 0, size = 0;
  if (!reader.EntrySizes(path, last, &stored, &size, origin))
    return refuse(REPLAY_UNREADABLE, "its last member cannot be read");
  if (size < REPLAY_HEADER_SIZE) return refuse(REPLAY_NOT_A_REPLAY, "its last member is shorter than a replay header");
  if (size > REPLAY_MEMBER_LIMIT) return refuse(REPLAY_NOT_A_REPLAY, "its replay member is too large");
  // A member of exactly 8447 bytes, the header alone, passes and gives no records.
  if ((size - REPLAY_HEADER_SIZE) % COMMAND_RECORD_SIZE != 0)
    return refuse(REPLAY_NOT_A_REPLAY, "its replay member does not end on a whole record");
  std::unique_ptr<uint8_t[]> member = reader.LoadEntryAlloc(path, last, 0, origin);
  if (!member || reader.Entry().unpackedSize != size) return refuse(REPLAY_UNREADABLE, "its replay member cannot be read");
  const ReplayHeader header = ReplayHeaderFrom(member.get());
  if (std::memcmp(header.title, REPLAY_TITLE, sizeof REPLAY_TITLE) != 0)
    return refuse(REPLAY_NOT_A_REPLAY, "its last member is not a replay");
  // Filled before the version check, so a caller can show the header of another version's replay;
  // earlier refusals leave `out` untouched.
  if (out) {
    out->path = std::string(path);
    out->origin = origin;
    out->header = header;
    out->records.clear();
    out->totalTicks = 0;
  }
  if (header.version != version) return refuse(REPLAY_OTHER_VERSION, "it was recorded by another game version");
  if (out && records) {
    const uint32_t count = (size - REPLAY_HEADER_SIZE) / COMMAND_RECORD_SIZE;
    out->records.resize(count);
    std::memcpy(out->records.data(), member.get() + REPLAY_HEADER_SIZE, size_t{count} * COMMAND_RECORD_SIZE);
    // In the file a record's length word holds its tick, so the last record gives the total.
    out->totalTicks = count ? out->records.back().length : 0;
  }
  return REPLAY_VALID;
}
