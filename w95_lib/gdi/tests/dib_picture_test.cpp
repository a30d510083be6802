/*
 * Loads bitmaps of several bit counts into a DibPicture and checks the loaded fields and the
 * pixels that drawing leaves in memory. MakePicture encodes a small bitmap and works out the
 * colours to expect from the same stored pixels; To565 turns those into surface pixels. The
 * fixture points a device context at its own pixel buffer, so a test calls Surface first, draws,
 * then reads back with At. Refused files must also clear what an earlier load left in the picture.
 */
#include "w95_lib/gdi/dib_picture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/bmp/bmp_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Blue 1 with no red or green. The pictures of MakePicture have blue 90, which packs to 11, so a
// drawn pixel of theirs never equals this value.
constexpr uint16_t kUntouched = 0x0001;

// A 4 x 3 picture whose pixel (x, y) has the colour (40x + 10, 60y + 20, 90),
// stored at any bit count: the colour table of 1-, 4- and 8-bit pictures
// holds these colours at the indexes the pixels use.
struct TestPicture {
  std::vector<uint8_t> file;
  std::vector<uint32_t> rgb;  // expected, top row first
};

// Works in two passes: the first stores the pixels, the second reads the expected colours back
// from what was stored, so colours lost to rounding or to a shared index are expected as lost.
TestPicture MakePicture(uint16_t bits, bool topDown) {
  const int w = 4, h = 3;
  TestPicture t;
  std::vector<BmpRgbQuad> table;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t r = static_cast<uint8_t>(40 * x + 10), g = static_cast<uint8_t>(60 * y + 20), b = 90;
      if (bits == 16) {  // what 5-5-5 keeps
        // Five bits widen to eight by repeating their top three: 130 keeps 16, and 16 << 3 | 4
        // gives 132.
        r = static_cast<uint8_t>((r >> 3) << 3 | r >> 5);
        g = static_cast<uint8_t>((g >> 3) << 3 | g >> 5);
        b = static_cast<uint8_t>((b >> 3) << 3 | b >> 5);
      }
      // With 1 bit the indexes form a chequerboard; otherwise each of the 12 pixels has its own
      // index, 0 to 11, which also fits in 4 bits.
      const int index = bits == 1 ? (x + y) % 2 : (bits == 4 ? (y * w + x) % 16 : y * w + x);
      if (bits <= 8) {
        // The table grows to the highest index used, so it ends with 2 entries at 1 bit and 12 at
        // 4 or 8 bits.
        if (table.size() <= static_cast<size_t>(index)) table.resize(index + 1);
        table[index] = BmpRgbQuad{b, g, r, 0};
        pixels.push_back(static_cast<uint8_t>(index));
      } else if (bits == 16) {
        // Red lies in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the low byte is stored
        // first.
        const uint16_t p = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        pixels.push_back(static_cast<uint8_t>(p));
        pixels.push_back(static_cast<uint8_t>(p >> 8));
      } else {
        pixels.insert(pixels.end(), {b, g, r});
      }
    }
  // With 1 bit the two indexes hold the colours of the last pixels using them.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The pixels are unpadded, so pixel i starts at byte i, 2 * i or 3 * i depending on the bit
      // count.
      const size_t i = static_cast<size_t>(y) * w + x;
      uint32_t c;
      if (bits <= 8) {
        const BmpRgbQuad& q = table[pixels[i]];
        c = uint32_t{q.red} << 16 | uint32_t{q.green} << 8 | q.blue;
      } else if (bits == 16) {
        const uint16_t p = static_cast<uint16_t>(pixels[2 * i] | pixels[2 * i + 1] << 8);
        const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        c = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
      } else {
        c = uint32_t{pixels[3 * i + 2]} << 16 | uint32_t{pixels[3 * i + 1]} << 8 | pixels[3 * i];
      }
      t.rgb.push_back(c);
    }
  // The pixels go in top row first whatever `topDown` says, so one list of expected colours serves
  // both row orders.
  BmpPicture picture{w, h, bits, table, pixels, topDown};
  t.file = BmpEncode(picture);
  return t;
}

// Keeps the top 5, 6 and 5 bits: (10, 20, 90) becomes 1, 5 and 11, packed as 0x08AB.
uint16_t To565(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

class DibPictureTest : public ::testing::Test {
 protected:
  // May be called again within a test. The old context goes first because it draws into `pixels_`,
  // whose memory the assignment below may move; the new context takes the pointer after that.
  void Surface(int w, int h) {
    if (dc_ != nullptr) plat::DeleteDC(dc_);
    width_ = w;
    pixels_.assign(static_cast<size_t>(w) * h, kUntouched);
    plat::DcTarget target;
    target.pixels = pixels_.data();
    target.pitch = w;
    target.width = w;
    target.height = h;
    dc_ = plat::CreateSurfaceDC(target);
  }
  void TearDown() override {
    // A test that never calls Surface has no context to delete.
    if (dc_ != nullptr) plat::DeleteDC(dc_);
  }
  uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  std::vector<uint16_t> pixels_;
  int width_ = 0;
  plat::HDC dc_ = nullptr;
};

TEST_F(DibPictureTest, EveryDepthBothRowOrdersDrawsOneToOne) {
  for (uint16_t bits : {1, 4, 8, 16, 24}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, " << (topDown ? "top-down" : "bottom-up"));
      const TestPicture t = MakePicture(bits, topDown);
      DibPicture picture;
      ASSERT_TRUE(DibPictureLoadMemory(picture, t.file));
      EXPECT_EQ(DibPictureWidth(picture), 4);
      EXPECT_EQ(DibPictureHeight(picture), 3);
      // The 4 x 3 picture drawn at (1, 1) leaves a border one pixel wide, which shows any drawing
      // outside its rectangle.
      Surface(6, 5);
      DibPictureDraw(picture, dc_, 1, 1);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
          EXPECT_EQ(At(x, y), inside ? To565(t.rgb[(y - 1) * 4 + (x - 1)]) : kUntouched) << x << "," << y;
        }
    }
  }
}

TEST_F(DibPictureTest, StretchedDrawDoublesAndTakesSourceRowsFromTheBottom) {
  for (bool topDown : {false, true}) {
    const TestPicture t = MakePicture(24, topDown);
    DibPicture picture;
    ASSERT_TRUE(DibPictureLoadMemory(picture, t.file));
    Surface(8, 6);
    // Twice the size each way, so a source pixel fills a 2 x 2 block: (5, 3) on the surface shows
    // source pixel (2, 1), entry 6 of `rgb`.
    EXPECT_EQ(DibPictureDrawStretched(picture, dc_, DibRect{0, 0, 8, 6}, DibRect{0, 0, 4, 3}), 3);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, y), To565(t.rgb[(y / 2) * 4 + x / 2])) << x << "," << y;
    // One source row at y = 0: the bottom row of a bottom-up picture, the
    // top row of a top-down one.
    Surface(4, 1);
    DibPictureDrawStretched(picture, dc_, DibRect{0, 0, 4, 1}, DibRect{0, 0, 4, 1});
    // Entry 8 is the first pixel of the third row, 2 * 4.
    EXPECT_EQ(At(0, 0), To565(t.rgb[topDown ? 0 : 8]));
  }
}

TEST_F(DibPictureTest, PalettesForEightBitsOrFewerOnly) {
  struct Case {
    uint16_t bits;
    uint32_t clrUsed;  // written into the file
    uint32_t entries;  // of the palette; 0: none
  };
  // A count of 0 stands for the full table, 1 << bits entries: 256 at 8 bits and 16 at 4. A count
  // of 12 gives a palette of just 12.
  const Case cases[] = {{8, 0, 256}, {8, 12, 12}, {4, 0, 16}, {1, 2, 2}, {24, 0, 0}, {16, 0, 0}};
  for (const Case& c : cases) {
    const int w = 2, h = 2;
    std::vector<BmpRgbQuad> table(c.bits <= 8 ? (c.clrUsed != 0 ? c.clrUsed : 1u << c.bits) : 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * (c.bits <= 8 ? 1 : c.bits / 8), 0);
    std::vector<uint8_t> file = BmpEncode(BmpPicture{w, h, c.bits, table, pixels, false});
    // Offset 46 is the colours-used field, 14 bytes of file header plus 32 into the info header.
    // Patching it puts the case's count in the file, including 0, whatever the encoder wrote.
    std::memcpy(&file[46], &c.clrUsed, 4);
    DibPicture picture;
    ASSERT_TRUE(DibPictureLoadMemory(picture, file)) << c.bits;
    if (c.entries == 0) {
      EXPECT_EQ(picture.palette, nullptr) << c.bits;
    } else {
      ASSERT_NE(picture.palette, nullptr) << c.bits;
      // Asked for no entries and given no buffer, GetPaletteEntries returns the size of the
      // palette.
      EXPECT_EQ(plat::GetPaletteEntries(picture.palette, 0, 0, nullptr), c.entries) << c.bits;
    }
  }
}

TEST_F(DibPictureTest, RefusedFilesLeaveThePictureUnloaded) {
  const TestPicture good = MakePicture(8, false);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // Nine bytes end before the pixel offset field, which starts at byte 10.
  cases.push_back({"nine bytes", std::vector<uint8_t>(good.file.begin(), good.file.begin() + 9)});
  std::vector<uint8_t> notBm = good.file;
  notBm[0] = 'P';
  cases.push_back({"not BM", notBm});
  std::vector<uint8_t> offset = good.file;
  const uint32_t past = 0x10000000;
  std::memcpy(&offset[10], &past, 4);
  cases.push_back({"offset past the end", offset});
  std::vector<uint8_t> colours = good.file;
  // More than the 256 colours that 8-bit indexes can reach.
  const uint32_t many = 1000;
  std::memcpy(&colours[46], &many, 4);
  cases.push_back({"colour count too large", colours});
  std::vector<uint8_t> giant = good.file;
  // Width and height, at offsets 18 and 22, become 2^30 each; their product 2^60 does not fit in
  // 32 bits.
  const int32_t huge = 0x40000000;
  std::memcpy(&giant[18], &huge, 4);
  std::memcpy(&giant[22], &huge, 4);
  cases.push_back({"giant dimensions", giant});

  for (const Case& c : cases) {
    DibPicture picture;
    // A good load comes first, so the checks after the refused one prove that the old image and
    // palette are dropped.
    ASSERT_TRUE(DibPictureLoadMemory(picture, good.file));
    EXPECT_FALSE(DibPictureLoadMemory(picture, c.file)) << c.name;
    EXPECT_FALSE(picture.loaded) << c.name;
    EXPECT_EQ(picture.palette, nullptr) << c.name;
    Surface(2, 2);
    DibPictureDraw(picture, dc_, 0, 0);
    EXPECT_EQ(DibPictureDrawStretched(picture, dc_, DibRect{0, 0, 2, 2}, DibRect{0, 0, 2, 2}), 0);
    EXPECT_EQ(At(0, 0), kUntouched) << c.name;
  }
}

TEST_F(DibPictureTest, LoadsReadOnlyFilesAndArchiveMembers) {
  testsupport::TempGameDir dir;
  // Declared after `dir`, so it is destroyed before the directory it refers to.
  ScopedGameFolder folder(dir.path());
  const TestPicture t = MakePicture(4, false);
  dir.Write("Icons/Icon00.bmp", std::string(t.file.begin(), t.file.end()));
  // Without write permission, an ordinary user's open for writing would fail, so the load has to
  // ask for reading alone.
  chmod((dir / "Icons/Icon00.bmp").c_str(), 0444);
  DibPicture picture;
  EXPECT_TRUE(DibPictureLoadFile(picture, "Icons\\Icon00.bmp"));
  EXPECT_EQ(picture.rgb, t.rgb);
  EXPECT_FALSE(DibPictureLoadFile(picture, "Icons\\Missing.bmp"));
  EXPECT_FALSE(picture.loaded);

  ASSERT_TRUE(ArchiveAddEntry("UI.QVC", "PICTURE", t.file.data(), static_cast<uint32_t>(t.file.size()), 4, 2));
  EXPECT_TRUE(DibPictureLoadArchiveEntry(picture, "UI.QVC", 0));
  EXPECT_EQ(picture.rgb, t.rgb);
  // The archive has one member, number 0. The failed load must also drop the picture loaded from
  // it just before.
  EXPECT_FALSE(DibPictureLoadArchiveEntry(picture, "UI.QVC", 1));
  EXPECT_FALSE(picture.loaded);
}

TEST_F(DibPictureTest, FreeAndInitEmptyThePicture) {
  DibPicture picture;
  DibPictureInit(picture);
  EXPECT_FALSE(picture.loaded);
  ASSERT_TRUE(DibPictureLoadMemory(picture, MakePicture(8, false).file));
  DibPictureFree(picture);
  EXPECT_FALSE(picture.loaded);
  EXPECT_TRUE(picture.image.empty());
  EXPECT_EQ(picture.palette, nullptr);
}

}  // namespace
