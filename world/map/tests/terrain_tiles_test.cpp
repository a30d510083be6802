// The tile numbering, checked entry by entry against tables written out
// again here in another shape (runs of consecutive offsets), so that a slip
// in either copy shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"

namespace {

// Appends first, first + 1, ..., last.
void AddRun(std::vector<int>& out, int first, int last) {
  // Both ends are included: 23 to 26 appends four values.
  for (int v = first; v <= last; ++v) out.push_back(v);
}
void Repeat(std::vector<int>& out, int value, int times) { out.insert(out.end(), times, value); }

TEST(TerrainTiles, BrushOffsetsOfEveryCodeAndMark) {
  // Indexed by brush code, with code 0 in front. The runs follow on without gaps: codes 1-4 take
  // 23-26, codes 5-10 take 42-47, and so on up to code 50 at 182.
  std::vector<int> base = {0};
  AddRun(base, 23, 26);
  AddRun(base, 42, 47);
  AddRun(base, 61, 68);
  AddRun(base, 81, 88);
  AddRun(base, 101, 108);
  AddRun(base, 121, 128);
  AddRun(base, 143, 146);
  AddRun(base, 161, 162);
  AddRun(base, 181, 182);
  ASSERT_EQ(base.size(), 51u);
  // Bit 0 of the mark adds 10 and bit 1 adds 200, so code 27 with mark 2 gives 101 + 200 = 301.
  const int markStep[4] = {0, 10, 200, 210};
  for (int code = 1; code <= 50; ++code)
    for (int mark = 0; mark < 4; ++mark) EXPECT_EQ(BrushOffset(code, mark), base[code] + markStep[mark]) << code << "/" << mark;
  // Code 0 stays at 0 under each mark; the steps above do not apply to it.
  for (int mark = 0; mark < 4; ++mark) EXPECT_EQ(BrushOffset(0, mark), 0);
  for (int code = 51; code <= 63; ++code) EXPECT_EQ(BrushOffset(code, 0), -1) << code;
}

TEST(TerrainTiles, BrushBlendOffsetsAndMagentaCodes) {
  // Codes left at -1 have no blend mask. The others run in step with their code: 35-42 give 43-50
  // and 43-46 give 65-68.
  std::vector<int> blend(64, -1);
  blend[27] = 23, blend[28] = 24, blend[33] = 29, blend[34] = 30;
  for (int i = 0; i < 8; ++i) blend[35 + i] = 43 + i;
  for (int i = 0; i < 4; ++i) blend[43 + i] = 65 + i;
  const std::vector<int> magenta = {6, 7, 8, 9, 13, 14, 15, 16, 47, 48, 49, 50};
  for (int code = 0; code < 64; ++code) {
    EXPECT_EQ(BrushBlendOffset(code), blend[code]) << code;
    EXPECT_EQ(BrushShowsTerrain(code), std::find(magenta.begin(), magenta.end(), code) != magenta.end()) << code;
  }
}

TEST(TerrainTiles, TransitionMaskOffsetsWithFallbacks) {
  // Indexed by shape, for variant 0 on an odd column. Variant 1 adds 200 and an even column adds
  // 1, so shape 5 with both gives 33 + 200 + 1 = 234.
  const int base5[55] = {133, 21,  24,  27,  30,  33,  53,  73,  93,  36,  56, 76, 61, 64, 67, 70, 101, 121, 104,
                         124, 107, 127, 110, 130, 181, 164, 184, 167, 170, 173, 193, 196, 187, 190, 116, 156, 158, 118,
                         78,  58,  198, 38,  0,   3,   6,   9,   12,  15,  18,  40,  43, 161, 46,  49,  80};
  for (int shape = 0; shape < 55; ++shape) {
    for (int variant = 0; variant < 2; ++variant) {
      EXPECT_EQ(TransitionMaskOffset(shape, variant, false), base5[shape] + 200 * variant) << shape;
      EXPECT_EQ(TransitionMaskOffset(shape, variant, true), base5[shape] + 200 * variant + 1) << shape;
    }
  }
  for (int variant = 0; variant < 4; ++variant) {
    // Shape 55 is an exception: neither the variant nor the column moves it from 0.
    EXPECT_EQ(TransitionMaskOffset(55, variant, true), 0);
    EXPECT_EQ(TransitionMaskOffset(55, variant, false), 0);
  }
  // Shapes 56-63 draw as shape 0, variants 2-3 as variant 0.
  for (int shape = 56; shape < 64; ++shape) EXPECT_EQ(TransitionMaskOffset(shape, 1, false), 133 + 200) << shape;
  EXPECT_EQ(TransitionMaskOffset(5, 2, true), 34);
  EXPECT_EQ(TransitionMaskOffset(5, 3, false), 33);
}

TEST(TerrainTiles, CompositeOffsetsOfBothTables) {
  // Indexed by entry 4 of a composite; entry 3 chooses between a0 and a1. In a0, entry 4 = 5 falls
  // on the third value of the second run, 43.
  std::vector<int> a0 = {0}, a1 = {0};
  AddRun(a0, 21, 22), AddRun(a0, 41, 44), AddRun(a0, 61, 66), AddRun(a0, 81, 86), AddRun(a0, 101, 106), AddRun(a0, 121, 126);
  AddRun(a0, 141, 146), AddRun(a0, 163, 166);
  AddRun(a1, 31, 32), AddRun(a1, 49, 52), AddRun(a1, 67, 72), AddRun(a1, 87, 92), AddRun(a1, 107, 112), AddRun(a1, 127, 132);
  AddRun(a1, 147, 152), AddRun(a1, 167, 170);
  // The blend offsets use the same two indexes, with -1 where the composite has no mask. In b0 the
  // first 13 are -1, so the first mask, 45, belongs to entry 4 = 13.
  std::vector<int> b0, b1;
  Repeat(b0, -1, 13), b0.push_back(45), b0.push_back(46), Repeat(b0, -1, 4), b0.push_back(65), b0.push_back(21);
  Repeat(b0, -1, 4), b0.push_back(45), b0.push_back(46), Repeat(b0, -1, 4);
  for (int v : {65, 66, 45, 46, 47, 48, 65, 66, 67, 68}) b0.push_back(v);
  Repeat(b1, -1, 17), b1.push_back(47), b1.push_back(48), Repeat(b1, -1, 4), b1.push_back(22), b1.push_back(68);
  Repeat(b1, -1, 4), b1.push_back(47), b1.push_back(48);
  for (int v : {45, 46, 47, 48, 67, 68, 65, 66, 67, 68}) b1.push_back(v);
  ASSERT_EQ(a0.size(), 41u);
  ASSERT_EQ(a1.size(), 41u);
  ASSERT_EQ(b0.size(), 41u);
  ASSERT_EQ(b1.size(), 41u);
  for (int k = 0; k <= 40; ++k) {
    EXPECT_EQ(CompositeOffset(0, k), a0[k]) << k;
    EXPECT_EQ(CompositeOffset(1, k), a1[k]) << k;
    EXPECT_EQ(CompositeBlendOffset(0, k), b0[k]) << k;
    EXPECT_EQ(CompositeBlendOffset(1, k), b1[k]) << k;
  }
  // Entry 3 above 1 or entry 4 above 40: no composite.
  EXPECT_EQ(CompositeOffset(2, 0), -1);
  EXPECT_EQ(CompositeOffset(0, 41), -1);
  EXPECT_EQ(CompositeBlendOffset(63, 63), -1);
}

TEST(TerrainTiles, TileNumbersOfCells) {
  MapLayersClear();
  EXPECT_EQ(TerrainVariant(0, 0), 0);
  EXPECT_EQ(TerrainVariant(19, 9), 199);
  EXPECT_EQ(TerrainVariant(20, 10), 0);
  EXPECT_EQ(TerrainVariant(47, 13), 3 * 20 + 7);
  for (int code = 0; code <= 5; ++code) EXPECT_EQ(TerrainTileBase(code), code * 200);

  // Water follows the renderer's phase; one that is out of range shows frame 0.
  const int expectedPhase[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
  // The phase climbs to 5 and falls back, four ticks a step, repeating after 40 ticks. Tick 22 is
  // step 5, phase 5; tick 36 is step 9, phase 1.
  for (uint32_t tick = 0; tick < 80; ++tick) EXPECT_EQ(TerrainPhaseOfTick(tick), expectedPhase[tick / 4 % 10]) << tick;
  for (int phase = 0; phase < 6; ++phase) {
    gTerrainPhase = phase;
    EXPECT_EQ(TerrainTileBase(6), 1200 + 200 * phase);
  }
  // Used unchecked, 9 would give 1200 + 1800 = 3000, a number among the transition masks.
  gTerrainPhase = 9;
  EXPECT_EQ(TerrainTileBase(6), 1200);
  gTerrainPhase = 0;

  // Shape 5 variant 1: offset 33 + 200, plus 1 on even columns.
  gMapTerrain[MapCellIndex(4, 2)] = 5u << 18 | 1u << 24 | 1u << 3;
  // The same word as its left neighbour, so the two mask numbers differ by the column alone.
  gMapTerrain[MapCellIndex(5, 2)] = 5u << 18 | 1u << 24 | 1u << 3;
  EXPECT_EQ(TransitionMaskTile(4, 2), 3000 + 234);
  EXPECT_EQ(TransitionMaskTile(5, 2), 3000 + 233);

  // Brush entries 1-4; entry 1 of a composite gives the composite's tiles.
  gMapBrushes[MapCellIndex(1, 1)] = 27u | (2u << 6) | 6u << 8 | 51u << 16 | 20u << 24;
  // Each entry is one byte, code in the low six bits and mark in the top two. Entry 1 is code 27
  // with mark 2; the mark moves the brush tile by 200 but not its blend mask.
  EXPECT_EQ(BrushTile(1, 1, 1), 2400 + 101 + 200);
  EXPECT_EQ(BrushBlendTile(1, 1, 1), 3400 + 23);
  EXPECT_EQ(BrushTile(1, 1, 2), 2400 + 43);
  EXPECT_EQ(BrushBlendTile(1, 1, 2), -1);
  EXPECT_EQ(BrushTile(1, 1, 3), -1);  // code 51: no brush
  EXPECT_EQ(BrushTile(1, 1, 4), 2400 + 82);
  // Code 63 in entry 1 makes the cell a composite: entry 3 = 1 picks the second table and entry 4
  // = 23 the position, giving a1[23] = 111 and b1[23] = 22 of the test above.
  gMapBrushes[MapCellIndex(2, 1)] = 63u | 1u << 16 | 23u << 24;
  EXPECT_EQ(BrushTile(2, 1, 1), 2800 + 111);
  EXPECT_EQ(BrushBlendTile(2, 1, 1), 3400 + 22);
  gMapBrushes[MapCellIndex(2, 1)] = 63u | 2u << 16;
  EXPECT_EQ(BrushTile(2, 1, 1), -1);
  // Cells outside the layers are never read.
  EXPECT_EQ(BrushTile(-1, 0, 1), -1);
  // Rows run from 0 to 255, so 256 is the first one outside.
  EXPECT_EQ(BrushTile(0, 256, 1), -1);
  // The layers are globals and these tests have no fixture to reset them.
  MapLayersClear();
}

}  // namespace
