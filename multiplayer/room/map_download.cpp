/*
 * Moves the room's map from host to joiner by request and answer: Begin accepts a matching local
 * file or asks for offset 0, OnNext on the host sends the bytes at that offset, and OnChunk
 * appends them and asks again until Complete ends the loop. The length of the file on disk decides
 * the next offset, so a misplaced chunk leads to a new request instead of a gap. Begin must run
 * first on both sides, because it sets the paths that OnChunk writes and OnNext reads. The state
 * decides whether a chunk counts and whether Leave deletes the file.
 */
#include "multiplayer/room/map_download.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "multiplayer/skin/menu_text_table.h"
#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"

namespace {

constexpr uint32_t kComplete = 0xFFFFFFFF;
constexpr char kDownloadFolder[] = "Maps\\DownLoad";
constexpr size_t kMapTimeOffset = offsetof(MapHeaderBlock, mapTime);
// The largest map a joiner downloads: the most the archive reader takes of
// one member, far above any map's real size and far below what a hostile
// host's 32-bit size could claim.
constexpr uint32_t kLargestMap = ARCHIVE_MAX_UNPACKED;

// True when the folder's disk has room for `size` more bytes.
bool DiskHolds(const std::filesystem::path& folder, uint64_t size) {
  // A failed query counts as no room, so the download is refused.
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  return !error && space.available >= size;
}

bool EndsWithMap(std::string_view name) {
  // Five characters are the least: "a.qvk" passes, a bare ".qvk" does not.
  if (name.size() < 5) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".qvk";
}

// Stamps `name` with the 64-bit file time (100 ns steps since 1601).
void SetMapTime(std::string_view name, const uint8_t (&mapTime)[8]) {
  // The bytes are little-endian, so the loop starts at the highest: 01 02 followed by zeros gives
  // 0x0201.
  uint64_t t = 0;
  for (int i = 7; i >= 0; --i) t = t << 8 | mapTime[i];
  const auto at = plat::fs::Resolve(GameFolder(), name, plat::fs::Origin::kOutside);
  if (!at) return;
  using namespace std::chrono;
  // Seconds from 1601 to 1970; a file time of 116444736000000000 becomes exactly 0 in Unix time.
  constexpr int64_t kUnixFrom1601 = 11644473600LL;
  // Whole seconds and the remainder are converted apart, because a present-day file time times 100
  // would overflow 64-bit nanoseconds.
  const auto since = duration_cast<system_clock::duration>(nanoseconds(static_cast<int64_t>(t % 10000000) * 100));
  const sys_time<system_clock::duration> sys{seconds(static_cast<int64_t>(t / 10000000) - kUnixFrom1601) + since};
  std::error_code ignored;
  std::filesystem::last_write_time(*at, file_clock::from_sys(sys), ignored);
}

}  // namespace

bool MapFileMatches(std::string_view name, uint32_t size, const uint8_t (&mapTime)[8], plat::fs::Origin origin) {
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), name, origin);
  // The size compared is that of the packed file, which is cheap to check before anything is
  // unpacked.
  if (!file || file.Size() != static_cast<long long>(size)) return false;
  file.Close();
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> header = reader.LoadEntryAlloc(name, 0, 0, origin);
  // The unpacked entry must reach the end of the map time before those 8 bytes are compared.
  if (!header || reader.Entry().unpackedSize < kMapTimeOffset + 8) return false;
  return std::memcmp(header.get() + kMapTimeOffset, mapTime, 8) == 0;
}

// "\octagon.qvk" becomes "Maps\DownLoad\octagon.qvk"; folders in the host's path are dropped.
std::string MapDownloadTarget(std::string_view hostPath) {
  const std::string_view last = plat::fs::LastComponent(hostPath);
  if (last.empty() || last == "." || last == ".." || !EndsWithMap(last)) return {};
  return std::string(kDownloadFolder) + "\\" + std::string(last);
}

bool MapDownload::Begin(uint32_t nowMs) {
  if (state_ == MapDownloadState::kPresent) return true;
  const MapInfo& map = room_.map;
  const uint32_t own = room_.ownSlot;
  const bool host = room_.Host();
  // The path field may fill its array without a terminator, hence strnlen.
  const std::string local = "Maps" + std::string(map.path, strnlen(map.path, sizeof map.path));
  // Shared ending for a map already on disk. A joiner also tells the host it is complete, and the
  // result is whether that message went out; the host has nobody to tell.
  auto present = [&](std::string path) {
    path_ = std::move(path);
    state_ = MapDownloadState::kPresent;
    received_ = -1;
    room_.progress[own] = 100;
    std::snprintf(room_.settings.mapPath, sizeof room_.settings.mapPath, "%s", path_.c_str());
    return host || room_.SendPair(ROOM_MSG_MAP_NEXT, own, kComplete, room_.hostId) >= 0;
  };
  if (map.fileSize == 0) return false;
  // The host's path is its own choice from its map list (which may reach
  // maps through links); a joiner's comes from the host.
  if (MapFileMatches(local, map.fileSize, map.mapTime, host ? plat::fs::Origin::kLocal : plat::fs::Origin::kOutside))
    return present(local);
  if (host) return false;  // the host holds the map it chose
  const std::string target = MapDownloadTarget(map.path);
  if (target.empty()) return false;
  if (MapFileMatches(target, map.fileSize, map.mapTime)) return present(target);

  const std::filesystem::path& base = GameFolder();
  // Checked before the removal below, so a refused size leaves an older file of the same name in
  // place.
  if (map.fileSize > kLargestMap || !DiskHolds(base, map.fileSize)) return false;
  target_.Close();
  // An old file must go, since chunks are appended at the current length. When nothing was
  // removed, the folder itself may not exist yet.
  if (!plat::fs::Remove(base, target, plat::fs::Origin::kOutside)) plat::fs::MakeDirectoryPath(base, kDownloadFolder);
  path_ = target;
  std::snprintf(room_.settings.mapPath, sizeof room_.settings.mapPath, "%s", path_.c_str());
  state_ = MapDownloadState::kDownloading;
  received_ = 0;
  // The stall time runs from the first request, before any chunk has come.
  lastChunkMs_ = nowMs;
  room_.progress[own] = 0;
  room_.View().RowRefresh(own);
  return room_.SendPair(ROOM_MSG_MAP_NEXT, own, 0, room_.hostId) >= 0;
}

bool MapDownload::OnChunk(uint32_t offset, std::span<const uint8_t> bytes, uint32_t nowMs) {
  if (state_ != MapDownloadState::kDownloading) return true;
  const uint32_t own = room_.ownSlot;
  // 64 bits keep offset plus chunk length from wrapping past the size check below.
  const uint64_t size = room_.map.fileSize;
  const std::filesystem::path& base = GameFolder();
  // An existing file is tried first so that the chunks already written are continued; creating is
  // the fallback.
  if (!target_) target_ = plat::fs::OpenReadWrite(base, path_, plat::fs::Origin::kOutside);
  if (!target_) target_ = plat::fs::CreateFile(base, path_, plat::fs::Origin::kOutside);
  plat::fs::File& file = target_;
  if (!file) {
    room_.SendValue(ROOM_MSG_REMOVE, own);
    room_.View().Box(MAP_DOWNLOAD_COLOUR_ERROR, MenuText(MAP_DOWNLOAD_TEXT_WRITE_FAILED));
    Leave();
    room_.View().Leave();
    return false;
  }
  lastChunkMs_ = nowMs;
  const long long length = file.Size();
  // With 1024 bytes on disk, only a chunk at offset 1024 is written; one at 512 or 2048 is dropped
  // and 1024 is asked for again.
  if (length == static_cast<long long>(offset) && bytes.size() <= MAP_DOWNLOAD_CHUNK_MAX &&
      static_cast<uint64_t>(offset) + bytes.size() <= size && file.Seek(length) &&
      file.WriteAll(bytes.data(), bytes.size())) {
    received_ = length + static_cast<long long>(bytes.size());
  } else if (length >= 0) {
    received_ = length;  // the next request asks again for what is there
  }
  // A chunk start past the end must not read as complete.
  const uint32_t percent = std::min<uint32_t>(Percent(offset, size), 99);
  // The percentage is that of the chunk's start: of 2048 bytes, chunks at 0 and 1024 report 0 and
  // 50, and 100 comes from Complete.
  room_.progress[own] = percent;
  room_.View().RowRefresh(own);
  if (static_cast<uint64_t>(received_) < size) {
    room_.SendPair(ROOM_MSG_MAP_NEXT, own, static_cast<uint32_t>(received_), room_.hostId);
    room_.SendPair(ROOM_MSG_MAP_PROGRESS, own, percent);
    return true;
  }
  Complete();
  return true;
}

void MapDownload::Complete() {
  const uint32_t own = room_.ownSlot;
  // Closed before SetMapTime, so that no later write or close replaces the stamped time.
  target_.Close();
  // From here on Leave keeps the file, and another Begin returns at once.
  state_ = MapDownloadState::kPresent;
  received_ = -1;
  room_.progress[own] = 100;
  room_.SendPair(ROOM_MSG_MAP_NEXT, own, kComplete, room_.hostId);
  room_.SendPair(ROOM_MSG_MAP_PROGRESS, own, 100);
  SetMapTime(path_, room_.map.mapTime);
  room_.View().RowRefresh(own);
}

uint32_t MapDownload::ChunkSize(uint32_t offset, uint32_t caps) const {
  const uint32_t size = room_.map.fileSize;
  uint32_t chunk = RoomModeTcp(room_.mode) ? MAP_DOWNLOAD_TCP_CHUNK : std::min(caps, MAP_DOWNLOAD_CHUNK_MAX);
  // The last chunk is cut to what is left: offset 1536 of 2048 gives 512. An offset at or past the
  // end gives 0 instead of wrapping, and OnNext then sends nothing.
  return std::min(chunk, offset < size ? size - offset : 0u);
}

void MapDownload::OnNext(uint32_t slot, uint32_t offset, uint32_t chunkCaps) {
  if (slot >= ROOM_SLOT_COUNT) return;
  if (offset == kComplete) {
    room_.progress[slot] = 100;
    room_.View().RowRefresh(slot);
    return;
  }
  const uint32_t chunk = ChunkSize(offset, chunkCaps);
  // One open file serves all slots; each read names its own offset, so joiners at different points
  // can share it.
  if (!source_) source_ = plat::fs::OpenRead(GameFolder(), room_.settings.mapPath);
  plat::fs::File& file = source_;
  if (!file || chunk == 0) return;
  std::vector<uint8_t> message(sizeof(RoomMapChunkHead) + chunk);
  const long long got = file.ReadAt(offset, message.data() + sizeof(RoomMapChunkHead), chunk);
  if (got < 0) return;
  RoomMapChunkHead head{};
  head.header.type = ROOM_MSG_MAP_CHUNK;
  head.offset = offset;
  // The length is what was really read, so a short read sends a shorter chunk and the joiner asks
  // on from there.
  head.length = static_cast<uint32_t>(got);
  std::memcpy(message.data(), &head, sizeof head);
  room_.SendMessage(room_.players[slot].record.connectionId, 1, message.data(),
                    static_cast<uint32_t>(sizeof head + static_cast<size_t>(got)));
}

bool MapDownload::Stalled(uint32_t nowMs) {
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to 0x100
  // is 512 ms.
  if (state_ != MapDownloadState::kDownloading || nowMs - lastChunkMs_ < MAP_DOWNLOAD_STALL_MS) return false;
  // Restarting the time keeps the next calls quiet until another full stall period passes without
  // a chunk.
  lastChunkMs_ = nowMs;
  return true;
}

void MapDownload::Leave() {
  target_.Close();
  source_.Close();
  // A map that was found or fully downloaded is in the present state and stays on disk.
  if (state_ == MapDownloadState::kDownloading && !path_.empty())
    plat::fs::Remove(GameFolder(), path_, plat::fs::Origin::kOutside);
  state_ = MapDownloadState::kUnchecked;
  received_ = 0;
}

std::string MapDownload::PendingNames() const {
  std::string names;
  for (uint32_t s = 0; s < room_.info.slotCount && s < ROOM_SLOT_COUNT; ++s) {
    const PlayerRecord& r = room_.players[s].record;
    // A connection id of 0 marks a slot without a player, whose progress does not hold up the
    // room.
    if (r.connectionId == 0 || room_.progress[s] == 100) continue;
    if (!names.empty()) names += ", ";
    names.append(r.name, strnlen(r.name, sizeof r.name));
  }
  return names;
}
