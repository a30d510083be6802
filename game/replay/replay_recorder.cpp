/*
 * Collects executed commands and view positions in memory blocks, writes full blocks to two
 * temporary files and, on saving, packs the commands as a member into a copy of the game's map.
 * The whole path shares gRecorder. StartReplayRecording opens the files and writes their headers,
 * RecordReplayCommand and RecordViewport append, and FinishReplay flushes what is left before it
 * reads the files back. An open file is itself the sign that recording goes on: a failed block
 * write closes it, and later records for it are then ignored.
 */
#include "game/replay/replay_recorder.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "game/commands/transport_calls.h"
#include "game/render/local_player.h"
#include "game/replay/replay_file.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "game/replay/replay_outside.h"
#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm out{};
  localtime_r(&now, &out);
  return out;
}

struct Recorder {
  plat::fs::File records;
  plat::fs::File view;
  ReplayHeader header{};
  std::array<CommandRecord, REPLAY_BLOCK_RECORDS> block{};
  // Counts from the start of the recording and is not cleared by block writes. The next slot is
  // count % 2048, so after 5000 records two blocks are written and 904 records wait in memory.
  uint32_t count = 0;
  std::array<ReplayViewRecord, REPLAY_VIEW_BLOCK_RECORDS> viewBlock{};
  // Records waiting in viewBlock; back to 0 after each full block, while viewTotal goes on
  // counting.
  uint32_t viewCount = 0;
  uint32_t viewTotal = 0;
  // A recorded coordinate lies between 0 and 65535, so -1 makes the first position count as a
  // move.
  int32_t lastX = -1, lastY = -1;
  bool asLoaded = false;
};
Recorder gRecorder;

void CloseQuietly(plat::fs::File& f) {
  if (f.is_open()) f.Close();
}

// The open files' remaining block, appended.
bool FlushRecords() {
  // 0 when count is a multiple of the block size: RecordReplayCommand has then written the last
  // block already.
  const uint32_t held = gRecorder.count % REPLAY_BLOCK_RECORDS;
  return held == 0 || gRecorder.records.WriteAll(gRecorder.block.data(), size_t{held} * COMMAND_RECORD_SIZE);
}

bool FlushView() {
  return gRecorder.viewCount == 0 ||
         gRecorder.view.WriteAll(gRecorder.viewBlock.data(), size_t{gRecorder.viewCount} * sizeof(ReplayViewRecord));
}

// The replay path with its extension (from the last '.' of the file name)
// replaced by ".vpo".
std::string ViewPathOf(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: both "a.b\game" and "a.b\game.x" become
  // "a.b\game.vpo".
  const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(hasExt ? path.substr(0, dot) : path) + ".vpo";
}

// The eight names of the player block, as a saved replay's header holds them.
void CopyPlayerNames(char (&names)[REPLAY_PLAYERS][REPLAY_NAME_SIZE]) {
  for (uint32_t p = 0; p < REPLAY_PLAYERS; ++p) {
    std::memset(names[p], 0, REPLAY_NAME_SIZE);
    std::memcpy(names[p], gPlayerSlots.names[p], sizeof gPlayerSlots.names[p]);
    // Cuts a name that fills its whole slot, so that the copy still ends in a zero byte.
    names[p][sizeof gPlayerSlots.names[p] - 1] = 0;
  }
}

// The map the game started from copied into a new file beside `path`, with
// the replay member added; its name, or nothing.
std::optional<std::string> WriteReplayBeside(std::string_view path, const std::string& member) {
  const std::optional<std::string> map = plat::fs::ReadWholeFile(GameFolder(), gCurrentMap.path, gCurrentMap.origin);
  if (!map) return std::nullopt;
  std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(GameFolder(), path, plat::fs::Origin::kOutside);
  if (!temp) return std::nullopt;
  // The copy is closed before ArchiveAddEntry takes the file up by name. After a success the
  // caller owns the file and has to rename or remove it.
  const bool copied = temp->file.WriteAll(*map) && temp->file.Close();
  if (!copied || !ArchiveAddEntry(temp->name, REPLAY_MEMBER_NAME, member.data(), static_cast<uint32_t>(member.size()),
                                  20, ARCHIVE_ZLIB, plat::fs::Origin::kOutside)) {
    plat::fs::Remove(GameFolder(), temp->name, plat::fs::Origin::kOutside);
    return std::nullopt;
  }
  return temp->name;
}

}  // namespace

std::tm (*gReplayWallClock)() = LocalNow;

void ReplayRecorderReset() {
  CloseQuietly(gRecorder.records);
  CloseQuietly(gRecorder.view);
  gRecorder.count = gRecorder.viewCount = gRecorder.viewTotal = 0;
  gRecorder.lastX = gRecorder.lastY = -1;
  gRecorder.header = {};
  gReplayWallClock = LocalNow;
}

void ReplayRecordNextAsLoaded() { gRecorder.asLoaded = true; }

void StartReplayRecording() {
  // Taken before the playback test, so a start that returns early uses the mark up as well.
  const bool asLoaded = std::exchange(gRecorder.asLoaded, false);
  CloseQuietly(gRecorder.view);
  CloseQuietly(gRecorder.records);
  if (SessionReplayPlaying()) return;
  gRecorder.count = 0;
  gRecorder.block = {};
  gRecorder.records = plat::fs::CreateFile(GameFolder(), REPLAY_RECORD_FILE);
  if (!gRecorder.records.is_open()) return;

  ReplayHeader& h = gRecorder.header;
  h = {};
  std::memcpy(h.title, REPLAY_TITLE, sizeof REPLAY_TITLE);
  h.version = ReplayGameVersion();
  // The loaded mark is tested first and the local flag before the multiplayer one: with both flags
  // set and no mark, the mode is 2.
  h.mode = asLoaded ? 0 : gLocalGame != 0 ? 2 : (gMultiplayer.load() != 0 ? 1 : 0);
  const std::tm now = gReplayWallClock();
  std::snprintf(h.date, sizeof h.date, "%02d/%02d %04d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
  std::snprintf(h.time, sizeof h.time, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
  // A game from the room starts recording before its set-up gives the local
  // player its slot: the room's slot is the one the game will have.
  h.localPlayer = h.mode != 0 && gSessionCalls.roomLocalSlot ? static_cast<uint32_t>(RoomLocalSlot()) : LocalPlayer();
  std::memcpy(h.room, &gRoomSettings, sizeof h.room);
  // The names in this header are still zero; FinishReplay writes them in.
  if (!gRecorder.records.WriteAll(&h, sizeof h)) {
    gRecorder.records.Close();
    plat::fs::Remove(GameFolder(), REPLAY_RECORD_FILE);
    return;
  }

  // From here on a failure costs the view track alone; the command recording stays open.
  gRecorder.view = plat::fs::CreateFile(GameFolder(), REPLAY_VIEW_FILE);
  const ReplayViewHeader vh = ReplayViewHeaderMake();
  if (gRecorder.view.is_open() && !gRecorder.view.WriteAll(&vh, sizeof vh)) gRecorder.view.Close();
  gRecorder.viewCount = gRecorder.viewTotal = 0;
  gRecorder.lastX = gRecorder.lastY = -1;
}

void RecordReplayCommand(const CommandRecord* record, uint32_t size) {
  if (record == nullptr || !gRecorder.records.is_open() || record->code == CMD_SYNC) return;
  // Zeroed first, so a record shorter than 36 bytes is filled up with zeros in the file.
  CommandRecord copy{};
  std::memcpy(&copy, record, std::min<uint32_t>(size, COMMAND_RECORD_SIZE));
  copy.length = gMapHeaderBlock.tick;
  gRecorder.block[gRecorder.count % REPLAY_BLOCK_RECORDS] = copy;
  ++gRecorder.count;
  if (gRecorder.count % REPLAY_BLOCK_RECORDS == 0 && !gRecorder.records.WriteAll(gRecorder.block.data(), sizeof gRecorder.block)) {
    // A recording with a hole would replay a different game: stop it.
    gRecorder.records.Close();
  }
}

void RecordViewport() {
  if (!gRecorder.view.is_open()) return;
  // Cut to the 16 bits the record holds, so the comparison below sees the same values as the file.
  const int32_t x = gViewX & 0xFFFF, y = gViewY & 0xFFFF;
  if (x == gRecorder.lastX && y == gRecorder.lastY) return;
  gRecorder.viewBlock[gRecorder.viewCount++] = {gMapHeaderBlock.tick, static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
  ++gRecorder.viewTotal;
  gRecorder.lastX = x, gRecorder.lastY = y;
  if (gRecorder.viewCount == REPLAY_VIEW_BLOCK_RECORDS) {
    if (!gRecorder.view.WriteAll(gRecorder.viewBlock.data(), sizeof gRecorder.viewBlock)) gRecorder.view.Close();
    // Cleared after a failed write too: viewCount has to stay below the block size to index
    // viewBlock.
    gRecorder.viewCount = 0;
  }
}

bool FinishReplay(std::string_view path) {
  const uint32_t local = LocalPlayer();
  CommandRecord leave = MakeCommandRecord(local, CMD_LEAVE);
  leave.sequence = TransportNextExpectedSequence(local);
  RecordReplayCommand(&leave, COMMAND_RECORD_SIZE);
  // Tested after the leave record is added, because that record may fill the block and a failed
  // write then closes the file.
  if (!gRecorder.records.is_open()) return false;

  bool written = false;
  const bool flushed = FlushRecords();
  gRecorder.records.Close();
  std::optional<std::string> whole =
      flushed ? plat::fs::ReadWholeFile(GameFolder(), REPLAY_RECORD_FILE) : std::nullopt;
  // The size test keeps the names from being copied past the end of a file that is shorter than
  // its header.
  if (whole && whole->size() >= REPLAY_HEADER_SIZE) {
    char names[REPLAY_PLAYERS][REPLAY_NAME_SIZE];
    CopyPlayerNames(names);
    std::memcpy(whole->data() + offsetof(ReplayHeader, names), names, sizeof names);
    if (std::optional<std::string> made = WriteReplayBeside(path, *whole)) {
      written = plat::fs::Rename(GameFolder(), *made, path, plat::fs::Origin::kOutside);
      if (!written) plat::fs::Remove(GameFolder(), *made, plat::fs::Origin::kOutside);
    }
  }

  // The view file is closed whether or not the replay was written; a track that cannot be saved
  // does not change the result.
  if (gRecorder.view.is_open()) {
    const bool viewFlushed = FlushView();
    gRecorder.view.Close();
    gRecorder.viewCount = 0;
    if (written && viewFlushed) {
      if (std::optional<std::string> track = plat::fs::ReadWholeFile(GameFolder(), REPLAY_VIEW_FILE))
        plat::fs::ReplaceFile(GameFolder(), ViewPathOf(path), *track, plat::fs::Origin::kOutside);
    }
  }
  return written;
}

bool ReplayRecording() { return gRecorder.records.is_open(); }
uint32_t ReplayRecordedCount() { return gRecorder.count; }
uint32_t ReplayViewRecordedCount() { return gRecorder.viewTotal; }
ReplayHeader ReplayRecordingHeader() {
  ReplayHeader h = gRecorder.header;
  CopyPlayerNames(h.names);
  return h;
}
