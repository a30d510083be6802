/*
 * Plays small generated movies through the movie player and checks the pixels left in the back
 * surface, the number of presents and the flags in gAppContext. A counting present replaces the
 * real one and lets a test act between frames, for example to request the stop without which a
 * one-frame movie never ends. Each frame is one plain colour, so the colour found afterwards tells
 * which frame was drawn last. A manual clock moves on as the player sleeps, which makes the frame
 * times testable.
 */
#include "w95_lib/movie/movie_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/media/media_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};
// Colours in the middle of their 5-bit steps.
const Rgb kColours[] = {{0x84, 0x24, 0xC4}, {0x24, 0xC4, 0x44}, {0xE4, 0x64, 0x24}, {0x44, 0x84, 0xA4}};
// Fills the back surface before playing; none of the four colours packs to it in either layout.
constexpr uint16_t kSentinel = 0x1234;

// Packs a colour for the layout in use at the time of the call, so it needs the display started.
// The first colour, 84 24 C4 in hex, gives 0x8138 in 565 and 0x4098 in 555.
uint16_t Pack(Rgb c) {
  return gDisplayState.is555 ? static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3)
                             : static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
}

// Every present, counted; a test may act on it.
int gPresents = 0;
// Receives the number of the present, counted from 1.
std::function<void(int)> gOnPresent;
// Flips nothing, so the picture stays in the back surface for DrawnAt to read.
void CountingPresent() {
  ++gPresents;
  if (gOnPresent) gOnPresent(gPresents);
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDisplay(plat::PixelLayout::Rgb565); }
  void TearDown() override {
    // Dropped first, because a test's callback may hold references to locals that are gone by now.
    gOnPresent = nullptr;
    SoundShutdown();
    DisplayStateReset();
    plat::display_test::Reset();
    gDisplayPresentFrame = DisplayFlip;
    AppContextReset();
  }

  // Resets everything before it starts, so a test can call it again to change the layout that
  // SetUp chose.
  void StartDisplay(plat::PixelLayout layout) {
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
    AppContextReset();
    plat::DisplaySelectPixelLayout(layout);
    gDisplayState.windowed = 1;
    gDisplayState.width = 800;
    gDisplayState.height = 600;
    gDisplayState.bitsPerPixel = 16;
    ASSERT_EQ(DisplayInit(1), plat::DD_OK);
    gDisplayPresentFrame = CountingPresent;
    gPresents = 0;
    FillBack(kSentinel);
  }

  // Writes the surface as one run of pixels, which needs rows without padding between them; BackAt
  // goes through rowOffset instead.
  static void FillBack(uint16_t v) {
    auto* p = reinterpret_cast<uint16_t*>(gDisplayState.backPixels);
    std::fill(p, p + static_cast<size_t>(gDisplayState.width) * gDisplayState.height, v);
  }
  static uint16_t BackAt(int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, gDisplayState.backPixels + gDisplayState.rowOffset[y] + x * 2, 2);
    return v;
  }
  // True when the back surface holds `inside` exactly on the rectangle and the
  // sentinel everywhere else.
  static ::testing::AssertionResult DrawnAt(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t inside) {
    for (int32_t py = 0; py < gDisplayState.height; ++py) {
      for (int32_t px = 0; px < gDisplayState.width; ++px) {
        // The right and bottom edges are exclusive: x = 80 and w = 640 cover columns 80 to 719.
        const bool in = px >= x && px < x + w && py >= y && py < y + h;
        const uint16_t want = in ? inside : kSentinel;
        if (BackAt(px, py) != want) {
          return ::testing::AssertionFailure() << "pixel " << px << "," << py << " is " << BackAt(px, py)
                                               << ", not " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // A movie of `frames` frames of kColours in turn, written below the game folder.
  std::string MakeMovie(const std::string& name, uint32_t w, uint32_t h, uint32_t frames, bool sound = false) {
    plat::media::MovieSpec spec;
    spec.width = w;
    spec.height = h;
    spec.frameCount = frames;
    spec.fpsNum = 15;
    std::vector<int16_t> audio;
    // A constant level of 3000 in interleaved stereo, so the peak heard later is known; the writer
    // is given half the size, the count of sample pairs.
    if (sound) audio.assign(22050 * 2, 3000);
    EXPECT_TRUE(plat::media::WriteMovieFile(
        dir_ / name, spec,
        [&](uint32_t i, uint8_t* rgb) {
          const Rgb c = kColours[i % 4];
          for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p) rgb[p * 3] = c.r, rgb[p * 3 + 1] = c.g, rgb[p * 3 + 2] = c.b;
        },
        audio.data(), audio.size() / 2));
    // The file's bytes are returned for the tests that play from an archive or from memory.
    return dir_.Read(name);
  }

  // Each call appends one member, so members are numbered from 0 in the order they are added.
  void AddMember(const std::string& archive, const std::string& bytes, uint8_t method) {
    ArchiveWriter w;
    ASSERT_TRUE(w.BeginEntry(archive, "MOVIE", 8, method));
    ASSERT_TRUE(w.WriteEntryData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_TRUE(w.EndEntry());
  }

  testsupport::TempGameDir dir_;
  // Declared after dir_, whose path it takes, and so destroyed before it.
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{5000};
};

TEST_F(MoviePlayerTest, FromAFileCentredOnTheScreen) {
  MakeMovie("intro.avi", 640, 480, 3);
  // Spelled in another case than the file on purpose: the game folder's lookup has to ignore case.
  gAppContext.movieFileName = "INTRO.AVI";
  gAppContext.movieFailed = 1;  // from an earlier failure
  gOnPresent = [](int) { EXPECT_EQ(gAppContext.moviePlaying.load(), 1); };
  VideoPlayFile(10, -1);  // the given x is ignored when centring
  EXPECT_EQ(gPresents, 3);
  // (800 - 640) / 2 is 80 and (600 - 480) / 2 is 60.
  EXPECT_EQ(gAppContext.movieX, 80);
  EXPECT_EQ(gAppContext.movieY, 60);
  EXPECT_TRUE(DrawnAt(80, 60, 640, 480, Pack(kColours[2])));
  EXPECT_EQ(gAppContext.moviePlaying.load(), 0);
  EXPECT_EQ(gAppContext.movieFailed, 0u);
  // Three frames at 15 a second: the last was due 2 x 66 ms after the first.
  EXPECT_GE(clock_->Peek(), 5000u + 133u);
  // Two periods are 133.3 ms and the player sleeps 1 ms at a time, hence the leeway of one.
  EXPECT_LE(clock_->Peek(), 5000u + 134u);
}

TEST_F(MoviePlayerTest, FromAnArchiveMemberInPlace) {
  const std::string movie = MakeMovie("m.avi", 64, 48, 4);
  // A filler member in front, so that the movie starts well inside the archive and a wrong file
  // offset would be noticed.
  AddMember("VK7_08.QVC", std::string(999, 'x'), ARCHIVE_STORED);
  AddMember("VK7_08.QVC", movie, ARCHIVE_STORED);
  gAppContext.movieArchivePath = "VK7_08.QVC";
  gAppContext.movieArchiveMember = 1;
  EXPECT_TRUE(VideoPlayArchiveEntry(30, 20));
  EXPECT_EQ(gPresents, 4);
  EXPECT_TRUE(DrawnAt(30, 20, 64, 48, Pack(kColours[3])));
  // The player closes the archive once it has the member's offset and size, then reads the movie
  // through a file of its own.
  EXPECT_FALSE(gArchiveReader.IsOpen());
  EXPECT_EQ(gAppContext.movieFailed, 0u);
}

TEST_F(MoviePlayerTest, FromMemory) {
  const std::string movie = MakeMovie("m.avi", 64, 48, 2);
  const std::vector<uint8_t> bytes(movie.begin(), movie.end());
  // The span only refers to the vector, which must live until the call returns.
  VideoPlayMemory(bytes, 700, 500);
  EXPECT_EQ(gPresents, 2);
  EXPECT_TRUE(DrawnAt(700, 500, 64, 48, Pack(kColours[1])));
}

TEST_F(MoviePlayerTest, OneFrameStaysUntilAStopIsRequested) {
  MakeMovie("still.avi", 64, 48, 1);
  gAppContext.movieFileName = "still.avi";
  gOnPresent = [](int n) {
    EXPECT_TRUE(DrawnAt(0, 0, 64, 48, Pack(kColours[0])));
    // The player does not advance a one-frame movie or set its stop request, so this request is
    // what ends the loop.
    if (n == 5) VideoRequestStop();
  };
  VideoPlayFile(0, 0);
  EXPECT_EQ(gPresents, 5);
  // Shown once a frame period while held.
  EXPECT_GE(clock_->Peek(), 5000u + 4 * 66u);
}

TEST_F(MoviePlayerTest, StopFromTheWindowThread) {
  MakeMovie("still.avi", 64, 48, 1);
  gAppContext.movieFileName = "still.avi";
  // Atomic because the other thread reads it; gPresents is a plain int for the playing thread
  // alone.
  std::atomic<int> presents{0};
  gOnPresent = [&](int n) { presents.store(n); };
  std::thread window([&] {
    // As the main window does on a key press while the movie plays.
    while (gAppContext.moviePlaying.load() == 0 || presents.load() < 3) std::this_thread::yield();
    // Play clears the stop request as it starts, so one made too early would be lost and this
    // movie would never end. Waiting for presents rules that out.
    VideoRequestStop();
  });
  VideoPlayFile(0, 0);
  window.join();
  // More frames may be shown before the request is noticed, so only the lower bound is certain.
  EXPECT_GE(presents.load(), 3);
  EXPECT_EQ(gAppContext.moviePlaying.load(), 0);
}

TEST_F(MoviePlayerTest, AStopEndsPlaybackAfterTheCurrentFrame) {
  MakeMovie("seven.avi", 64, 48, 7);
  gAppContext.movieFileName = "seven.avi";
  gOnPresent = [](int n) {
    if (n == 2) VideoRequestStop();
  };
  VideoPlayFile(0, 0);
  EXPECT_EQ(gPresents, 2);
  // The frame presented when the stop came stays; the third is never drawn.
  EXPECT_TRUE(DrawnAt(0, 0, 64, 48, Pack(kColours[1])));
  EXPECT_EQ(gAppContext.movieFailed, 0u);
  // The next movie starts with the request cleared.
  gOnPresent = nullptr;
  gPresents = 0;
  VideoPlayFile(0, 0);
  EXPECT_EQ(gPresents, 7);
}

TEST_F(MoviePlayerTest, FailuresSetTheFailureFlag) {
  gAppContext.movieFileName = "missing.avi";
  VideoPlayFile(0, -1);
  EXPECT_EQ(gAppContext.movieFailed, 1u);
  EXPECT_EQ(gPresents, 0);
  // A file that cannot be opened fails before the playing flag is touched.
  EXPECT_EQ(gAppContext.moviePlaying.load(), 0);

  // The next movie that plays clears it.
  MakeMovie("ok.avi", 32, 32, 1);
  gAppContext.movieFileName = "ok.avi";
  gOnPresent = [](int) { VideoRequestStop(); };
  VideoPlayFile(0, 0);
  EXPECT_EQ(gAppContext.movieFailed, 0u);

  // Not a movie; a member that is missing, packed or not a movie.
  dir_.Write("noise.avi", std::string(5000, 'n'));
  gAppContext.movieFileName = "noise.avi";
  VideoPlayFile(0, 0);
  EXPECT_EQ(gAppContext.movieFailed, 1u);
  const std::string movie = dir_.Read("ok.avi");
  // Members 0 to 2 fail at different steps: 0 loads but is not stored, 1 is stored but does not
  // open as a movie, and 2 does not exist.
  AddMember("VK7_08.QVC", movie, ARCHIVE_ZLIB);
  AddMember("VK7_08.QVC", std::string(5000, 'n'), ARCHIVE_STORED);
  gAppContext.movieArchivePath = "VK7_08.QVC";
  for (uint32_t member : {0u, 1u, 2u}) {
    // Cleared each time, so that every failure has to set it anew.
    gAppContext.movieFailed = 0;
    gAppContext.movieArchiveMember = member;
    EXPECT_FALSE(VideoPlayArchiveEntry(0, 0)) << member;
    EXPECT_EQ(gAppContext.movieFailed, 1u) << member;
    EXPECT_FALSE(gArchiveReader.IsOpen());
  }
  gAppContext.movieArchivePath = "VK7_09.QVC";
  gAppContext.movieFailed = 0;
  EXPECT_FALSE(VideoPlayArchiveEntry(0, 0));
  EXPECT_EQ(gAppContext.movieFailed, 1u);
  // The one present is from ok.avi; no failed attempt showed a frame.
  EXPECT_EQ(gPresents, 1);
}

TEST_F(MoviePlayerTest, LargerThanTheScreenIsClipped) {
  MakeMovie("big.avi", 1024, 700, 1);
  gAppContext.movieFileName = "big.avi";
  gOnPresent = [](int) { VideoRequestStop(); };
  VideoPlayFile(0, -1);
  // (800 - 1024) / 2 is -112 and (600 - 700) / 2 is -50, so equal parts are cut off on opposite
  // sides.
  EXPECT_EQ(gAppContext.movieX, -112);
  EXPECT_EQ(gAppContext.movieY, -50);
  EXPECT_TRUE(DrawnAt(0, 0, 800, 600, Pack(kColours[0])));
  // Off the right and bottom edges.
  FillBack(kSentinel);
  VideoPlayFile(700, 550);
  // Of the movie, 800 - 700 columns and 600 - 550 rows fit on the screen.
  EXPECT_TRUE(DrawnAt(700, 550, 100, 50, Pack(kColours[0])));
}

TEST_F(MoviePlayerTest, ALostSurfaceIsRestoredAndPlaybackGoesOn) {
  MakeMovie("four.avi", 64, 48, 4);
  gAppContext.movieFileName = "four.avi";
  gOnPresent = [](int n) {
    // Lost after the first frame, so the lock for the second reports it and the player restores
    // the surface and locks again.
    if (n == 1) plat::MarkSurfaceLostForTest(*gDisplayState.backSurface);
  };
  VideoPlayFile(0, 0);
  EXPECT_EQ(gPresents, 4);
  EXPECT_EQ(gDisplayState.backSurface->IsLost(), plat::DD_OK);
  // The sentinel is expected around the picture too, so the restored surface must have kept its
  // pixels.
  EXPECT_TRUE(DrawnAt(0, 0, 64, 48, Pack(kColours[3])));
}

TEST_F(MoviePlayerTest, FiveFiveFiveLayout) {
  StartDisplay(plat::PixelLayout::Rgb555);
  ASSERT_EQ(gDisplayState.is555, 1u);
  MakeMovie("m.avi", 64, 48, 1);
  gAppContext.movieFileName = "m.avi";
  gOnPresent = [](int) { VideoRequestStop(); };
  VideoPlayFile(5, 6);
  EXPECT_EQ(gAppContext.movieSurfaceType, static_cast<uint32_t>(plat::media::PixelLayout::k555));
  EXPECT_TRUE(DrawnAt(5, 6, 64, 48, Pack(kColours[0])));
}

TEST_F(MoviePlayerTest, SoundPlaysThroughTheMixerWhilePlaying) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  // Has to come before playing, since the player hands SoundMixer() to the movie when it opens it.
  ASSERT_TRUE(SoundInit(options));
  MakeMovie("loud.avi", 64, 48, 3, true);
  gAppContext.movieFileName = "loud.avi";
  int peak = 0;
  gOnPresent = [&](int) {
    EXPECT_EQ(SoundMixer()->PlayingVoices(), 1u);
    std::vector<int16_t> out(1000 * 2);
    // With manual output the test itself pulls the sound, 1000 stereo samples at each present.
    SoundMixer()->Mix(out.data(), 1000);
    for (int16_t v : out) peak = std::max(peak, static_cast<int>(v));
  };
  VideoPlayFile(0, 0);
  EXPECT_NEAR(peak, 3000, 2);
  // The movie is destroyed before the player returns, and its voice goes with it.
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
}

}  // namespace
