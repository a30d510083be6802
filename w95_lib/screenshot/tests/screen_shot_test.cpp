/*
 * Checks screen shots from pixel conversion through file numbering to the JPEG on disk, using a
 * test display and temporary folders. Display state, hooks, the shot counter and injected faults
 * are shared by the whole process, so the fixture resets them before and after each test. Tests
 * that need a back surface call Start first. Written pictures are read back and decoded in memory
 * with libjpeg, whose errors come back as a false result instead of ending the test process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/fs/fault_injector.h"
#include "testsupport/golden.h"
#include "testsupport/png_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/display.h"
#include "w95_lib/screenshot/screen_shot.h"

namespace {

// A decoded JPEG as blue, green, red bytes.
struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;
};

// The manager must stay the first member: libjpeg hands back a pointer to it, and Jump casts that
// pointer to the whole Trap to find the jump buffer.
struct Trap {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

[[noreturn]] void Jump(j_common_ptr info) { longjmp(reinterpret_cast<Trap*>(info->err)->jump, 1); }

// The pixel vector belongs to the caller's Decoded, outside the frame that longjmp cuts through,
// so it is still destroyed normally after a failed decode.
bool DecodeInto(const std::string& bytes, Decoded* out) {
  jpeg_decompress_struct info;
  Trap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = Jump;
  // Reached a second time through Jump when libjpeg meets an error. The decompressor is destroyed
  // here because the jump skips the call at the end.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  // Must come after jpeg_read_header, which sets a default output colour space, and before
  // jpeg_start_decompress, which acts on the choice. The order then matches ScreenToRgb24's blue,
  // green, red.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  // The output size is known only once jpeg_start_decompress has run.
  out->bgr.resize(static_cast<size_t>(out->width) * out->height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->bgr.data() + static_cast<size_t>(info.output_scanline) * out->width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Decoded Decode(const std::string& bytes) {
  Decoded d;
  d.ok = DecodeInto(bytes, &d);
  return d;
}

class ScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
    ScreenShotReset();
    plat::fs::ClearFaults();
  }
  // A failed ASSERT leaves only this function; the calling test carries on.
  static void Start(plat::PixelLayout layout = plat::PixelLayout::Rgb565) {
    plat::DisplaySelectPixelLayout(layout);
    gDisplayState.windowed = 0;
    ASSERT_EQ(DisplayInit(1), plat::DD_OK);
  }
  static uint16_t* Back() { return reinterpret_cast<uint16_t*>(gDisplayState.backPixels); }

  testsupport::TempGameDir dir;
};

// The pixel 0x0821 sets the lowest bit of each 5-6-5 channel: blue 1 << 3 is 0x08, green 0x20 >> 3
// is 0x04 and red 0x800 >> 8 is 0x08.
TEST_F(ScreenShotTest, ChannelsLandInTheTopBitsOfTheirBytes) {
  struct Case {
    plat::PixelLayout layout;
    uint16_t pixel;
    uint8_t blue, green, red;
  };
  const Case cases[] = {
      {plat::PixelLayout::Rgb565, 0xFFFF, 0xF8, 0xFC, 0xF8}, {plat::PixelLayout::Rgb565, 0xF800, 0x00, 0x00, 0xF8},
      {plat::PixelLayout::Rgb565, 0x07E0, 0x00, 0xFC, 0x00}, {plat::PixelLayout::Rgb565, 0x001F, 0xF8, 0x00, 0x00},
      {plat::PixelLayout::Rgb565, 0x0821, 0x08, 0x04, 0x08}, {plat::PixelLayout::Rgb555, 0x7FFF, 0xF8, 0xF8, 0xF8},
      {plat::PixelLayout::Rgb555, 0x7C00, 0x00, 0x00, 0xF8}, {plat::PixelLayout::Rgb555, 0x03E0, 0x00, 0xF8, 0x00},
      {plat::PixelLayout::Rgb555, 0x8421, 0x08, 0x08, 0x08},  // the unused top bit is dropped
  };
  for (const Case& c : cases) {
    ResetAll();
    Start(c.layout);
    const uint16_t pixels[2] = {c.pixel, 0};
    // Preset to 1 so that the second, black pixel passes only if its three bytes are really
    // written.
    uint8_t out[6] = {1, 1, 1, 1, 1, 1};
    ScreenToRgb24(out, pixels, 2, 1);
    EXPECT_EQ(out[0], c.blue) << std::hex << c.pixel;
    EXPECT_EQ(out[1], c.green) << std::hex << c.pixel;
    EXPECT_EQ(out[2], c.red) << std::hex << c.pixel;
    EXPECT_EQ(out[3] | out[4] | out[5], 0);
  }
}

TEST_F(ScreenShotTest, ShotsAreNumberedFromZeroAndPassOverTakenNames) {
  Start();
  ASSERT_TRUE(SaveScreenShot(dir.path()));
  ASSERT_TRUE(SaveScreenShot(dir.path()));
  EXPECT_TRUE(std::filesystem::exists(dir / "00000000.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir / "00000001.jpg"));
  EXPECT_EQ(gScreenShotCounter, 2u);

  // Files that were there before keep their contents; so does a name taken
  // in another case.
  testsupport::TempGameDir other;
  other.Write("00000000.jpg", "zero");
  other.Write("00000001.jpg", "one");
  other.Write("00000003.JPG", "three");
  ScreenShotReset();
  ASSERT_TRUE(SaveScreenShot(other.path()));
  EXPECT_EQ(gScreenShotCounter, 3u);
  EXPECT_TRUE(std::filesystem::exists(other / "00000002.jpg"));
  // The counter stands at 3, whose name is taken, so this shot lands on 4 and leaves the counter
  // at 5.
  ASSERT_TRUE(SaveScreenShot(other.path()));
  EXPECT_TRUE(std::filesystem::exists(other / "00000004.jpg"));
  EXPECT_EQ(gScreenShotCounter, 5u);
  EXPECT_EQ(other.Read("00000000.jpg"), "zero");
  EXPECT_EQ(other.Read("00000001.jpg"), "one");
  EXPECT_EQ(other.Read("00000003.JPG"), "three");
}

TEST_F(ScreenShotTest, TheFileDecodesToTheFramesColours) {
  for (plat::PixelLayout layout : {plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555}) {
    const bool is555 = layout == plat::PixelLayout::Rgb555;
    SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
    ResetAll();
    Start(layout);
    // Blocks of 32 x 32 pixels, white first, then colours over every channel.
    const uint16_t white = is555 ? 0x7FFF : 0xFFFF;
    const std::vector<uint16_t> colours =
        is555 ? std::vector<uint16_t>{white, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x1234, 0x0000}
              : std::vector<uint16_t>{white, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0x0000};
    // The colour index is the sum of the block's column and row, modulo 7, which gives diagonal
    // bands: blocks side by side or one above the other differ in colour.
    auto colourAt = [&](int x, int y) { return colours[static_cast<size_t>((x / 32 + y / 32) % colours.size())]; };
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) Back()[y * 800 + x] = colourAt(x, y);
    std::vector<uint8_t> want(800 * 600 * 3);
    ScreenToRgb24(want.data(), Back(), 800, 600);
    // White at the top left checks the reference itself, since the comparison below would not
    // notice a conversion error shared by both sides.
    ASSERT_EQ(want[0], 0xF8);
    ASSERT_EQ(want[1], is555 ? 0xF8 : 0xFC);
    ASSERT_EQ(want[2], 0xF8);

    testsupport::TempGameDir shots;
    ASSERT_TRUE(SaveScreenShot(shots.path()));
    const Decoded got = Decode(shots.Read("00000000.jpg"));
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.width, 800);
    ASSERT_EQ(got.height, 600);
    // Inside each block (away from the edges, where colour bleeds between
    // blocks), every channel lies within a few steps of the frame's.
    int worst = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        // Compares only offsets 6 to 25 each way, the middle 20 x 20 pixels of a full block.
        if (x % 32 < 6 || x % 32 >= 26 || y % 32 < 6 || y % 32 >= 26) continue;
        for (int c = 0; c < 3; ++c) {
          const size_t i = (static_cast<size_t>(y) * 800 + x) * 3 + c;
          worst = std::max(worst, std::abs(int{got.bgr[i]} - int{want[i]}));
        }
      }
    }
    // Saves both pictures for inspection before the check fails. RgbImage wants red first, so the
    // outer bytes of each pixel are swapped.
    if (worst > 3) {
      auto toRgb = [](const std::vector<uint8_t>& bgr) {
        testsupport::RgbImage image{800, 600, std::vector<uint8_t>(bgr.size())};
        for (size_t i = 0; i < bgr.size(); i += 3) {
          image.rgb[i] = bgr[i + 2];
          image.rgb[i + 1] = bgr[i + 1];
          image.rgb[i + 2] = bgr[i];
        }
        return image;
      };
      testsupport::WritePng(testsupport::ArtifactDir() / "decoded.png", toRgb(got.bgr));
      testsupport::WritePng(testsupport::ArtifactDir() / "frame.png", toRgb(want));
    }
    EXPECT_LE(worst, 3);
  }
}

// Start is not called, so the display is still in its reset state and SaveScreenShot has to give
// up before making a file.
TEST_F(ScreenShotTest, WithoutAScreenThereIsNoShot) {
  EXPECT_FALSE(SaveScreenShot(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir / "00000000.jpg"));
}

TEST_F(ScreenShotTest, AFailedWriteLeavesNoFileAndTheNextShotTakesTheNextNumber) {
  Start();
  plat::fs::InjectShortWrite(1);
  EXPECT_FALSE(SaveScreenShot(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir / "00000000.jpg"));
  // The counter moves on before the write is tried, so the failed shot uses up number 0. Its error
  // is not EEXIST, so SaveScreenShot returns instead of trying another name.
  EXPECT_EQ(gScreenShotCounter, 1u);
  ASSERT_TRUE(SaveScreenShot(dir.path()));
  EXPECT_TRUE(std::filesystem::exists(dir / "00000001.jpg"));
}

TEST_F(ScreenShotTest, AJpegIsNeverWrittenOverAnExistingFile) {
  dir.Write("taken.jpg", "keep");
  const uint8_t picture[3 * 4] = {};
  // Cleared so that the EEXIST checked below can only come from this call.
  errno = 0;
  EXPECT_FALSE(JpegWriteFile(dir.path(), "taken.jpg", picture, 2, 2));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(dir.Read("taken.jpg"), "keep");
  EXPECT_TRUE(JpegWriteFile(dir.path(), "new.jpg", picture, 2, 2));
  EXPECT_TRUE(Decode(dir.Read("new.jpg")).ok);
}

}  // namespace
