/*
 * Draws the editor's grid and lines onto a small in-memory canvas and compares the result with
 * golden images and with single pixels. The pixel checks pin down the edge rules: which column or
 * row is cleared, where copies of a line go and where clipping stops.
 */
#include "world/terrain_edit/editor_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/golden.h"
#include "testsupport/checkout_paths.h"

namespace {

constexpr int kW = 96, kH = 64;
// The fill differs from both 0 and the ink, so cleared, drawn and untouched pixels can be told
// apart.
constexpr uint16_t kFill = 0x7BEF, kInk = 0xF800;

struct Canvas {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kW * kH, kFill);
  BlitSurface Surface() { return {pixels.data(), kW, kW, kH}; }
  uint16_t At(int x, int y) const { return pixels[y * kW + x]; }
  ::testing::AssertionResult Golden(const std::string& name) const {
    return testsupport::MatchesGoldenPng(name, testsupport::FromPixels16(pixels, kW, kH, testsupport::PixelLayout::Rgb565),
                                         testsupport::SourcePath(FEN_TERRAIN_EDIT_GOLDEN_DIR) / (name + ".png"));
  }
};

TEST(EditorLinesTest, TheGridClearsTheLastRowAndColumnOfEveryCellOfTheView) {
  Canvas c;
  // A cell's last column is 31, so a view at x 10 puts it at 31 - 10 = 21; at y -3 the last rows
  // fall on 34 and, a cell earlier, 2.
  DrawTileGridTo(c.Surface(), 10, -3);  // columns 21, 53, 85; rows 2, 34
  EXPECT_TRUE(c.Golden("tile_grid"));
  for (int x : {21, 53, 85}) EXPECT_EQ(c.At(x, 10), 0);
  for (int y : {2, 34}) EXPECT_EQ(c.At(40, y), 0);
  EXPECT_EQ(c.At(22, 10), kFill);
  EXPECT_EQ(c.At(40, 33), kFill);
}

TEST(EditorLinesTest, ALineGoesTwoAcrossARowAndItsCopiesFollowItsSlope) {
  Canvas c;
  DrawClippedLineTo(c.Surface(), 4, 10, 24, 20, kInk, 2);   // falling: copies below
  DrawClippedLineTo(c.Surface(), 40, 30, 60, 20, kInk, 3);  // rising: copies above
  DrawClippedLineTo(c.Surface(), 80, 50, 120, 70, kInk, 1); // clipped at the right and bottom
  EXPECT_TRUE(c.Golden("clipped_lines"));
  EXPECT_EQ(c.At(4, 10), kInk);
  EXPECT_EQ(c.At(5, 10), kInk);
  EXPECT_EQ(c.At(6, 11), kInk);
  EXPECT_EQ(c.At(4, 11), kInk);  // the second copy, a row down
  EXPECT_EQ(c.At(6, 10), kFill);
  EXPECT_EQ(c.At(40, 28), kInk);  // the third copy, two rows up
  EXPECT_EQ(c.At(42, 29), kInk);
  EXPECT_EQ(c.At(94, 57), kInk);  // the last step inside: x 94-95 on row 57
  EXPECT_EQ(c.At(95, 57), kInk);
  EXPECT_EQ(c.At(95, 58), kFill);
}

TEST(EditorLinesTest, NothingIsDrawnForStraightLinesOrEndsOffOneSide) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Horizontal, vertical, then both ends left, right, above and below. In the fifth case copies
  // below the line would reach rows 0 and 1, yet nothing may be drawn.
  const Case cases[] = {{0, 5, 50, 5}, {7, 0, 7, 40}, {-10, 3, -2, 9}, {100, 3, 120, 9}, {3, -9, 20, -1}, {3, 64, 20, 80}};
  for (const Case& k : cases) {
    // A new canvas for each case keeps one case's stray pixels out of the next.
    Canvas c;
    DrawClippedLineTo(c.Surface(), k.x1, k.y1, k.x2, k.y2, kInk, 3);
    EXPECT_EQ(c.pixels, Canvas().pixels) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
  }
}

}  // namespace
