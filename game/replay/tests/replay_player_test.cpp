// Playback: reading a replay file, the viewer, the records fed tick by tick
// in their order, the recorded view, the sound track's pacing and the labels.
#include <string>
#include <vector>

#include "game/replay/tests/replay_fixture.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/text/text_tables.h"

namespace {

class ReplayPlayer : public ReplayFixture {
 protected:
  void TearDown() override {
    gMessageLines.Free();
    ReplayFixture::TearDown();
  }
  // A replay file of `records` (ticks in their length words) beside the map.
  void WriteReplay(const std::string& name, const std::vector<CommandRecord>& records, uint32_t version = kVersion,
                   uint32_t mode = 0, uint8_t tribe0 = 2) {
    ReplayHeader h{};
    std::memcpy(h.title, REPLAY_TITLE, sizeof REPLAY_TITLE);
    h.version = version;
    h.mode = mode;
    RoomSettings room{};
    room.tribe[0] = tribe0;
    std::memcpy(h.room, &room, sizeof room);
    std::string member(reinterpret_cast<const char*>(&h), sizeof h);
    member.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(CommandRecord));
    dir_.Write("Replays/" + name, dir_.Read("map.qvk"));
    ASSERT_TRUE(ArchiveAddEntry("Replays\\" + name, "Replay", member.data(), static_cast<uint32_t>(member.size()), 20,
                                ARCHIVE_ZLIB));
  }
  void Play(const std::string& name) {
    ASSERT_EQ(ReplayRead("Replays\\" + name, plat::fs::Origin::kOutside, kVersion, &ReplayLoaded(), true),
              REPLAY_VALID);
    gReplayPlaying.store(true);
    gInputState.quitRequest.store(0);
    StartReplayPlayback();
  }
  static CommandRecord Alliance(uint32_t player, uint32_t tick, uint32_t victory, uint32_t mask) {
    CommandRecord r = MakeCommandRecord(player, CMD_SET_ALLIANCE, victory, 0, 0, mask, mask);
    r.length = tick;
    return r;
  }
  static void Tick(uint32_t t) {
    gMapHeaderBlock.tick = t;
    EXPECT_TRUE(FeedReplayCommands());
  }
};

TEST_F(ReplayPlayer, FilesAreJudgedAsTheListShowsThem) {
  WriteReplay("good.ply", {Alliance(0, 7, 0, 1)});
  WriteReplay("old.ply", {}, kVersion + 1);
  dir_.Write("Replays/torn.ply", dir_.Read("map.qvk"));
  ASSERT_TRUE(ArchiveAddEntry("Replays\\torn.ply", "Replay", "short", 5, 20, ARCHIVE_STORED));
  dir_.Write("Replays/text.ply", "no archive here");
  // A member that is a header and a part of a record is refused: its records
  // would be read past their end.
  std::string ragged(REPLAY_HEADER_SIZE + 20, '\0');
  std::memcpy(ragged.data(), REPLAY_TITLE, sizeof REPLAY_TITLE);
  dir_.Write("Replays/ragged.ply", dir_.Read("map.qvk"));
  ASSERT_TRUE(ArchiveAddEntry("Replays\\ragged.ply", "Replay", ragged.data(), static_cast<uint32_t>(ragged.size()), 20,
                              ARCHIVE_STORED));
  struct Case {
    const char* name;
    ReplayStatus status;
  } const cases[] = {{"good.ply", REPLAY_VALID},         {"old.ply", REPLAY_OTHER_VERSION},
                     {"torn.ply", REPLAY_NOT_A_REPLAY},  {"ragged.ply", REPLAY_NOT_A_REPLAY},
                     {"map.qvk", REPLAY_NOT_A_REPLAY},   {"text.ply", REPLAY_UNREADABLE},
                     {"missing.ply", REPLAY_UNREADABLE}};
  for (const Case& c : cases) {
    LoadedReplay loaded;
    std::string reason;
    const std::string path = std::string(c.name) == "map.qvk" ? "map.qvk" : std::string("Replays\\") + c.name;
    EXPECT_EQ(ReplayRead(path, plat::fs::Origin::kOutside, kVersion, &loaded, true, &reason), c.status) << c.name;
    if (c.status != REPLAY_VALID) { EXPECT_FALSE(reason.empty()) << c.name; }
    // Another version's header is kept for its details, its records are not.
    if (c.status == REPLAY_OTHER_VERSION) { EXPECT_EQ(loaded.header.version, kVersion + 1); }
    if (c.status == REPLAY_VALID) { EXPECT_EQ(loaded.totalTicks, 7u); }
  }
}

TEST_F(ReplayPlayer, TheViewerSeesAllAndRecordsRunInOrderPlayerByPlayer) {
  WriteReplay("order.ply", {Alliance(1, 0, 1, 0x2), Alliance(0, 0, 1, 0x1), Alliance(0, 0, 0, 0x5),
                            Alliance(0, 2, 1, 0x7)});
  Play("order.ply");
  EXPECT_EQ(gPlayerSlots.userPlayer, REPLAY_VIEWER);
  EXPECT_EQ(gPlayerSlots.allianceMask[REPLAY_VIEWER], 0xFFFFFFFFu);
  for (uint32_t p : {0u, 5u, 7u, 9u}) EXPECT_NE(gPlayerSlots.visionMask[p] & 1u << 9, 0u) << p;
  EXPECT_EQ(gReplaySpeed, REPLAY_START_SPEED);

  Tick(0);
  // Player 0's two records of tick 0 ran in the order recorded; player 1's too.
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 0x5u | REPLAY_VIEWER_MASK_BITS);
  EXPECT_EQ(gPlayerSlots.visionMask[0], 0x5u | REPLAY_VIEWER_MASK_BITS);  // the viewer keeps its sight
  EXPECT_EQ(gAlliedVictoryMask, 0x2u);
  Tick(1);
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 0x5u | REPLAY_VIEWER_MASK_BITS);
  EXPECT_EQ(gInputState.quitRequest.load(), 0);
  // The last record's tick was the recorded game's last: its records run,
  // the tick does not step and the replay is over.
  gMapHeaderBlock.tick = 2;
  EXPECT_FALSE(FeedReplayCommands());
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 0x7u | REPLAY_VIEWER_MASK_BITS);
  EXPECT_EQ(gInputState.quitRequest.load(), 1);
}

TEST_F(ReplayPlayer, TheRecordedViewIsFollowedOnlyWhenItsTitleMatches) {
  ReplayViewHeader good = ReplayViewHeaderMake(), foreign = ReplayViewHeaderMake();
  foreign.title[0] = 'X';
  const ReplayViewRecord moves[] = {{0, 100, 50}, {3, 200, 60}, {3, 300, 70}, {6, 400, 80}};
  auto track = [&](const ReplayViewHeader& h) {
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    return bytes + std::string(reinterpret_cast<const char*>(moves), sizeof moves);
  };
  struct Case {
    const char* name;
    bool written, matches;
  } const cases[] = {{"none", false, false}, {"foreign", true, false}, {"good", true, true}};
  for (const Case& c : cases) {
    WriteReplay(std::string(c.name) + ".ply", {Alliance(0, 10, 0, 1)});
    if (c.written) dir_.Write(std::string("Replays/") + c.name + ".vpo", track(c.matches ? good : foreign));
    gViewX = gViewY = 1;
    Play(std::string(c.name) + ".ply");
    EXPECT_EQ(ReplayViewTrackOpen(), c.matches) << c.name;
    Tick(4);
    EXPECT_EQ(gViewX, c.matches ? 300 : 1) << c.name;
    EXPECT_EQ(gViewY, c.matches ? 70 : 1) << c.name;
    ReplayFollowToggle();
    Tick(6);
    EXPECT_EQ(gViewX, c.matches ? 300 : 1) << c.name;  // not following: the viewer's own view
    ReplayPlaybackReset();
  }
}

// A sound track of 10 s for a game of 1,000 ticks, on a clock of the test's.
struct Track {
  static inline int32_t position = 0, length = 10000;
  static inline bool playing = true;
};

TEST_F(ReplayPlayer, TheSoundTrackPacesTheGame) {
  gReplaySound.play = [](std::string_view) { return true; };
  gReplaySound.stop = [] {};
  gReplaySound.setVolume = [](int32_t) {};
  gReplaySound.position = [] { return Track::position; };
  gReplaySound.length = [] { return Track::length; };
  gReplaySound.playing = [] { return Track::playing; };
  WriteReplay("music.ply", {Alliance(0, 1000, 0, 1)});
  dir_.Write("Replays/music.mp3", "a track");
  Play("music.ply");
  ASSERT_TRUE(ReplayHasSoundTrack());
  // Behind the sound: 250 passes step without drawing, the next one draws.
  Track::position = 5000;
  gMapHeaderBlock.tick = 100;
  for (int i = 0; i < 250; ++i) ASSERT_FALSE(ReplaySoundPacing()) << i;
  EXPECT_TRUE(ReplaySoundPacing());
  // Level with the sound while it plays: draw only.
  gMapHeaderBlock.tick = 500;
  EXPECT_TRUE(ReplaySoundPacing());
  // The track is over before the game: steps and draws alternate, then the end.
  Track::playing = false;
  gMapHeaderBlock.tick = 800;
  Track::position = 10000 * 800 / 1000;
  std::vector<bool> passes;
  for (int i = 0; i < 4; ++i) passes.push_back(ReplaySoundPacing());
  EXPECT_EQ(passes, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(gInputState.quitRequest.load(), 0);
  gMapHeaderBlock.tick = 1000;
  Track::position = 10000;
  EXPECT_TRUE(ReplaySoundPacing());
  EXPECT_EQ(gInputState.quitRequest.load(), 1);
  ReplayPlaybackReset();

  // A track of no length paces nothing.
  Track::length = 0;
  Play("music.ply");
  EXPECT_FALSE(ReplayHasSoundTrack());
  Track::length = 10000;
}

TEST_F(ReplayPlayer, LabelsTribeAndControls) {
  LineTextWriter lines;
  for (uint32_t n = 0; n < 218; ++n) {
    const std::string text = n == 193 ? "%02d:%02d / %02d:%02d %s" : "line " + std::to_string(n);
    ASSERT_TRUE(lines.Line(text));
  }
  ASSERT_TRUE(gMessageLines.LoadText(lines.Text()));
  EXPECT_EQ(ReplayTribe(), -1);
  WriteReplay("labels.ply", {Alliance(0, 2640, 0, 1)}, kVersion, 0, 7);
  Play("labels.ply");
  EXPECT_EQ(ReplayTribe(), 0);  // a tribe out of range counts as 0
  gMapHeaderBlock.tick = 1320;
  EXPECT_EQ(ReplayTimeLabel(), "01:00 / 02:00 %s");  // other conversions are kept as text
  gMapHeaderBlock.tick = 1320 + 22 * 61;
  EXPECT_EQ(ReplayTimeLabel(), "02:01 / 02:00 %s");
  EXPECT_EQ(ReplaySpeedLabel(), "line 215");
  for (int i = 0; i < 5; ++i) ReplaySpeedStep(+1);
  EXPECT_EQ(ReplaySpeedLabel(), "line 217");
  for (int i = 0; i < 9; ++i) ReplaySpeedStep(-1);
  EXPECT_EQ(gReplaySpeed, 0u);
  ReplaySetPaused(true);
  EXPECT_TRUE(gReplayPaused.load());
  ReplaySetPaused(false);
  EXPECT_FALSE(gReplayPaused.load());
}

}  // namespace
