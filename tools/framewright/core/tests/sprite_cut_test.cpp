/*
 * Checks how a rectangle is cut from a picture in memory and which bytes the sprite and screen
 * writers produce for it. The sprite file tests cut with Cut, save by a relative name and read the
 * file back from the temporary directory that serves as the game folder. Expected codes are
 * spelled out byte by byte, so a change of layout shows up here. The reference mode test goes
 * through SpriteRecut instead, where one settings object carries anchors from one call to the
 * next.
 */
#include "tools/framewright/core/sprite_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/screen_file.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace {

// Appending byte by byte keeps zero bytes, where building the string from a literal would stop at
// the first one.
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// A 10 x 8 picture of zeros with a 3 x 2 block of colour 5 at (4, 3).
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> p(80, 0);
  for (int y = 3; y < 5; ++y)
    for (int x = 4; x < 7; ++x) p[static_cast<size_t>(y * 10 + x)] = 5;
  return p;
}

class SpriteCutTest : public ::testing::Test {
 protected:
  testsupport::TempGameDir dir;
  // Members are built in order of declaration, so dir must stay above folder: its path is needed
  // here, and the directory must outlive the folder setting.
  ScopedGameFolder folder{dir.path()};
};

TEST_F(SpriteCutTest, BoxesAreOrderedClampedAndTrimmed) {
  const std::vector<uint8_t> p = Picture();
  struct Case {
    const char* name;
    int16_t x1, y1, x2, y2;
    bool trim;
    int32_t left, top, right, bottom;
  };
  // Corners may come in either order and are clamped to the picture: 300, 300 becomes 9, 7 and
  // -20, -3 becomes 0, 0. Trimming then shrinks the box to the nonzero pixels; with none inside, a
  // single pixel at 0, 0 remains.
  const std::vector<Case> cases = {
      {"dragged down-right", 0, 0, 9, 7, true, 4, 3, 6, 4},
      {"dragged up-left", 9, 7, 0, 0, true, 4, 3, 6, 4},
      {"exact", 2, 1, 5, 6, false, 2, 1, 5, 6},
      {"exact, reversed", 5, 6, 2, 1, false, 2, 1, 5, 6},
      {"past the right and bottom edges", 3, 2, 300, 300, false, 3, 2, 9, 7},
      {"negative corners", -20, -3, 1, 1, false, 0, 0, 1, 1},
      {"all transparent", 0, 0, 2, 2, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteCut s;
    s.Cut(p.data(), 8, 10, 8, c.x1, c.y1, c.x2, c.y2, c.trim);
    EXPECT_EQ((std::vector<int32_t>{s.Left(), s.Top(), s.Right(), s.Bottom()}),
              (std::vector<int32_t>{c.left, c.top, c.right, c.bottom}));
    // Both corners belong to the box, hence the + 1: columns 4 to 6 make a width of 3.
    EXPECT_EQ(s.Header().width, c.right - c.left + 1);
    EXPECT_EQ(s.Header().height, c.bottom - c.top + 1);
    EXPECT_EQ(s.Pixels().size(), static_cast<size_t>(s.Header().width * s.Header().height));
  }
  SpriteCut s;
  s.Cut(p.data(), 8, 10, 8, 0, 0, 9, 7, true);
  EXPECT_EQ(s.Pixels(), std::vector<uint8_t>(6, 5));
  // The same object is cut again, so the six pixels of the first cut must give way to the single
  // transparent one.
  s.Cut(p.data(), 8, 10, 8, 0, 0, 2, 2, true);
  EXPECT_EQ(s.Pixels(), std::vector<uint8_t>{0});
}

// One row of each case, written as Spa and as Spz.
TEST_F(SpriteCutTest, RunLengthCodesOfSpaAndSpz) {
  struct Case {
    const char* name;
    std::vector<uint8_t> row;
    std::string spa, spz;  // the codes after the u16 count
  };
  std::vector<uint8_t> wide(300, 0);
  // A transparent run is a marker and a length of at most 255, so 300 pixels need two runs, 255
  // and 45, while exactly 255 need one with no empty run after it. The marker is 255 in Spa and 0
  // in Spz. Spa therefore cannot store colour 255 as itself and writes 254, whereas Spz keeps it.
  const std::vector<Case> cases = {
      {"300 transparent pixels", wide, B({255, 255, 255, 45}), B({0, 255, 0, 45})},
      {"colour 255", {255, 1, 0, 255}, B({254, 1, 255, 1, 254}), B({255, 1, 0, 1, 255})},
      {"255 transparent pixels", std::vector<uint8_t>(255, 0), B({255, 255}), B({0, 255})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> picture = c.row;
    SpriteCut s;
    // The right edge is the largest int16_t and relies on clamping to end at the last pixel of the
    // row.
    s.Cut(picture.data(), 8, static_cast<int32_t>(c.row.size()), 1, 0, 0, 32767, 0, false);
    ASSERT_TRUE(s.SaveSpa("a.spa"));
    ASSERT_TRUE(s.SaveSpz("a.spz"));
    const std::string spa = dir.Read("a.spa"), spz = dir.Read("a.spz");
    // The codes follow a 12-byte header in Spa and a 32-byte one in Spz. Each row here has fewer
    // than 256 code bytes, so the high byte of its little-endian count is 0.
    EXPECT_EQ(spa.substr(12), B({static_cast<int>(c.spa.size()), 0}) + c.spa);
    EXPECT_EQ(spz.substr(32), B({static_cast<int>(c.spz.size()), 0}) + c.spz);
  }
}

TEST_F(SpriteCutTest, SpzOfFourByTwo) {
  std::vector<uint8_t> p = {0, 0, 7, 7, 7, 7, 7, 7};
  SpriteCut s;
  s.Cut(p.data(), 8, 4, 2, 0, 0, 3, 1, false);
  s.SetRel(-3, 4);
  s.SetVer(5, -6);
  ASSERT_TRUE(s.SaveSpz("s.spz"));
  const std::string f = dir.Read("s.spz");
  ASSERT_EQ(f.size(), 32u + 12u);
  SpriteHeader h = plat::LoadRecordAt<SpriteHeader>(f.data());
  EXPECT_EQ(h.width, 4);
  EXPECT_EQ(h.height, 2);
  EXPECT_EQ(h.rx, -3);
  EXPECT_EQ(h.ry, 4);
  EXPECT_EQ(h.vx, 5);
  EXPECT_EQ(h.vy, -6);
  // The data size includes the row counts: two rows of 2 + 4 bytes make 12.
  EXPECT_EQ(h.dataSize, 12);
  EXPECT_EQ(h.colourTable, 0);
  // Row one has 4 code bytes: marker 0, run length 2, then the pixels 7, 7. Row two has no
  // transparent pixel, so its 4 bytes are the pixels themselves.
  EXPECT_EQ(f.substr(32), B({4, 0, 0, 2, 7, 7, 4, 0, 7, 7, 7, 7}));
  EXPECT_EQ(SpriteRleValidate(h, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.data()) + 32, 12)),
            SpriteRleError::kNone);
}

TEST_F(SpriteCutTest, SprFileIsTheUnpackedLayout) {
  const std::vector<uint8_t> p = Picture();
  SpriteCut s;
  s.Cut(p.data(), 8, 10, 8, 0, 0, 9, 7, true);
  s.SetRel(1, 2);
  ASSERT_TRUE(s.SaveSpr("a.spr"));
  // Six little-endian 16-bit values come first: width 3, height 2, the offsets 1, 2 from SetRel,
  // and 0, 0 because SetVer was not called. The 3 x 2 pixels follow without any codes.
  EXPECT_EQ(dir.Read("a.spr"), B({3, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5}));
}

// Writers refuse what has no 8-bit pixels, and write no file for it.
TEST_F(SpriteCutTest, WritersRefuseSpritesWithoutIndexedPixels) {
  SpriteCut before;
  EXPECT_FALSE(before.SaveSpr("a.spr"));
  EXPECT_FALSE(before.SaveSpa("a.spa"));
  EXPECT_FALSE(before.SaveSpz("a.spz"));
  const std::vector<uint8_t> rgb(4 * 4 * 3, 9);
  SpriteCut deep;
  deep.Cut(rgb.data(), 24, 4, 4, 0, 0, 3, 3, false);
  EXPECT_FALSE(deep.SaveSpr("a.spr"));
  EXPECT_FALSE(deep.SaveSpz("a.spz"));
  // Checked after both sprites have tried, so neither may have left a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.spr"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.spz"));
}

TEST_F(SpriteCutTest, ReferenceModesPlaceTheOffsets) {
  std::vector<uint8_t> p(100 * 100, 0);
  // Wipes the picture before drawing, so only one 6 x 5 block exists at a time and trimming finds
  // exactly that one.
  auto block = [&](int x, int y) {
    std::fill(p.begin(), p.end(), 0);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 6; ++i) p[static_cast<size_t>((y + j) * 100 + x + i)] = 3;
  };
  CurrentPicture picture;
  picture.pixels = p.data();
  picture.width = picture.height = 100;
  SpriteSettings settings;
  settings.rvMode = {1, 1, {10, 20, 5, 20}};
  SpriteCut s;
  block(30, 40);
  s.SetBox(0, 0, 100, 100);
  SpriteRecut(s, settings, picture);
  EXPECT_EQ((std::vector<int>{s.Header().rx, s.Header().ry, s.Header().vx, s.Header().vy}),
            (std::vector<int>{10, 20, 5, 20}));
  // The first recut uses up the relative mode and turns it into screen anchors, which the second
  // recut reads from the same settings object.
  EXPECT_EQ(settings.rvMode.rel, 0);
  EXPECT_EQ(settings.rvScrMode.rel, 1);
  block(33, 44);
  // The whole picture is given as the box again, so the result does not rest on the box the
  // previous recut left.
  s.SetBox(0, 0, 100, 100);
  SpriteRecut(s, settings, picture);
  // The block moved by 3, 4 while the anchors stayed put. With the left edge going from 30 to 33,
  // rx grows from 10 to 13 and vx shrinks from 5 to 2; ry and vy both grow from 20 to 24.
  EXPECT_EQ((std::vector<int>{s.Header().rx, s.Header().ry, s.Header().vx, s.Header().vy}),
            (std::vector<int>{13, 24, 2, 24}));
  // Fixed offsets override the anchors, the second set last.
  settings.rvSetMode = {1, 0, {1, 2, 3, 4}};
  // The first number of a mode switches on its first pair of values, the second number its last
  // pair. So 1, 2 come from rvSetMode and 7, 8 from rvAddMode.
  settings.rvAddMode = {0, 1, {5, 6, 7, 8}};
  s.SetBox(0, 0, 100, 100);
  SpriteRecut(s, settings, picture);
  EXPECT_EQ((std::vector<int>{s.Header().rx, s.Header().ry, s.Header().vx, s.Header().vy}),
            (std::vector<int>{1, 2, 7, 8}));
}

TEST_F(SpriteCutTest, ScreenFileDepthsAndRectangles) {
  std::vector<uint8_t> p(4 * 3 * 4);
  // The 48 bytes hold their own offsets, so a byte in the file tells where in the picture it was
  // taken from. That is enough for 4 x 3 pixels at 32 bits.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i);
  struct Case {
    int32_t depth, bits;
    bool ok;
  };
  // Requested bits of 0 mean the picture's own depth; another value must equal that depth, as
  // nothing is converted.
  for (const Case& c : std::vector<Case>{{8, 0, true},    {8, 8, true},    {8, 16, false}, {16, 0, true},
                                         {16, 16, true},  {16, 8, false},  {24, 24, true}, {24, 16, false},
                                         {32, 0, true},   {32, 24, false}, {4, 0, false}}) {
    SCOPED_TRACE(c.depth * 100 + c.bits);
    // Removes the file of the case before, or the existence check would pass or fail on old
    // output.
    std::filesystem::remove(dir / "s.scr");
    EXPECT_EQ(ScreenSave("s.scr", p.data(), 4, 3, c.depth, 1, 1, 2, 2, c.bits), c.ok);
    EXPECT_EQ(std::filesystem::exists(dir / "s.scr"), c.ok);
    if (c.ok) {
      const size_t b = static_cast<size_t>(c.depth / 8);
      const std::string f = dir.Read("s.scr");
      ASSERT_EQ(f.size(), 2 * 2 * b);
      // The file starts with pixel (1, 1) and has no header. At 16 bits that is byte 10 of the
      // picture, and the second row starts at byte 18.
      EXPECT_EQ(static_cast<uint8_t>(f[0]), p[(1 * 4 + 1) * b]);
      EXPECT_EQ(static_cast<uint8_t>(f[2 * b]), p[(2 * 4 + 1) * b]);
    }
  }
  // Unlike Cut, ScreenSave neither orders nor clamps: reversed corners, column 4 of 4, row 3 of 3
  // and a negative column are all refused.
  for (const std::vector<int32_t>& r : std::vector<std::vector<int32_t>>{{2, 0, 1, 1}, {0, 2, 1, 1}, {0, 0, 4, 2},
                                                                          {0, 0, 3, 3}, {-1, 0, 1, 1}}) {
    EXPECT_FALSE(ScreenSave("r.scr", p.data(), 4, 3, 8, r[0], r[1], r[2], r[3], 0));
  }
  EXPECT_TRUE(ScreenSave("w.scr", p.data(), 4, 3, 8, 0, 0, 3, 2, 0));
  EXPECT_EQ(dir.Read("w.scr").size(), 12u);
}

}  // namespace
