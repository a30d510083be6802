// The music controller on a manual clock, its tracks played through the
// mixer without a device.
#include "game/media/music_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/media/presentation_random.h"
#include "game/media/tests/media_test_support.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/manual_clock.h"
#include "platform/media/media_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/music/music.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "world/state/player_setup_block.h"

namespace {

constexpr uint32_t kMusicRate = 44100;
// Shorter than the two seconds between controller actions, so a track can end and leave a gap
// before the next action.
constexpr uint32_t kTrackMs = 600;

// Runs the controller on a hand-driven clock with real streams in the mixer. Each test starts with
// the controller up, no track chosen, a nonzero music level and player 0 of tribe 0.
class MusicControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gTrack = new std::string(media_test::ToneMp3(kMusicRate, kTrackMs, 330, 128000));
  }
  static void TearDownTestSuite() {
    delete gTrack;
    gTrack = nullptr;
  }

  void SetUp() override {
    // Nineteen members cover track numbers 0-18. All hold the same tone, so the tests tell tracks
    // apart by number or stream, not by ear.
    for (int n = 0; n < 19; ++n) {
      ASSERT_TRUE(ArchiveAddEntry(MUSIC_ARCHIVE, "TRACK", gTrack->data(), static_cast<uint32_t>(gTrack->size()), 20,
                                  ARCHIVE_STORED));
    }
    // Sound has to run before MusicStartup, which opens the music device checked below.
    media_test::StartManualSound(kMusicRate);
    gSetupData.musicLevel = kSetupDefaultMusicLevel;
    gPlayerSlots.userPlayer = 0;
    gPlayerSlots.tribes[0] = 0;
    PresentationRandomSeed(7);
    MusicControllerCallsReset();
    MusicStartup();
    ASSERT_TRUE(gMusic.deviceOpen);
  }
  void TearDown() override {
    // The controller goes first, while the sound its streams play through still exists; its global
    // state is then reset for the next test.
    MusicControllerShutdown();
    SoundShutdown();
    gMusic = MusicControllerState{};
  }

  // Lets `ms` pass: the clock moves in steps of 50 ms, the mixer takes what
  // plays in each and the controller ticks after each.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) {
      clock_->Advance(50);
      // 44100 / 20 is 2,205 frames, exactly the 50 ms the clock has moved, with two samples per
      // frame for stereo. Clock and mixer therefore stay in step.
      std::vector<int16_t> out(kMusicRate / 20 * 2);
      SoundMixer()->Mix(out.data(), kMusicRate / 20);
      MusicTick();
    }
  }

  static std::string* gTrack;
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{100000};
};
std::string* MusicControlTest::gTrack = nullptr;

TEST_F(MusicControlTest, EachTypeChoosesItsTracks) {
  EXPECT_EQ(gMusic.current, MUSIC_NO_TRACK);
  gPlayerSlots.tribes[0] = 3;
  std::set<int32_t> battle;
  for (int i = 0; i < 20; ++i) {
    // Without this the same type would keep its playing track and no new choice would be made.
    // With two tracks drawn evenly, 20 draws miss one about once in 500,000 runs, and the fixed
    // seed repeats the same draws each time.
    gMusic.current = MUSIC_NO_TRACK;
    MusicSetType(MUSIC_TYPE_GAME);
    battle.insert(gMusic.current);
  }
  EXPECT_EQ(battle, (std::set<int32_t>{11, 12}));
  EXPECT_TRUE(MusicTrackPlaying());
  MusicSetType(MUSIC_TYPE_VICTORY);
  EXPECT_EQ(gMusic.current, 13) << "a new type acts at once";
  MusicSetType(MUSIC_TYPE_DEFEAT);
  EXPECT_EQ(gMusic.current, 18);
  gPlayerSlots.tribes[0] = 0;
  MusicSetType(MUSIC_TYPE_BRIEFING);
  EXPECT_EQ(gMusic.current, 14);
}

// Slot 9 with tribe 4 lies outside the four tribes and must give track 14, the briefing of tribe
// 0.
TEST_F(MusicControlTest, TribesOutsideTheFourAndPlaybacksPlayerCountAsTheFirst) {
  gPlayerSlots.userPlayer = 9;
  gPlayerSlots.tribes[9] = 4;
  MusicSetType(MUSIC_TYPE_BRIEFING);
  EXPECT_EQ(gMusic.current, 14);
}

TEST_F(MusicControlTest, TheControllerActsOnceInTwoSeconds) {
  MusicSetType(MUSIC_TYPE_MENU);
  const int32_t first = gMusic.current;
  ASSERT_TRUE(first == 0 || first == 1);
  MusicSetType(MUSIC_TYPE_MENU);
  EXPECT_EQ(gMusic.current, first) << "the same type keeps its playing track";
  MusicStopTrack();
  // Stopped and with no current track, the controller has a reason to act; only the interval holds
  // it back.
  gMusic.current = MUSIC_NO_TRACK;
  clock_->Advance(1999);
  MusicTick();
  EXPECT_FALSE(MusicTrackPlaying()) << "1,999 ms after the last action";
  clock_->Advance(1);
  MusicTick();
  EXPECT_TRUE(MusicTrackPlaying());
}

// Level 0 blocks new starts but does not stop what plays. Silence stops the track even at level 0,
// and the number of the last track remains.
TEST_F(MusicControlTest, LevelZeroStartsNothingAndSilenceStops) {
  gSetupData.musicLevel = 0;
  MusicSetType(MUSIC_TYPE_MENU);
  EXPECT_FALSE(MusicTrackPlaying());
  gSetupData.musicLevel = kSetupDefaultMusicLevel;
  MusicSetType(MUSIC_TYPE_MENU);
  const int32_t menu = gMusic.current;
  gSetupData.musicLevel = 0;
  MusicSetType(MUSIC_TYPE_GAME);
  EXPECT_EQ(gMusic.current, menu) << "level 0 leaves a playing track alone";
  EXPECT_TRUE(MusicTrackPlaying());
  MusicSetType(MUSIC_TYPE_SILENCE);
  EXPECT_FALSE(MusicTrackPlaying());
  EXPECT_EQ(gMusic.current, menu);
}

TEST_F(MusicControlTest, FinishedOrPausedTracksAreReplacedWithinTwoSeconds) {
  MusicSetType(MUSIC_TYPE_MENU);
  const uint32_t firstStream = gMusic.track;
  // The 600 ms track ends, the next action falls at 2,000 ms, and at 2,300 ms the new track is
  // still playing. Streams are compared because the new choice may have the same track number.
  Run(2300);
  EXPECT_TRUE(MusicTrackPlaying());
  EXPECT_NE(gMusic.track, firstStream) << "the finished track gave way to a new one";
  MusicPauseTrack();
  EXPECT_FALSE(MusicTrackPlaying());
  const uint32_t paused = gMusic.track;
  clock_->Advance(2000);
  MusicTick();
  EXPECT_TRUE(MusicTrackPlaying());
  EXPECT_NE(gMusic.track, paused);
}

TEST_F(MusicControlTest, AMinuteOfMenuStepsIsNeverSilentForLong) {
  MusicSetType(MUSIC_TYPE_MENU);
  uint32_t quiet = 0, longest = 0, starts = 0, last = gMusic.track;
  for (uint32_t t = 0; t < 60000; t += 50) {
    Run(50);
    quiet = MusicTrackPlaying() ? 0 : quiet + 50;
    longest = std::max(longest, quiet);
    // A change to 0 means that a stream went away and is not counted as a start.
    if (gMusic.track != last && gMusic.track != 0) ++starts;
    last = gMusic.track;
  }
  EXPECT_LE(longest, MUSIC_ACT_INTERVAL);
  // One cycle lasts at most a track and an interval, 2,600 ms with two seconds between actions, so
  // a minute must hold at least 23 starts.
  EXPECT_GE(starts, 60000 / (kTrackMs + MUSIC_ACT_INTERVAL));
}

TEST_F(MusicControlTest, TheVolumeFollowsTheMusicLevel) {
  MusicSetType(MUSIC_TYPE_MENU);
  gSetupData.musicLevel = 0x7777;
  MusicApplyVolume();
  // 0x7777 is 30,583 of 65,535, which integer division turns into 46 percent.
  EXPECT_EQ(MusicGetVolume(gMusic.track), 0x7777 * 100 / 65535);
}

TEST_F(MusicControlTest, TheSoundTrackPlaysAFileOnce) {
  dir_.Write("track.mp3", *gTrack);
  // With no file played yet the length is 0 and not an error.
  EXPECT_EQ(SoundTrackGetLength(), 0);
  ASSERT_TRUE(SoundTrackPlay("track.mp3"));
  SoundTrackSetVolume(100);
  EXPECT_TRUE(SoundTrackPlaying());
  EXPECT_EQ(SoundTrackGetLength(), static_cast<int32_t>(kTrackMs));
  SoundTrackPause();
  EXPECT_FALSE(SoundTrackPlaying());
  SoundTrackResume();
  EXPECT_TRUE(SoundTrackPlaying());
  SoundTrackStop();
  EXPECT_FALSE(SoundTrackPlaying());
  EXPECT_FALSE(SoundTrackPlay("missing.mp3"));
}

}  // namespace
