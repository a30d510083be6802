/*
 * Checks the editing of berry bushes and items placed in an empty 32 x 32 world. A bush spans two
 * cells, but its amount and stage live in the left one, so an edit first goes through
 * BerryLeftCell. An item's amount lies in its pool object and decides its item number.
 */
#include "landwright/editor/app/placement_edits.h"

#include <gtest/gtest.h>

#include "landwright/editor/app/map_placing.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/testing/empty_world.h"

namespace {

constexpr uint32_t kBush = 1u << 8;  // object kind 1: a berry bush

uint32_t& BushCell(int x, int y) { return gMapObjects[MapCellIndex(x, y)]; }

// A bush of picture `picture` at (x, y) and (x + 1, y) holding `amount`.
void PutBerryBush(int x, int y, uint32_t amount, uint32_t picture = 0x40) {
  BushCell(x, y) = picture | kBush | amount << 12;
  BushCell(x + 1, y) = picture | kBush | OBJECT_BERRY_RIGHT;
}

class PlacementEditsTest : public ::testing::Test {
 protected:
  PlacementEditsTest() { EmptyWorld(32, 32); }
};

TEST_F(PlacementEditsTest, OneBushIsEditedThroughEitherCell) {
  PutBerryBush(4, 5, 1500);
  EXPECT_EQ(BerryLeftCell(5, 5), 4);  // the right-hand cell edits the left
  EXPECT_EQ(BerryLeftCell(4, 5), 4);
  EXPECT_EQ(BerryAmountAt(4, 5), 1500);
  // Amounts are limited to 1 to 60000, and the stage in the low two bits falls as the amount
  // rises: 499 gives 3, 500 gives 2, 1499 gives 1 and 1500 gives 0.
  const struct {
    int64_t typed;
    int32_t amount;
    uint32_t stage;
  } cases[] = {{1499, 1499, 1}, {500, 500, 2}, {499, 499, 3}, {1500, 1500, 0}, {0, 1, 3}, {-5, 1, 3}, {70000, 60000, 0}};
  for (const auto& c : cases) {
    BerrySetAmount(BerryLeftCell(5, 5), 5, BerryAmountLimited(c.typed));
    EXPECT_EQ(BerryAmountAt(4, 5), c.amount) << c.typed;
    EXPECT_EQ(BushCell(4, 5) & 3, c.stage) << c.typed;
    // The picture and kind stay; the right-hand cell is not touched.
    EXPECT_EQ(BushCell(4, 5) & 0xFFC, 0x40u | kBush) << c.typed;
    EXPECT_EQ(BushCell(5, 5), 0x40u | kBush | OBJECT_BERRY_RIGHT) << c.typed;
  }
}

TEST_F(PlacementEditsTest, ApplyToAllSetsEveryBushAndNothingElse) {
  PutBerryBush(1, 1, 100);
  PutBerryBush(10, 20, 59000, 0x44);
  // From bit 8 up this cell holds 2 where a bush holds 1. Its low two bits are 1, so the stage 2
  // that belongs to 999 berries would show if it were written here.
  BushCell(7, 7) = 0x205;  // a doodad
  BerrySetAllAmounts(999);
  for (const auto& at : {std::pair{1, 1}, std::pair{10, 20}}) {
    EXPECT_EQ(BerryAmountAt(at.first, at.second), 999);
    EXPECT_EQ(BushCell(at.first, at.second) & 3, 2u);
    EXPECT_EQ(BushCell(at.first + 1, at.second) & (OBJECT_AMOUNT_MASK | 3), 0u);
  }
  EXPECT_EQ(BushCell(7, 7), 0x205u);
}

TEST_F(PlacementEditsTest, AnItemsAmountChoosesItsNumber) {
  const uint32_t object = MapObjectAlloc();
  ASSERT_NE(object, 0u);
  MapObjectAt(object).amount = 0;
  EXPECT_EQ(ItemAmountOf(object), 1);
  // The stored amount is limited to 1 to 100000, and the item number steps up at 500, 1000 and
  // 2500; each step is tried from both sides.
  const struct {
    int64_t amount;
    int32_t stored, item;
  } cases[] = {{499, 499, 1}, {500, 500, 2}, {999, 999, 2}, {1000, 1000, 3}, {2499, 2499, 3},
               {2500, 2500, 4}, {0, 1, 1},     {200000, 100000, 4}};
  for (const auto& c : cases) {
    ItemSetAmount(object, c.amount);
    EXPECT_EQ(MapObjectAt(object).amount, c.stored) << c.amount;
    EXPECT_EQ(MapObjectAt(object).item, c.item) << c.amount;
  }
}

}  // namespace
