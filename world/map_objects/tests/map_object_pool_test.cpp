/*
 * Checks the item pool's record layout, its two lists and the round trip of its stored bytes. Most
 * tests build a small valid pool, copy it out as a member and hand it to the load check, either
 * intact or with a single word or head spoiled. The pool, the heads and the item table are
 * globals, so the fixture rebuilds them for each test.
 */
#include "world/map_objects/map_object_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "world/items/item_table.h"
#include "world/testing/empty_world.h"

namespace {

class MapObjectPoolTest : public ::testing::Test {
 protected:
  MapObjectPoolTest() {
    EmptyWorld(64, 64);
    ItemTableReset();
    // Item numbers 0 to 19 pass the load check, which makes 20 the first one refused.
    gItemCount = 20;
    MapObjectPoolFresh();
  }
  ~MapObjectPoolTest() override { ItemTableReset(); }

  static std::vector<uint8_t> Member() {
    std::vector<uint8_t> bytes(MAP_OBJECT_POOL_BYTES);
    MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES>(bytes.data(), MAP_OBJECT_POOL_BYTES));
    return bytes;
  }
  // Uses the live heads, so it suits a member copied from the pool as it stands now.
  static bool Check(const std::vector<uint8_t>& bytes) {
    return MapObjectPoolCheck(bytes, gMapHeaderBlock.mapObjectActive, gMapHeaderBlock.mapObjectFree);
  }
  static void Put(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
};

TEST_F(MapObjectPoolTest, TheMemberAndHeadsSitWhereMapFilesKeepThem) {
  EXPECT_EQ(sizeof(MapObject), 60u);
  EXPECT_EQ(sizeof gMapObjectPool, 30720u);
  EXPECT_EQ(offsetof(MapHeaderBlock, mapObjectActive), 0x1448u);
  EXPECT_EQ(offsetof(MapHeaderBlock, mapObjectFree), 0x144Cu);
  EXPECT_EQ(gMapHeaderBlock.mapObjectFree, 60u);
  EXPECT_EQ(gMapHeaderBlock.mapObjectActive, 0u);
}

TEST_F(MapObjectPoolTest, AllocAndFreeMoveHeadsAndClearBrokenLinks) {
  const uint32_t a = MapObjectAlloc(), b = MapObjectAlloc();
  EXPECT_EQ(a, 60u);
  EXPECT_EQ(b, 120u);
  EXPECT_EQ(gMapHeaderBlock.mapObjectActive, b);
  EXPECT_EQ(MapObjectAt(b).next, a);
  EXPECT_EQ(MapObjectAt(a).prev, b);
  MapObjectFree(b);
  EXPECT_EQ(gMapHeaderBlock.mapObjectActive, a);
  EXPECT_EQ(MapObjectAt(a).prev, 0u);
  EXPECT_EQ(gMapHeaderBlock.mapObjectFree, b);
  // Freeing what is not active (twice, a free slot, an odd offset) changes nothing.
  const std::vector<uint8_t> before = Member();
  // In order: a record already freed, the "none" offset, one that is not a multiple of 60, slot 3
  // while still free, and the first offset past the pool.
  for (uint32_t bad : {b, 0u, 61u, 180u, 60u * 512u}) MapObjectFree(bad);
  EXPECT_EQ(Member(), before);
  EXPECT_TRUE(Check(before));
}

TEST_F(MapObjectPoolTest, AFullPoolRefusesAllocation) {
  // Slot 0 is not handed out, so 511 allocations succeed and the next one fails.
  for (uint32_t i = 1; i < MAP_OBJECT_SLOTS; ++i) ASSERT_NE(MapObjectAlloc(), 0u);
  EXPECT_EQ(MapObjectAlloc(), 0u);
  EXPECT_TRUE(Check(Member()));
}

TEST_F(MapObjectPoolTest, TheLoadCheckRefusesSpoiledLinksItemsAndPositions) {
  const uint32_t a = MapObjectAlloc();
  MapObjectAt(a).item = 5;
  MapObjectAt(a).x = 640;
  const std::vector<uint8_t> good = Member();
  ASSERT_TRUE(Check(good));
  // The member is one byte short. The free head is 120 because the record at 60 is the one in use.
  EXPECT_FALSE(MapObjectPoolCheck(std::span(good).first(good.size() - 1), a, 120));

  struct Case {
    const char* what;
    uint32_t at, value, active, free;
  };
  // An offset of 0 leaves the bytes alone, so those cases spoil only a head. The cycle sends slot
  // 4's next link back to slot 2, and the bad back link has slot 3 name slot 1 instead of slot 2.
  // 8192 is the first pixel past the grid, and 0xFFFFFFE0 reads as -32.
  const Case cases[] = {
      {"a head not on a slot", 0, 0, a + 1, 120},
      {"a head naming slot 0", 0, 0, a, 0},  // the free list missing: slots on no list
      {"a head past the pool", 0, 0, 60 * 512, 120},
      {"both lists sharing a slot", 0, 0, a, a},
      {"a cycle", 120 * 2 + 56, 120, a, 120},
      {"a bad back link", 180 + 52, 60, a, 120},
      {"an item past the table", a, 20, a, 120},
      {"a negative item", a, 0xFFFFFFFF, a, 120},
      {"x off the grid", a + 36, 8192, a, 120},
      {"y below 0", a + 40, 0xFFFFFFE0, a, 120},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (c.at != 0) Put(bytes, c.at, c.value);
    EXPECT_FALSE(MapObjectPoolCheck(bytes, c.active, c.free)) << c.what;
  }
  // Free records' contents are not looked at.
  std::vector<uint8_t> bytes = good;
  // Offset 300 is the item number of slot 5, which is on the free list.
  Put(bytes, 300, 999);
  EXPECT_TRUE(MapObjectPoolCheck(bytes, a, 120));
}

TEST_F(MapObjectPoolTest, ACheckedMemberCommitsAndWritesBackByteForByte) {
  const uint32_t a = MapObjectAlloc();
  MapObjectAt(a).item = 3;
  MapObjectAt(a).amount = 70;
  const std::vector<uint8_t> saved = Member();
  const uint32_t active = gMapHeaderBlock.mapObjectActive, free = gMapHeaderBlock.mapObjectFree;
  // Wipes the records and both heads. The heads are not put back afterwards, since the comparison
  // covers only the pool's bytes.
  MapObjectPoolFresh();
  ASSERT_TRUE(MapObjectPoolCheck(saved, active, free));
  MapObjectPoolCommit(std::span<const uint8_t, MAP_OBJECT_POOL_BYTES>(saved.data(), MAP_OBJECT_POOL_BYTES));
  EXPECT_EQ(Member(), saved);
  EXPECT_EQ(MapObjectAt(a).amount, 70);
}

}  // namespace
