/*
 * Fills the remembered-object and fog layers by hand, runs DrawMapDecorations and reads the queued
 * records back from the global draw list. The last two tests cover the animated cells, which
 * switch a toggle bit in the live object words. The layers, sprite bases and lists are globals, so
 * the fixture sets them before each test and resets the bases and lists after it.
 */
#include "world/terrain_edit/map_decorations.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/fog/fog_grids.h"
#include "world/map/tileset.h"
#include "world/services/draw_list.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/testing/empty_world.h"

namespace {

class MapDecorationsTest : public ::testing::Test {
 protected:
  MapDecorationsTest() {
    EmptyWorld(64, 64);
    DrawListReset();
    AnimCellsClear();
    // The bases lie far apart, so a record's sprite number tells which base it came from. Type 121
    // stands for a type without sprites.
    gResourceSpriteFirst = 500;
    gTileset.decorationSpriteFirst = 700;
    gUnitFirstSprite[120][0] = 900;
    gUnitFirstSprite[121][0] = -1;
  }
  ~MapDecorationsTest() override {
    gResourceSpriteFirst = -1;
    gTileset.decorationSpriteFirst = -1;
    gUnitFirstSprite[120][0] = -1;
    DrawListReset();
    AnimCellsClear();
  }
  static std::vector<DrawRecord> Records() { return {gDrawList, gDrawList + gDrawListCount}; }
  static uint32_t& Seen(int x, int y) { return gMapSeenObjects[MapCellIndex(x, y)]; }
};

TEST_F(MapDecorationsTest, ResourcesAndDecorationsAsLastSeenGetTheirKeysAndSprites) {
  // Kind 1 sits above bit 8 and the object number below it, so number 6 draws sprite 500 + 6.
  Seen(3, 2) = 1u << 8 | 6 | OBJECT_ANIMATION_TOGGLE;  // a resource, animating
  Seen(4, 2) = 1u << 8 | 7 | OBJECT_RIGHT_CELL;        // its right cell: skipped
  Seen(5, 4) = 3u << 8 | 9;                            // a decoration
  gMapObjects[MapCellIndex(6, 4)] = 3u << 8 | 2;       // live only: not shown in the game
  DrawMapDecorations(40, 30, 800, 600);
  const std::vector<DrawRecord> r = Records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, 2u);
  // Cell row 2 starts at pixel 64; a resource adds 16, half a cell, before the row is multiplied.
  // The decoration's key below has no such shift.
  EXPECT_EQ(r[0].key, (64u + 16u) * 8192u + 96u + 0x50000020u);
  EXPECT_EQ(r[0].sprite, 506);
  EXPECT_EQ(r[0].x, 96 - 40);
  EXPECT_EQ(r[0].y, 64 - 30);
  EXPECT_EQ(r[0].flags, 1u << 29);
  EXPECT_EQ(r[1].kind, 2u);
  EXPECT_EQ(r[1].key, 128u * 8192u + 160u + 0x50000000u);
  EXPECT_EQ(r[1].sprite, 709);
  EXPECT_EQ(r[1].flags, 0u);
  // The editor shows the live objects, copied into the remembered layer.
  DrawListReset();
  // The live layer holds only the decoration at (6, 4), so the copy also wipes the remembered
  // resource at (3, 2).
  DrawMapDecorations(40, 30, 800, 600, true);
  EXPECT_EQ(gDrawListCount, 1);
  EXPECT_EQ(Seen(6, 4), 3u << 8 | 2);
  EXPECT_EQ(Seen(3, 2), 0u);
}

TEST_F(MapDecorationsTest, RememberedBuildingsShowOnlyOnExploredCellsNotSeenNow) {
  struct Case {
    uint32_t fog, memory;
    bool drawn;
  };
  // Type 120 in the low byte and frame 5 at bit 18. The 3 at bit 8 must not affect the sprite, but
  // it does travel in the record's flags.
  const uint32_t memory = 120 | 3u << 8 | 5u << 18;
  const Case cases[] = {
      {FOG_EXPLORED, memory, true},
      {FOG_EXPLORED | FOG_VISIBLE, memory, false},
      {0, memory, false},
      {FOG_EXPLORED, 0, false},
      {FOG_EXPLORED, 170 | 5u << 18, false},  // no such type
      {FOG_EXPLORED, 121, false},             // a type without sprites
  };
  for (const Case& c : cases) {
    DrawListReset();
    gFogGrid1[MapCellIndex(10, 11)] = c.fog;
    gFogGrid2[MapCellIndex(10, 11)] = c.memory;
    DrawMapDecorations(0, 0, 640, 480);
    ASSERT_EQ(gDrawListCount, c.drawn ? 1 : 0) << c.fog << " " << c.memory;
    if (!c.drawn) continue;
    EXPECT_EQ(gDrawList[0].kind, 10u);
    // Cell (10, 11) starts at pixel (320, 352).
    EXPECT_EQ(gDrawList[0].key, 352u * 8192u + 320u + 0x50000000u);
    EXPECT_EQ(gDrawList[0].sprite, 905);
    EXPECT_EQ(gDrawList[0].flags, memory);
  }
}

TEST_F(MapDecorationsTest, TheViewsCellsRunToTheFarCornerAndStopAtTheGridsEdge) {
  // 800 / 32 is 25 and 600 / 32 rounds down to 18, so the cells one further right or down must
  // stay out.
  Seen(25, 18) = 3u << 8;  // the cell holding the far corner of an 800 x 600 view
  Seen(26, 18) = 3u << 8;
  Seen(25, 19) = 3u << 8;
  DrawMapDecorations(0, 0, 800, 600);
  EXPECT_EQ(gDrawListCount, 1);
  DrawListReset();
  Seen(255, 255) = 3u << 8;
  // The view starts at pixel 8060, in cell 251, and its far corner at 8860 would be cell 276
  // without the clamp to 255. The cells marked earlier lie outside it.
  DrawMapDecorations(255 * 32 - 100, 255 * 32 - 100, 800, 600);
  EXPECT_EQ(gDrawListCount, 1);
}

TEST_F(MapDecorationsTest, AnimatedCellsBlinkOnThreeOffFourOnFourOffFour) {
  const int cell = MapCellIndex(7, 8);
  gMapObjects[cell] = 1u << 8;
  AnimCellsAdd(7, 8);
  std::string trace;
  // Three on, four off, four on and four off take 15 ticks; the two extra ticks show that the
  // blinking has ended and the bit stays clear.
  for (int t = 0; t < 17; ++t) {
    AnimCellsTick();
    trace += (gMapObjects[cell] & OBJECT_ANIMATION_TOGGLE) ? '1' : '0';
  }
  EXPECT_EQ(trace, "11100001111000000");
  EXPECT_EQ(gMapObjects[cell], 1u << 8);
}

TEST_F(MapDecorationsTest, FourCellsAnimateAtOnceAndRightCellsStepLeft) {
  // The right cell of a pair hands its animation to the left one, so column 9 is stored as 8.
  gMapObjects[MapCellIndex(9, 9)] = 1u << 8 | OBJECT_RIGHT_CELL;
  AnimCellsAdd(9, 9);
  EXPECT_EQ(gAnimCells[0].x, 8);
  // With the cell above, these three fill all four slots.
  for (int i = 1; i < 4; ++i) AnimCellsAdd(i, 1);
  AnimCellsAdd(20, 20);  // a fifth: dropped
  for (const AnimCell& c : gAnimCells) EXPECT_NE(c.x, 20);
  AnimCellsClear();
  // Off the map, also after stepping left from column 0.
  gMapObjects[MapCellIndex(0, 5)] = OBJECT_RIGHT_CELL;
  // The map is 64 x 64, so 64 is the first column or row outside. (0, 5) is on the map but is a
  // right cell, and its step left gives -1.
  for (auto [x, y] : {std::pair{-1, 0}, {64, 0}, {0, 64}, {0, 5}}) AnimCellsAdd(x, y);
  // A timer still at 0 shows that no slot was taken.
  for (const AnimCell& c : gAnimCells) EXPECT_EQ(c.timer, 0);
  EXPECT_EQ(sizeof(AnimCell), 12u);
}

}  // namespace
