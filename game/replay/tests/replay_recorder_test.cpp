// The recorder: the header of a game, records kept in blocks with their
// tick, the view's moves, and the save into a copy of the map.
#include <filesystem>

#include "game/replay/tests/replay_fixture.h"
#include "platform/fs/fault_injector.h"
#include "platform/fs/file_ops.h"

namespace {

class ReplayRecorder : public ReplayFixture {
 protected:
  long long Size(const char* name) { return plat::fs::FileSize(GameFolder(), name); }
  static CommandRecord Order(uint32_t n) { return MakeCommandRecord(n % 8, CMD_UNIT_ORDER, n); }
};

// A game from the room starts recording in the room's countdown, before its
// set-up gives the local player a slot (the last game's, 2, is still there):
// the header takes the room's slot, 5. A campaign stage keeps the map's.
TEST_F(ReplayRecorder, TheHeaderRecordsTheGameAsItStarts) {
  gSessionCalls.roomLocalSlot = [] { return 5; };
  struct Case {
    uint32_t multiplayer, local, mode, localPlayer;
  } const cases[] = {{0, 0, 0, 2}, {1, 0, 1, 5}, {0, 1, 2, 5}, {1, 1, 2, 5}};
  for (const Case& c : cases) {
    gMultiplayer = c.multiplayer;
    gLocalGame = c.local;
    StartReplayRecording();
    const ReplayHeader& h = ReplayRecordingHeader();
    EXPECT_EQ(h.mode, c.mode);
    EXPECT_STREQ(h.title, REPLAY_TITLE);
    EXPECT_EQ(h.version, kVersion);
    EXPECT_STREQ(h.date, "03/07 2026");
    EXPECT_STREQ(h.time, "09:05:03");
    EXPECT_EQ(h.localPlayer, c.localPlayer) << c.mode;
    EXPECT_EQ(ReplayRoom(h).gameType, 3u);
    EXPECT_STREQ(h.names[2], "Kestrel") << "the save window shows the names a save writes";
    EXPECT_EQ(Size(REPLAY_RECORD_FILE), REPLAY_HEADER_SIZE);
    EXPECT_EQ(Size(REPLAY_VIEW_FILE), 64);
  }
}

// A game that goes on from a saved game is recorded as one played alone
// from its map (a loaded local game keeps its flag): playback must not set
// it up again. The mark holds for one recording.
TEST_F(ReplayRecorder, ALoadedGameIsRecordedAsGoingOnFromItsMap) {
  gMultiplayer = 0;
  gLocalGame = 1;
  ReplayRecordNextAsLoaded();
  StartReplayRecording();
  EXPECT_EQ(ReplayRecordingHeader().mode, 0u);
  StartReplayRecording();
  EXPECT_EQ(ReplayRecordingHeader().mode, 2u);
  gLocalGame = 0;
}

TEST_F(ReplayRecorder, RecordsGoOutInBlocksOf2048WithTheirTick) {
  StartReplayRecording();
  CommandRecord sync = MakeCommandRecord(1, CMD_SYNC);
  for (uint32_t n = 0; n < 2047; ++n) {
    gMapHeaderBlock.tick = n / 3;
    CommandRecord r = Order(n);
    RecordReplayCommand(&r, sizeof r);
    EXPECT_EQ(r.length, COMMAND_RECORD_SIZE);  // the caller's record is left as it was
    RecordReplayCommand(&sync, sizeof sync);   // never kept
  }
  RecordReplayCommand(nullptr, COMMAND_RECORD_SIZE);
  EXPECT_EQ(Size(REPLAY_RECORD_FILE), REPLAY_HEADER_SIZE);
  CommandRecord r = Order(2047);
  RecordReplayCommand(&r, sizeof r);
  EXPECT_EQ(Size(REPLAY_RECORD_FILE), REPLAY_HEADER_SIZE + 73728);
  r = Order(2048);
  RecordReplayCommand(&r, sizeof r);
  EXPECT_EQ(Size(REPLAY_RECORD_FILE), REPLAY_HEADER_SIZE + 73728);
  EXPECT_EQ(ReplayRecordedCount(), 2049u);

  gCommandTransport.nextExpectedSequence = [](uint32_t p) { return p == 2 ? 77u : 0u; };
  gMapHeaderBlock.tick = 900;
  ASSERT_TRUE(FinishReplay("Replays\\game.ply"));
  LoadedReplay loaded;
  ASSERT_EQ(ReplayRead("Replays\\game.ply", plat::fs::Origin::kOutside, kVersion, &loaded, true), REPLAY_VALID);
  ASSERT_EQ(loaded.records.size(), 2050u);
  EXPECT_EQ(loaded.records[3].length, 1u);
  EXPECT_EQ(loaded.records[2048].args[0], 2048u);
  // The member ends with the local player's leave.
  const CommandRecord& leave = loaded.records.back();
  EXPECT_EQ(leave.kind, 1u);
  EXPECT_EQ(leave.length, 900u);
  EXPECT_EQ(leave.sequence, 77u);
  EXPECT_EQ(leave.player, 2u);
  EXPECT_EQ(leave.code, CMD_LEAVE);
  EXPECT_EQ(loaded.totalTicks, 900u);
  EXPECT_STREQ(loaded.header.names[2], "Kestrel");
  // The map's own member comes first; the replay member is the last.
  EXPECT_EQ(MemberCount("Replays\\game.ply"), 2u);
  EXPECT_FALSE(ReplayRecording());
}

TEST_F(ReplayRecorder, TheViewIsRecordedOnlyWhenItMoves) {
  StartReplayRecording();
  for (uint32_t t = 1; t <= 50; ++t) {
    gMapHeaderBlock.tick = t;
    RecordViewport();
  }
  EXPECT_EQ(ReplayViewRecordedCount(), 1u);  // the first position only
  for (uint32_t t = 51; t <= 450; ++t) {
    gMapHeaderBlock.tick = t;
    gViewX = static_cast<int32_t>(t) + 0x10000;  // the low 16 bits are kept
    RecordViewport();
    EXPECT_EQ(Size(REPLAY_VIEW_FILE), t < 449 ? 64 : 64 + 3200) << t;
  }
  ASSERT_TRUE(FinishReplay("Replays\\moving.ply"));
  const std::string track = dir_.Read("Replays/moving.vpo");
  ASSERT_EQ(track.size(), 64u + 401 * 8);
  ReplayViewRecord last;
  std::memcpy(&last, track.data() + track.size() - 8, 8);
  EXPECT_EQ(last.tick, 450u);
  EXPECT_EQ(last.x, 450u);
}

TEST_F(ReplayRecorder, SavingTwiceReplacesTheReplay) {
  for (uint32_t game = 0; game < 2; ++game) {
    StartReplayRecording();
    CommandRecord r = Order(game);
    RecordReplayCommand(&r, sizeof r);
    ASSERT_TRUE(FinishReplay("Replays\\same.ply"));
  }
  EXPECT_EQ(MemberCount("Replays\\same.ply"), 2u);
  LoadedReplay loaded;
  ASSERT_EQ(ReplayRead("Replays\\same.ply", plat::fs::Origin::kOutside, kVersion, &loaded, true), REPLAY_VALID);
  EXPECT_EQ(loaded.records[0].args[0], 1u);
}

TEST_F(ReplayRecorder, AFailedSaveKeepsTheOldReplayAndLeavesNothingBehind) {
  StartReplayRecording();
  ASSERT_TRUE(FinishReplay("Replays\\kept.ply"));
  const std::string before = dir_.Read("Replays/kept.ply");
  StartReplayRecording();
  CommandRecord r = Order(5);
  RecordReplayCommand(&r, sizeof r);
  plat::fs::InjectRenameFailure();
  EXPECT_FALSE(FinishReplay("Replays\\kept.ply"));
  EXPECT_EQ(dir_.Read("Replays/kept.ply"), before);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "Replays")) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // the replay and its view track
}

TEST_F(ReplayRecorder, AHeaderThatCannotBeWrittenRecordsNothing) {
  plat::fs::InjectShortWrite();
  StartReplayRecording();
  EXPECT_FALSE(ReplayRecording());
  EXPECT_FALSE(plat::fs::Exists(GameFolder(), REPLAY_RECORD_FILE));
  CommandRecord r = Order(1);
  RecordReplayCommand(&r, sizeof r);
  EXPECT_EQ(ReplayRecordedCount(), 0u);
  EXPECT_FALSE(FinishReplay("Replays\\none.ply"));
  EXPECT_FALSE(plat::fs::Exists(GameFolder(), "Replays\\none.ply"));
}

TEST_F(ReplayRecorder, PlaybackRecordsNothingAndNamesStayInTheGameFolder) {
  gReplayPlaying.store(true);
  StartReplayRecording();
  EXPECT_FALSE(ReplayRecording());
  gReplayPlaying.store(false);
  StartReplayRecording();
  EXPECT_FALSE(FinishReplay("..\\outside.ply"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "outside.ply"));
}

}  // namespace
