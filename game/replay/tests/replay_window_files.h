// The "Replays" folder the windows' tests browse: a folder "sub" holding a
// replay, a replay, one recorded by a newer program, a file that is no
// archive and an archive whose last member is too short; and a game being
// recorded (four players of a team game on Ford) that the save window saves.
// The caller owns the game folder.
#pragma once

#include <cstring>
#include <ctime>
#include <fstream>

#include "game/replay/replay_outside.h"
#include "game/replay/replay_recorder.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/room_settings.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace replaywindowtest {

// The version the windows' program runs as; the newer replay's is one more.
inline constexpr uint32_t kVersion = 0x0301000Au;
inline uint32_t gRecordingVersion = kVersion;

// Starts recording a game; the header's version is what gReplayOutside
// answers (the caller's program version, or gRecordingVersion below).
inline void Recording() {
  GameStateFlagsReset();
  gLocalGame = 1;
  PlayerSlotsReset();
  gMapHeaderBlock.tick = 0;
  gViewX = gViewY = 0;
  gPlayerSlots.userPlayer = 0;
  const char* names[] = {"Kestrel", "Heron", "Plover", "Lapwing"};
  for (int p = 0; p < 4; ++p) std::strcpy(gPlayerSlots.names[p], names[p]);
  std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
  std::strcpy(gRoomSettings.mapPath, "Maps\\Ford.qvk");
  gCurrentMap = {"map.qvk", 0, plat::fs::Origin::kLocal};
  StartReplayRecording();
  gMapHeaderBlock.tick = 5;
  gViewX = 320;
  RecordViewport();
}

// Writes the folder (the map the recordings copy first) on a fixed clock.
inline bool WriteReplayFolder() {
  ReplayRecorderReset();
  gReplayWallClock = [] {
    std::tm t{};
    t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3;
    return t;
  };
  gReplayOutside.gameVersion = [] { return gRecordingVersion; };
  if (!ArchiveAddEntry("map.qvk", "MAPDATA", "map bytes", 9, 20, ARCHIVE_STORED) ||
      !plat::fs::MakeDirectoryPath(GameFolder(), "Replays\\sub"))
    return false;
  const struct {
    const char* path;
    uint32_t version;
  } kReplays[] = {{"Replays\\good.ply", kVersion}, {"Replays\\newer.ply", kVersion + 1},
                  {"Replays\\sub\\inner.ply", kVersion}};
  for (const auto& r : kReplays) {
    gRecordingVersion = r.version;
    Recording();
    if (!FinishReplay(r.path)) return false;
  }
  gRecordingVersion = kVersion;
  std::ofstream(GameFolder() / "Replays" / "broken.ply", std::ios::binary) << "not an archive";
  return ArchiveAddEntry("Replays\\short.ply", "Replay", "abc", 3, 20, ARCHIVE_STORED);
}

}  // namespace replaywindowtest
