/*
 * Checks that a StripPicture finds, pads and draws the right frame of a strip, and where it takes
 * its palette from. Strips and palettes are made by formula, so an expected pixel follows from its
 * strip row and column: the index gives red and green, and blue tells which palette was used.
 * SetUp puts one palette in the store as the side's; a test passes its index in `paletteIndex`
 * before Set or leaves it out to make Set go to the archive. Drawing goes to a pixel buffer of the
 * fixture, in 5-6-5 or 5-5-5.
 */
#include "w95_lib/gdi/strip_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"

namespace striptest {

// Blue 1 with no red or green; colours of the side's palette have blue 90, which packs to 11, so
// they cannot be mistaken for it.
constexpr uint16_t kBlank = 0x0001;

// Palette `seed`: index i is (i, 255 - i, seed).
PaletteFile StripPalette(uint8_t seed) {
  PaletteFile p{};
  for (int i = 0; i < 256; ++i)
    p.entries[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), seed, 0};
  return p;
}

// A strip of `frames` frames of width x height whose pixel in strip row r,
// column c is (r * 3 + c) mod 256.
std::vector<uint8_t> MakeStrip(int width, int height, int frames) {
  // Frames follow each other downwards without row padding: a row is `width` bytes, not the
  // stride.
  std::vector<uint8_t> strip(static_cast<size_t>(width) * height * frames);
  // `r` runs through the whole strip and does not restart per frame, so a wrong frame start shows.
  // Row 190, the first of frame 5 at height 38, begins with 570 mod 256 = 58.
  for (size_t r = 0; r < strip.size() / width; ++r)
    for (int c = 0; c < width; ++c) strip[r * width + c] = static_cast<uint8_t>(r * 3 + c);
  return strip;
}

// Index 15 of the side's palette, (15, 240, 90), packs to 0x0F8B in 5-6-5 and to 0x07CB in 5-5-5.
uint16_t PackColour(uint32_t rgb, bool is555) {
  const uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
  return is555 ? static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
               : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

class StripPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaletteStoreReset();
    // The store was just emptied, so this palette gets index 0. The temporary palette lives until
    // the end of the statement, which keeps the span over it valid during the load.
    side_ = PaletteLoadFromMemory(Bytes(StripPalette(90)));
    ASSERT_EQ(side_, 0);
  }
  void TearDown() override {
    if (dc_ != nullptr) plat::DeleteDC(dc_);
    PaletteStoreReset();
  }
  static std::span<const uint8_t> Bytes(const PaletteFile& p) {
    return {reinterpret_cast<const uint8_t*>(&p), sizeof p};
  }
  // The old context is deleted before its pixel buffer is replaced, and the new one takes the
  // buffer's address once it has its final size.
  void Surface(int w, int h, bool is555) {
    if (dc_ != nullptr) plat::DeleteDC(dc_);
    width_ = w;
    height_ = h;
    pixels_.assign(static_cast<size_t>(w) * h, kBlank);
    plat::DcTarget target;
    target.pixels = pixels_.data();
    target.pitch = w;
    target.width = w;
    target.height = h;
    target.rgb555 = is555;
    dc_ = plat::CreateSurfaceDC(target);
  }
  uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  int32_t side_ = -1;
  std::vector<uint16_t> pixels_;
  int width_ = 0, height_ = 0;
  plat::HDC dc_ = nullptr;
};

TEST_F(StripPictureTest, FramesReadTheirOwnRowsPaddedToTheStride) {
  struct Case {
    int width;
    int stride;
  };
  // Rows are padded to a multiple of 4: 38 gains two bytes, 32 none and 1 gains three.
  for (const Case c : {Case{38, 40}, Case{32, 32}, Case{1, 4}}) {
    const std::vector<uint8_t> strip = MakeStrip(c.width, 38, 6);
    StripPicture picture;
    picture.paletteIndex = side_;
    ASSERT_TRUE(picture.Set(strip.data(), c.width, -38));
    EXPECT_EQ(picture.Stride(), c.stride);
    EXPECT_EQ(picture.BitmapInfo()->header.biWidth, c.stride);
    EXPECT_EQ(picture.BitmapInfo()->header.biHeight, -38);
    for (int frame : {0, 5}) {
      SCOPED_TRACE(testing::Message() << "width " << c.width << " frame " << frame);
      // The start is counted in packed strip rows, not strides: frame 5 of width 38 begins at 38 *
      // 38 * 5 = 7220.
      EXPECT_EQ(picture.FrameStart(frame), strip.data() + c.width * 38 * frame);
      const std::vector<uint8_t> rows = picture.FrameRows(frame);
      ASSERT_EQ(rows.size(), static_cast<size_t>(c.stride) * 38);
      for (int i = 0; i < 38; ++i)
        for (int x = 0; x < c.stride; ++x) {
          const int stripRow = frame * 38 + i;  // 0-37, then 190-227
          const uint8_t want = x < c.width ? static_cast<uint8_t>(stripRow * 3 + x) : 0;
          ASSERT_EQ(rows[static_cast<size_t>(i) * c.stride + x], want) << i << "," << x;
        }

      // Drawn 1:1 at (2, 1) through the palette, nothing around it.
      Surface(c.width + 4, 41, false);
      EXPECT_EQ(picture.DrawFrame(dc_, 2, 1, frame), 38);
      for (int y = 0; y < 41; ++y)
        for (int x = 0; x < c.width + 4; ++x) {
          // The padding must not reach the surface. At width 1 the stride is 4, yet columns 3 and
          // 4 to the right of the drawn pixel stay blank.
          const bool inside = x >= 2 && x < 2 + c.width && y >= 1 && y < 39;
          const uint8_t index = inside ? rows[static_cast<size_t>(y - 1) * c.stride + x - 2] : 0;
          const uint32_t rgb = uint32_t{index} << 16 | uint32_t(255 - index) << 8 | 90;
          ASSERT_EQ(At(x, y), inside ? PackColour(rgb, false) : kBlank) << x << "," << y;
        }
    }
  }
}

TEST_F(StripPictureTest, PositiveHeightsStoreTheBottomRowFirst) {
  const std::vector<uint8_t> strip = MakeStrip(4, 3, 2);
  StripPicture picture;
  picture.paletteIndex = side_;
  ASSERT_TRUE(picture.Set(strip.data(), 4, 3));
  Surface(4, 3, false);
  EXPECT_EQ(picture.DrawFrame(dc_, 0, 0, 1), 3);
  // Frame 1 holds strip rows 3-5; row 5 is drawn at the top.
  EXPECT_EQ(At(0, 0), PackColour(uint32_t{15} << 16 | uint32_t{240} << 8 | 90, false));
  // Row 3, the frame's first in memory, starts with index 3 * 3 = 9 and lands at the bottom.
  EXPECT_EQ(At(0, 2), PackColour(uint32_t{9} << 16 | uint32_t{246} << 8 | 90, false));
}

TEST_F(StripPictureTest, WithoutTheSidePaletteTheArchiveMemberIsBorrowedAndGivenBack) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  // Twelve members are needed for the icons' number 11 to exist. Blue is ten times the member
  // number, so the colour names the member.
  for (uint8_t m = 0; m < 12; ++m) {
    const PaletteFile p = StripPalette(static_cast<uint8_t>(10 * m));
    ASSERT_TRUE(ArchiveAddEntry(content::kInterfaceArchive, "PALETTE", &p, sizeof p, 4, 2));
  }
  const std::vector<uint8_t> strip = MakeStrip(38, -(-38), 1);
  StripPicture portraits;
  IconStripPicture icons;
  struct Case {
    StripPicture* picture;
    uint8_t blue;  // of the member taken: 0 for member 0, 110 for member 11
  };
  for (const Case& c : {Case{&portraits, 0}, Case{&icons, 110}}) {
    const int32_t before = gPaletteStore.count;
    ASSERT_TRUE(c.picture->Set(strip.data(), 38, -38));
    // The same count as before shows that the palette loaded for the moment has left the store
    // again.
    EXPECT_EQ(gPaletteStore.count, before);
    EXPECT_EQ(c.picture->ColourAt(7), uint32_t{7} << 16 | uint32_t{248} << 8 | c.blue);
    plat::PALETTEENTRY entry{};
    // The GDI palette is checked as well as the bitmap description, since Set builds both from the
    // member.
    ASSERT_EQ(plat::GetPaletteEntries(c.picture->Palette(), 7, 1, &entry), 1u);
    EXPECT_EQ(entry.peBlue, c.blue);
  }
  // A set palette index wins over the member.
  icons.paletteIndex = side_;
  ASSERT_TRUE(icons.Set(strip.data(), 38, -38));
  // Blue 90 is the side's palette; member 11 would have given 110.
  EXPECT_EQ(icons.ColourAt(7) & 255, 90u);
}

TEST_F(StripPictureTest, NothingIsDrawnWhenThePaletteCannotBeHadOrBeforeSet) {
  testsupport::TempGameDir dir;  // no interface archive
  ScopedGameFolder folder(dir.path());
  const std::vector<uint8_t> strip = MakeStrip(32, 32, 1);
  Surface(32, 32, false);
  StripPicture picture;
  EXPECT_FALSE(picture.Loaded());
  // The size is 32 x 32 until Set gives another.
  EXPECT_EQ(picture.Width(), 32);
  EXPECT_EQ(picture.DrawFrame(dc_, 0, 0, 0), 0);
  const int32_t before = gPaletteStore.count;
  // `paletteIndex` is still -1 and the folder holds no archive, so there is no palette to be had;
  // the store must end up as it was.
  EXPECT_FALSE(picture.Set(strip.data(), 32, -32));
  EXPECT_FALSE(picture.Loaded());
  EXPECT_EQ(picture.Palette(), nullptr);
  EXPECT_EQ(gPaletteStore.count, before);
  EXPECT_EQ(picture.DrawFrame(dc_, 0, 0, 0), 0);
  EXPECT_EQ(At(0, 0), kBlank);

  picture.paletteIndex = side_;
  // A failed Set does not spoil the object: with a palette index it can be set again.
  ASSERT_TRUE(picture.Set(strip.data(), 32, -32));
  EXPECT_EQ(picture.DrawFrame(nullptr, 0, 0, 0), 0);
  picture.Free();
  EXPECT_FALSE(picture.Loaded());
  EXPECT_EQ(picture.Palette(), nullptr);
  EXPECT_EQ(picture.DrawFrame(dc_, 0, 0, 0), 0);
}

TEST_F(StripPictureTest, FramesSideBySideMatchTheirGoldenPictures) {
  const std::vector<uint8_t> strip = MakeStrip(38, 38, 4);
  StripPicture picture;
  picture.paletteIndex = side_;
  ASSERT_TRUE(picture.Set(strip.data(), 38, -38));
  for (bool is555 : {false, true}) {
    // Each 38-pixel frame sits in a 40-pixel cell with a blank pixel on every side; frame 3 covers
    // columns 121 to 158 of 160.
    Surface(4 * 40, 40, is555);
    for (int frame = 0; frame < 4; ++frame) picture.DrawFrame(dc_, 1 + 40 * frame, 1, frame);
    const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
    const std::string name = is555 ? "strip_frames_555" : "strip_frames_565";
    EXPECT_TRUE(testsupport::MatchesGoldenPng(
        name, testsupport::FromPixels16(pixels_, width_, height_, layout),
        testsupport::SourcePath(FEN_W95_GDI_GOLDEN_DIR) / (name + ".png")));
  }
}

}  // namespace striptest
