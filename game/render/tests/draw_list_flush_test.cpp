#include "game/render/draw_list_flush.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/render/map_object_draw.h"
#include "game/render/render_calls.h"
#include "game/render/tests/render_fixture.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/testing/fog_option.h"

namespace {

using blit_test::TestSprite;

std::vector<std::string>* gFlushLog = nullptr;
std::map<uint32_t, MapObjectView>* gPool = nullptr;

void Note(const char* what, const DrawRecord& r) { gFlushLog->push_back(what + std::to_string(r.object)); }

class DrawListFlushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.Open(64, 32, false);
    DrawListReset();
    RenderFrameCallsReset();
    MapViewReset();
    FogGridsClear();
    MapHeaderBlockReset();
    ItemTableReset();
    SystemSpriteBasesReset();
    SetFogOption(0);
    gFlushLog = &log_;
    gPool = &pool_;
    gRenderFrameCalls.drawEffect = [](const DrawRecord& r) { Note("effect", r); };
    gRenderFrameCalls.drawUnitRecord = [](const DrawRecord& r) { Note("unit", r); };
    gRenderFrameCalls.drawRememberedBuilding = [](const DrawRecord& r) { Note("remembered", r); };
    gRenderFrameCalls.mapObject = [](uint32_t object, MapObjectView& out) {
      gFlushLog->push_back("object" + std::to_string(object));
      const auto it = gPool->find(object);
      if (it == gPool->end()) return false;
      out = it->second;
      return true;
    };
  }
  void TearDown() override {
    display_.Close();
    DrawListReset();
    RenderFrameCallsReset();
    MapViewReset();
    FogGridsClear();
    MapHeaderBlockReset();
    ItemTableReset();
    SystemSpriteBasesReset();
    SetFogOption(0);
    gFlushLog = nullptr;
    gPool = nullptr;
  }

  render_test::RenderDisplay display_;
  std::vector<std::string> log_;
  std::map<uint32_t, MapObjectView> pool_;
};

TEST_F(DrawListFlushTest, EveryKindGoesToItsRoutineInKeyOrder) {
  // Kinds 0-16 with keys falling as the kind rises; objects name the kind.
  for (uint32_t kind = 0; kind <= 16; ++kind)
    if (kind != 2 && kind != 4) DrawListAdd(kind, kind, 1000 - kind, -1, 0, 0, 0);
  DrawListFlush();
  EXPECT_EQ(log_, (std::vector<std::string>{"remembered10", "effect9", "unit8", "effect7", "unit6", "unit5", "unit3",
                                            "effect1"}));
}

TEST_F(DrawListFlushTest, LayersDecideBeforePositionComparedUnsigned) {
  // An air unit at the top of the map over a ground unit at its bottom; a
  // 0x90000000 layer after a 0x50000000 one; dying units under the living.
  DrawListAdd(8, 1, 0 * 8192 + 10 + 0x80000000u, -1, 0, 0, 0);
  DrawListAdd(5, 2, 4000 * 8192 + 10 + 0x50000000u, -1, 0, 0, 0);
  DrawListAdd(9, 3, 0 * 8192 + 0 + 0x90000000u, -1, 0, 0, 0);
  DrawListAdd(3, 4, 4000 * 8192 + 10 + 0x30000000u, -1, 0, 0, 0);
  DrawListFlush();
  EXPECT_EQ(log_, (std::vector<std::string>{"unit4", "unit2", "unit1", "effect3"}));
}

TEST_F(DrawListFlushTest, The3001stRecordIsNotDrawnAndTheNextFrameStartsEmpty) {
  for (uint32_t i = 0; i < 3001; ++i) DrawListAdd(5, i, i, -1, 0, 0, 0);
  EXPECT_EQ(gDrawListCount, 3000);
  DrawListFlush();
  ASSERT_EQ(log_.size(), 3000u);
  EXPECT_EQ(log_.back(), "unit2999");
  log_.clear();
  DrawListReset();
  DrawListFlush();
  EXPECT_TRUE(log_.empty());
}

TEST_F(DrawListFlushTest, EqualKeysDrawInTheWorldSortsOrder) {
  // Three overlapping decorations of one key, added A, B, C. The sort's
  // middle pivot swaps the ends and then the middle with itself, so the
  // order is C, B, A: A ends on top.
  const int32_t a = display_.Load(TestSprite(2, 2, {10, 10, 10, 10}));
  const int32_t b = display_.Load(TestSprite(2, 2, {20, 20, 20, 20}));
  const int32_t c = display_.Load(TestSprite(2, 2, {30, 30, 30, 30}));
  for (int32_t sprite : {a, b, c}) DrawListAdd(2, 0, 77, sprite, 5, 5, 0);
  DrawListFlush();
  EXPECT_EQ(display_.At(5, 5), gPaletteStore.colourTables[1][10]);
  // Four of one key, added 0..3: the ends swap, then the middle pair
  // (3, 2, 1, 0); each half is sorted again and swaps its pair: 2, 3, 0, 1.
  // The second added (a) ends on top.
  DrawListReset();
  const int32_t d = display_.Load(TestSprite(2, 2, {40, 40, 40, 40}));
  for (int32_t sprite : {d, a, b, c}) DrawListAdd(2, 0, 77, sprite, 20, 5, 0);
  DrawListFlush();
  EXPECT_EQ(display_.At(20, 5), gPaletteStore.colourTables[1][10]);
}

TEST_F(DrawListFlushTest, DecorationsDrawShadowedOrBlueForcedByFlagBitZero) {
  const int32_t tree = display_.Load(TestSprite(2, 1, {12, 1}));
  display_.Fill(0x8410);
  DrawListAdd(2, 0, 1, tree, 3, 3, 0);
  DrawListAdd(2, 0, 2, tree, 9, 3, 1);
  DrawListFlush();
  const uint16_t colour = gPaletteStore.colourTables[1][12];
  EXPECT_EQ(display_.At(3, 3), colour);
  EXPECT_EQ(display_.At(4, 3), 0x4208);  // shadow halves
  EXPECT_EQ(display_.At(9, 3), colour | 0x001F);
  EXPECT_EQ(display_.At(10, 3), 0x4208);
}

TEST_F(DrawListFlushTest, ItemsOnTheMapAreCulledFoggedAndKeyedOnTheRowBelow) {
  gViewX = 320;
  gViewY = 192;
  ViewCullRectBuild(64, 32);
  auto explore = [](int x, int y, bool visible) {
    gFogGrid1[MapCellIndex(x >> 5, y >> 5)] |= FOG_EXPLORED | (visible ? FOG_VISIBLE : 0);
  };
  // A chain of five objects: seen, explored only, unexplored, out of the
  // cull rectangle, and on the rectangle's last row and column.
  pool_[60] = {1, 320, 224, 120};
  pool_[120] = {1, 352, 224, 180};
  pool_[180] = {1, 384, 224, 240};
  pool_[240] = {1, 320 - 129, 224, 300};
  pool_[300] = {1, 320 + 64 + 127, 192 + 32 + 127, 0};
  explore(320, 224, true);
  explore(352, 224, false);
  explore(320 - 129, 224, true);
  explore(320 + 64 + 127, 192 + 32 + 127, true);
  gMapHeaderBlock.mapObjectActive = 60;

  DrawMapObjects();
  ASSERT_EQ(gDrawListCount, 3);  // fog option off: the explored item too
  const DrawRecord& r = gDrawList[0];
  EXPECT_EQ(r.kind, 4u);
  EXPECT_EQ(r.object, 60u);
  EXPECT_EQ(r.key, 225u * 8192 + 320 + 0x40000000u);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 33);
  EXPECT_EQ(gDrawList[1].object, 120u);
  EXPECT_EQ(gDrawList[2].object, 300u);

  DrawListReset();
  SetFogOption(1);
  DrawMapObjects();
  ASSERT_EQ(gDrawListCount, 2);
  EXPECT_EQ(gDrawList[0].object, 60u);
  EXPECT_EQ(gDrawList[1].object, 300u);
}

TEST_F(DrawListFlushTest, AnItemIsDrawnFromItsMapSprite) {
  for (int i = 0; i < 3; ++i) display_.Load(TestSprite(1, 1, {static_cast<uint8_t>(50 + i)}));
  gSystemSpriteBases.items = 0;
  gItemCount = 3;
  gItemTable[1].icon = 2;
  gItemTable[2].icon = 120;  // past the group: nothing
  pool_[60] = {1, 0, 0, 0};
  pool_[120] = {2, 0, 0, 0};
  display_.Fill(0);
  DrawListAdd(4, 60, 1, -1, 7, 8, 0);
  DrawListAdd(4, 120, 2, -1, 9, 8, 0);
  DrawListAdd(4, 999, 3, -1, 11, 8, 0);  // no such object
  DrawListFlush();
  EXPECT_EQ(display_.At(7, 8), gPaletteStore.colourTables[1][52]);
  EXPECT_EQ(display_.At(9, 8), 0);
  EXPECT_EQ(display_.At(11, 8), 0);
}

TEST_F(DrawListFlushTest, ACyclicObjectListEndsAfterThePoolsSize) {
  pool_[60] = {1, 0, 0, 60};
  gFogGrid1[0] = FOG_EXPLORED | FOG_VISIBLE;
  ViewCullRectBuild(64, 32);
  gMapHeaderBlock.mapObjectActive = 60;
  DrawMapObjects();
  EXPECT_EQ(gDrawListCount, 512);
}

}  // namespace
