// The content set's stock media as a map names them: the stock briefing
// videos of the movie archive played as a start video (its first frame
// centred on the 800 x 600 screen with the cursor hidden, a golden picture),
// and the stock dialog voices of the voice archive streamed in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "game/media/map_media.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/sound/direct_sound.h"
#include "testsupport/golden.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/music/music.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "content/tests/content_set_dir.h"

namespace {

// Runs the map media code on the real archives under ContentSetDir(), on a manual clock. The movie
// test swaps the display's present hook for CaptureFirstPresent, which takes no arguments and so
// hands its results back through file-level globals. The voice test opens manual sound output,
// adds every stock voice, then plays and stops them one by one.
constexpr int32_t kWidth = 800, kHeight = 600;

// The back surface at the first present of the movie, and whether the
// cursor showed then.
std::vector<uint16_t>* gFirstFrame = nullptr;
// Starts as true, so a capture that never ran cannot pass for a hidden cursor.
bool gCursorShownAtFrame = true;
void CaptureFirstPresent() {
  // An empty vector means nothing is captured yet; later presents return here and leave the first
  // picture intact.
  if (!gFirstFrame->empty()) return;
  gFirstFrame->resize(static_cast<size_t>(kWidth) * kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    // Copied row by row through rowOffset, as the surface's rows need not lie 800 pixels apart;
    // each copy is 800 * 2 = 1600 bytes.
    std::memcpy(gFirstFrame->data() + static_cast<size_t>(y) * kWidth, gDisplayState.backPixels + gDisplayState.rowOffset[y],
                kWidth * 2);
  }
  gCursorShownAtFrame = gSoftwareCursor.shown.load() != 0;
}

class ContentMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / content::kMovieArchive)) << "no content set";
    MapMediaReset();
  }
  // Runs even when an ASSERT ends the test early, so sound opened by the voice test is still shut
  // down.
  void TearDown() override {
    MapMediaReset();
    MusicShutdown();
    SoundShutdown();
  }
  // Built before SetUp and destroyed after TearDown, so the folder and clock hold for both.
  ScopedGameFolder folder_{ContentSetDir()};
  plat::ScopedManualClock clock_{1000, 1};
};

TEST_F(ContentMediaTest, AStockStartVideoPlaysCentredWithTheCursorHidden) {
  DisplayStateReset();
  plat::display_test::Reset();
  LibHooksReset();
  AppContextReset();
  plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
  gDisplayState.windowed = 1;
  gDisplayState.width = kWidth;
  gDisplayState.height = kHeight;
  gDisplayState.bitsPerPixel = 16;
  ASSERT_EQ(DisplayInit(1), plat::DD_OK);
  std::vector<uint16_t> frame;
  // Set before the hook goes in, because CaptureFirstPresent dereferences the pointer unchecked.
  gFirstFrame = &frame;
  gDisplayPresentFrame = CaptureFirstPresent;
  // Shown beforehand, so that a hidden cursor in the capture is the playback's doing.
  gSoftwareCursor.shown = 1;

  gMapMedia.startVideo = MapVideo{MEDIA_STOCK, content::kMovieArchive, static_cast<int32_t>(content::kStockBriefingMovieMembers[0])};
  MapMediaPlayStartVideo();
  // The hook is replaced before the pointer is cleared; a present in between would otherwise
  // dereference null.
  gDisplayPresentFrame = DisplayFlip;
  gFirstFrame = nullptr;
  EXPECT_EQ(gAppContext.movieFailed, 0u);
  // Must be fatal: frame[0] below needs a captured picture.
  ASSERT_FALSE(frame.empty()) << "no frame was shown";
  EXPECT_FALSE(gCursorShownAtFrame);
  EXPECT_EQ(frame[0], 0) << "the screen around the movie is cleared";
  EXPECT_TRUE(testsupport::MatchesGoldenPng("stock_briefing",
                                            testsupport::FromPixels16(frame, kWidth, kHeight, testsupport::PixelLayout::Rgb565),
                                            testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / "stock_briefing_565.png"));
  DisplayStateReset();
  plat::display_test::Reset();
  AppContextReset();
}

TEST_F(ContentMediaTest, StockVoicesStreamInPlaceBetweenTheBriefingPages) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  ASSERT_TRUE(SoundInit(options));
  ASSERT_TRUE(MediaAudioOpen());
  for (uint32_t member : content::kStockVoiceMembers) {
    // Multiples of 20 are refused: member 40 would fail, 41 leaves 1 and passes.
    EXPECT_NE(member % 20, 0u) << "member " << member << " is a briefing page's";
    ASSERT_TRUE(DialogVoiceAddStock(static_cast<int32_t>(member), "voice"));
  }
  for (size_t i = 0; i < std::size(content::kStockVoiceMembers); ++i) {
    // Voices are addressed by the order they were added, not by member number.
    const int32_t index = static_cast<int32_t>(i);
    ASSERT_TRUE(DialogVoicePlay(index)) << "stock voice " << content::kStockVoiceMembers[i];
    EXPECT_TRUE(DialogVoiceIsPlaying(index));
    EXPECT_TRUE(DialogVoiceStop(index));
  }
}

}  // namespace
