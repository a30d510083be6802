/*
 * Lays tile and diamond grids over small in-memory pictures, marks cells and compares the saved
 * files with values worked out by hand. A test calls Init over a pixel buffer, marks or unmarks
 * cells with ApplyRange, saves into a temporary game folder and reads the file back. Where the
 * order of cells matters, the pixel values encode their position, so a wrong cell shows in the
 * bytes. Marks, the select switch and saved files carry over from step to step within a test, so
 * its steps cannot be reordered freely.
 */
#include "tools/framewright/core/cell_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/diamond_grid.h"
#include "w95_lib/services/game_folder.h"

namespace {

class CellGridTest : public ::testing::Test {
 protected:
  testsupport::TempGameDir dir;
  // Built from dir.path(), so it must be declared after dir; it is also destroyed first, while the
  // directory object still exists.
  ScopedGameFolder folder{dir.path()};
};

// A picture whose every pixel tells its cell: 8-bit, the value is
// 1 + column + 10 x row of its 4 x 4 cell.
std::vector<uint8_t> CellPicture(int32_t w, int32_t h, int32_t cell) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  // With cell 4, pixel (9, 5) lies in column 2, row 1 and gets 1 + 2 + 10 = 13. The result is cut
  // to a byte, so sheets with many rows would repeat values.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(1 + x / cell + 10 * (y / cell));
  return p;
}

TEST_F(CellGridTest, GridOfAHundredBySeventy) {
  const std::vector<uint8_t> p(100 * 70, 1);
  TileGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 100, 70, 32, 32));
  // 100 / 32 leaves 4 pixels over and 70 / 32 leaves 6; these edge strips form no cells.
  EXPECT_EQ(g.Columns(), 3);
  EXPECT_EQ(g.Rows(), 2);
  int32_t c = 0, r = 0;
  // CellUnder does not clamp: 96 / 32 = 3 and 64 / 32 = 2 are one past the last column and row.
  g.CellUnder(96, 64, c, r);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(r, 2);
  // Pressing and dragging into the edge strip marks only real cells.
  g.Press(0, 0);
  g.Drag(99, 69);
  g.ApplyRange(g.StartColumn(), g.StartRow(), g.CurrentColumn(), g.CurrentRow());
  int marked = 0;
  // The scan starts one cell before the grid and ends one beyond the strip, so a mark outside the
  // 3 x 2 real cells would raise the count above 6.
  for (int32_t y = -1; y <= 3; ++y)
    for (int32_t x = -1; x <= 4; ++x) marked += g.Marked(x, y);
  EXPECT_EQ(marked, 6);
}

TEST_F(CellGridTest, PressDragMarksAndUnmarksEitherWay) {
  const std::vector<uint8_t> p(64 * 64, 1);
  for (bool reversed : {false, true}) {
    TileGrid g;
    ASSERT_TRUE(g.Init(p.data(), 8, 64, 64, 16, 16));
    // In 16-pixel cells (20, 5) is cell (1, 0) and (40, 50) is cell (2, 3). The reversed round
    // swaps both corners, and Start must still be the smaller one.
    const int32_t ax = reversed ? 40 : 20, ay = reversed ? 50 : 5, bx = reversed ? 20 : 40, by = reversed ? 5 : 50;
    g.Press(ax, ay);
    g.Drag(bx, by);
    EXPECT_EQ(g.StartColumn(), 1);
    EXPECT_EQ(g.StartRow(), 0);
    EXPECT_EQ(g.CurrentColumn(), 2);
    EXPECT_EQ(g.CurrentRow(), 3);
    g.ApplyRange(g.StartColumn(), g.StartRow(), g.CurrentColumn(), g.CurrentRow());
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(g.Marked(c, r), c >= 1 && c <= 2);
    // With select at 0 ApplyRange clears marks instead of setting them. The drag covers cells (1,
    // 1) and (2, 1); the rest of the earlier selection, such as (1, 0), has to stay.
    g.select = 0;
    g.Press(20, 20);
    g.Drag(40, 20);
    g.ApplyRange(g.StartColumn(), g.StartRow(), g.CurrentColumn(), g.CurrentRow());
    EXPECT_FALSE(g.Marked(1, 1));
    EXPECT_FALSE(g.Marked(2, 1));
    EXPECT_TRUE(g.Marked(1, 0));
  }
}

TEST_F(CellGridTest, TileFileHoldsMarkedCellsRowByRow) {
  const std::vector<uint8_t> p = CellPicture(12, 8, 4);
  TileGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 12, 8, 4, 4));
  // Marked bottom-right first, then top-left.
  g.ApplyRange(2, 1, 2, 1);
  g.ApplyRange(0, 0, 0, 0);
  g.ApplyRange(1, 1, 1, 1);
  ASSERT_TRUE(TileSheetSave(g, "t.trt", 0, 0));
  const std::string f = dir.Read("t.trt");
  // Three cells of 4 x 4 one-byte pixels, so they start at 0, 16 and 32. Row order gives (0, 0) =
  // 1, (1, 1) = 12, (2, 1) = 13, whatever the order of marking.
  ASSERT_EQ(f.size(), 3u * 16u);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[16], 12);
  EXPECT_EQ(f[32], 13);
  // Appending adds after what the file holds.
  ASSERT_TRUE(TileSheetSave(g, "t.trt", 1, 0));
  EXPECT_EQ(dir.Read("t.trt"), f + f);
  // Bits 8 on an 8-bit picture equals bits 0, and append 0 replaces the doubled file.
  ASSERT_TRUE(TileSheetSave(g, "t.trt", 0, 8));
  EXPECT_EQ(dir.Read("t.trt"), f);
}

TEST_F(CellGridTest, DepthTableAndTheSixteenBitConversion) {
  // 24-bit 2 x 1 cells: red, green; blue, white.
  const std::vector<uint8_t> rgb = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  TileGrid g;
  // The single 4 x 1 cell takes in all four pixels, whose bytes are stored blue, green, red.
  ASSERT_TRUE(g.Init(rgb.data(), 24, 4, 1, 4, 1));
  g.ApplyRange(0, 0, 0, 0);
  ASSERT_TRUE(TileSheetSave(g, "c.trt", 0, 16));
  const std::string f = dir.Read("c.trt");
  ASSERT_EQ(f.size(), 8u);
  // Joins two bytes, low byte first; the casts to uint8_t keep a negative char from spreading its
  // sign into the high bits.
  auto word = [&](size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(f[2 * i]) | static_cast<uint8_t>(f[2 * i + 1]) << 8); };
  EXPECT_EQ(word(0), 0xF800);
  EXPECT_EQ(word(1), 0x07E0);
  EXPECT_EQ(word(2), 0x001F);
  EXPECT_EQ(word(3), 0xFFFF);

  struct Case {
    int32_t depth, bits, bytes;
  };
  // Bits 0 keeps the picture's own depth. Of the pairs listed that name a different depth, 24 to
  // 16 is the one accepted; a 4-bit picture is refused even with bits 0.
  for (const Case& c : std::vector<Case>{{8, 0, 1},   {8, 8, 1},   {8, 16, 0},  {8, 24, 0},  {8, 32, 0},
                                         {16, 0, 2},  {16, 16, 2}, {16, 8, 0},  {24, 0, 3},  {24, 16, 2},
                                         {24, 24, 3}, {24, 8, 0},  {24, 32, 0}, {32, 0, 4},  {32, 32, 4},
                                         {32, 16, 0}, {4, 0, 0}}) {
    SCOPED_TRACE(c.depth * 100 + c.bits);
    EXPECT_EQ(CellBytesPerPixel(c.depth, c.bits), c.bytes);
  }
  // A refused pair writes no file; with nothing marked the same call makes an
  // empty file.
  EXPECT_FALSE(TileSheetSave(g, "r.trt", 0, 8));
  // Has to be checked here, because the next save creates this very file.
  EXPECT_FALSE(std::filesystem::exists(dir / "r.trt"));
  g.select = 0;
  g.ApplyRange(0, 0, 0, 0);
  EXPECT_TRUE(TileSheetSave(g, "r.trt", 0, 8));
  EXPECT_EQ(dir.Read("r.trt"), "");
}

TEST_F(CellGridTest, UnusableCellSizesAreRefused) {
  const std::vector<uint8_t> p(64 * 64, 1);
  struct Case {
    int32_t w, h;
    bool tile, diamond;
  };
  // A 1 x 1 or 16 x 32 cell is good enough for tiles but not for diamonds; 32 x 16 suits both.
  for (const Case& c : std::vector<Case>{{0, 0, false, false}, {32, 0, false, false}, {-4, 8, false, false},
                                         {1, 1, true, false},  {16, 32, true, false}, {32, 16, true, true}}) {
    SCOPED_TRACE(c.w * 1000 + c.h);
    TileGrid t;
    DiamondGrid d;
    EXPECT_EQ(t.Init(p.data(), 8, 64, 64, c.w, c.h), c.tile);
    EXPECT_EQ(d.Init(p.data(), 8, 64, 64, c.w, c.h), c.diamond);
    // Marking runs on refused grids too, with a range far past the 64 x 64 picture; a refused grid
    // must still fail to save afterwards.
    t.ApplyRange(0, 0, 100, 100);
    d.ApplyRange(0, 0, 100, 100);
    if (!c.tile) {
      EXPECT_FALSE(TileSheetSave(t, "x.trt", 0, 0));
    }
    if (!c.diamond) {
      EXPECT_FALSE(DiamondTileSave(d, "x.trq", 0, 0));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x.trt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.trq"));
}

TEST_F(CellGridTest, DiamondGridOfOneTwentyEightBySixtyFour) {
  std::vector<uint8_t> p(128 * 64);
  // Each pixel holds its x, so a saved byte tells which column it was taken from.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 128; ++x) p[static_cast<size_t>(y * 128 + x)] = static_cast<uint8_t>(x);
  DiamondGrid g;
  ASSERT_TRUE(g.Init(p.data(), 8, 128, 64, 32, 32));
  EXPECT_EQ(g.Columns(), 5);
  EXPECT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.TopCorner(1, 1).x, 64);
  EXPECT_EQ(g.TopCorner(1, 1).y, 0);
  EXPECT_EQ(g.TopCorner(0, 0).x, 64);
  EXPECT_EQ(g.TopCorner(0, 0).y, -32);
  // The range names all 25 cells, but just four get marked. Cell (0, 0), for one, begins 32 rows
  // above the picture.
  g.ApplyRange(0, 0, 4, 4);
  std::vector<std::pair<int, int>> marked;
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 5; ++c)
      if (g.Marked(c, r)) marked.emplace_back(c, r);
  EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  int32_t c = 0, r = 0;
  g.CellUnder(64, 10, c, r);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 1);

  ASSERT_TRUE(DiamondTileSave(g, "d.trq", 0, 0));
  const std::string f = dir.Read("d.trq");
  ASSERT_EQ(f.size(), 4u * 1024u);
  // Cell (1, 1): spans of 4, 8, ... 64, 60, ... 4 pixels centred on x = 64.
  EXPECT_EQ(static_cast<uint8_t>(f[0]), 62);
  EXPECT_EQ(static_cast<uint8_t>(f[3]), 65);
  EXPECT_EQ(static_cast<uint8_t>(f[4]), 60);
  // Pixels in the 15 spans before the widest: 4 x 120 = 480. The 64-pixel span then runs from
  // column 32 to 95.
  const size_t widest = 4 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15);
  EXPECT_EQ(static_cast<uint8_t>(f[widest]), 32);
  EXPECT_EQ(static_cast<uint8_t>(f[widest + 63]), 95);
  // In any depth a cell is 1024 pixels.
  std::vector<uint8_t> deep(128 * 64 * 4, 7);
  DiamondGrid g32;
  ASSERT_TRUE(g32.Init(deep.data(), 32, 128, 64, 32, 32));
  g32.ApplyRange(1, 1, 1, 1);
  // Bits 8 does not shrink the 32-bit pixels here: 1024 pixels of 4 bytes still make 4096.
  ASSERT_TRUE(DiamondTileSave(g32, "d32.trq", 0, 8));
  EXPECT_EQ(dir.Read("d32.trq").size(), 4096u);
}

}  // namespace
