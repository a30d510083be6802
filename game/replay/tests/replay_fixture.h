// What the replay tests share: a game folder holding a small map archive as
// the map in play, the recorder's and player's state reset around each test,
// and a fixed wall clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_install.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_sound.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "platform/fs/file_ops.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

// Gives each test a fresh temporary game folder and known global state, since the recorder, player
// and sound keep theirs in globals that outlive a test. SetUp resets these first, then installs
// the replay core and puts fixed values over it, and last writes the map and the "Replays" folder.
// TearDown resets the replay modules again, and the two helpers read back the archives that a test
// has written.
class ReplayFixture : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    gSessionCalls = {};
    CommandTransportReset();
    TransportLaterReset();
    ReplayRecorderReset();
    ReplayPlaybackReset();
    ReplaySoundReset();
    ReplayCoreInstall();
    // Follows ReplayCoreInstall so that the fixed version is the one left in place.
    gReplayOutside.gameVersion = [] { return kVersion; };
    gReplayWallClock = [] {
      std::tm t{};
      // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
      t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3;
      return t;
    };
    GameStateFlagsReset();
    PlayerSlotsReset();
    gMapHeaderBlock.tick = 0;
    gViewX = gViewY = 0;
    // Slot 2 rather than 0, so a result that used a zeroed slot number would differ from the right
    // one.
    gPlayerSlots.userPlayer = 2;
    std::strcpy(gPlayerSlots.names[2], "Kestrel");
    std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
    gRoomSettings.gameType = 3;
    // The size 9 is the text without its closing zero. The game folder must be set by now, as the
    // name is relative.
    ASSERT_TRUE(ArchiveAddEntry("map.qvk", "MAPDATA", "map bytes", 9, 20, ARCHIVE_STORED));
    gCurrentMap = {"map.qvk", 0, plat::fs::Origin::kLocal};
    ASSERT_TRUE(plat::fs::MakeDirectoryPath(GameFolder(), "Replays"));
  }
  void TearDown() override {
    ReplayRecorderReset();
    ReplayPlaybackReset();
    ReplaySoundReset();
    gReplayOutside = {};
  }

  // The members of an archive: count and the last one's bytes.
  uint32_t MemberCount(const std::string& path) {
    ArchiveReader r;
    // Gives 0 for an archive that cannot be opened as well as for an empty one.
    return r.OpenEntry(path, 0, plat::fs::Origin::kOutside) ? r.Header().usedCount : 0;
  }
  std::string LastMember(const std::string& path) {
    ArchiveReader r;
    if (!r.OpenEntry(path, 0, plat::fs::Origin::kOutside)) return {};
    // Members are numbered from 0, so with two in use the last is 1.
    const uint32_t last = r.Header().usedCount - 1;
    auto bytes = r.LoadEntryAlloc(path, last, 0, plat::fs::Origin::kOutside);
    // The length comes from the entry, because the bytes may contain zeros and need not end in
    // one.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), r.Entry().unpackedSize) : std::string();
  }

  static constexpr uint32_t kVersion = 0x0301000Au;
  testsupport::TempGameDir dir_;
};
