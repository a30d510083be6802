/*
 * Checks that records move between the live, free and dying lists without breaking a link, and
 * that validation refuses a spoiled pool. Each test starts from a fresh pool, makes moves through
 * the pool functions and then walks the lists or runs the link check on the whole pool. Units are
 * byte offsets of 464 per slot, and 0 means none, so slot 0 is never handed out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

class UnitPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
  }

  static std::vector<uint32_t> Walk(uint32_t head) {
    std::vector<uint32_t> units;
    // The size limit ends the walk even when the links form a cycle.
    for (uint32_t u = head; u != 0 && units.size() <= UNIT_POOL_SLOTS; u = UnitAt(u).next) units.push_back(u);
    return units;
  }

  static PoolLinkFault Links() {
    const uint32_t heads[] = {gMapHeaderBlock.unitLive, gMapHeaderBlock.unitFree, gMapHeaderBlock.unitDying};
    return PoolLinksCheck({reinterpret_cast<const uint8_t*>(gUnitPool), sizeof gUnitPool}, UNIT_POOL_LAYOUT, heads);
  }
};

TEST_F(UnitPoolTest, AFreshPoolHandsOutEverySlotInOrderThenFails) {
  // Starts at 1 because slot 0 stands for no unit; that leaves 2047 of the 2048 slots, and the
  // next call returns 0.
  for (uint32_t slot = 1; slot < UNIT_POOL_SLOTS; ++slot) ASSERT_EQ(UnitAlloc(), slot * 464);
  EXPECT_EQ(UnitAlloc(), 0u);
  EXPECT_EQ(gMapHeaderBlock.unitFree, 0u);
  EXPECT_EQ(Walk(gMapHeaderBlock.unitLive).size(), 2047u);
  EXPECT_TRUE(UnitPoolValidate());
}

TEST_F(UnitPoolTest, AFreedRecordComesBackFirstWithItsOldFields) {
  const uint32_t a = UnitAlloc();
  UnitAt(a).hp = 77;
  UnitAt(a).type = 12;
  UnitFreeLive(a);
  // The free list gives back the record freed last, and the moves rewrite just its links, so hp
  // and type survive.
  EXPECT_EQ(UnitAlloc(), a);
  EXPECT_EQ(UnitAt(a).hp, 77);
  EXPECT_EQ(UnitAt(a).type, 12u);
}

TEST_F(UnitPoolTest, TheNewestUnitIsWalkedFirstAndUnlinkingKeepsTheLinksWhole) {
  const uint32_t a = UnitAlloc(), b = UnitAlloc(), c = UnitAlloc();
  EXPECT_EQ(Walk(gMapHeaderBlock.unitLive), (std::vector<uint32_t>{c, b, a}));

  // The live order is c, b, a, so freeing b returns a, with which a walk over the list can go on.
  EXPECT_EQ(UnitFreeLive(b), a);  // the former next
  UnitToDying(c);
  EXPECT_EQ(Walk(gMapHeaderBlock.unitLive), (std::vector<uint32_t>{a}));
  EXPECT_EQ(Walk(gMapHeaderBlock.unitDying), (std::vector<uint32_t>{c}));
  EXPECT_EQ(gMapHeaderBlock.unitFree, b);
  EXPECT_EQ(Links(), PoolLinkFault::None);

  UnitReviveDying(c);
  EXPECT_EQ(gMapHeaderBlock.unitDying, 0u);  // the only member unlinked
  EXPECT_EQ(Walk(gMapHeaderBlock.unitLive), (std::vector<uint32_t>{c, a}));
  UnitToDying(a);
  UnitFreeDying(a);
  EXPECT_EQ(Walk(gMapHeaderBlock.unitFree).front(), a);
  EXPECT_EQ(Links(), PoolLinkFault::None);
  EXPECT_TRUE(UnitPoolValidate());
}

TEST_F(UnitPoolTest, APoolWithBrokenLinksOrBadFieldsIsRefused) {
  struct Case {
    const char* what;
    std::function<void(uint32_t a, uint32_t b, uint32_t c)> spoil;
    PoolLinkFault links;
  };
  // Each entry pairs one edit with the link fault it should raise. The last three leave the links
  // whole, hence None, and must be refused by the field check alone.
  const Case cases[] = {
      {"a head not on a record boundary", [](auto, auto, auto) { gMapHeaderBlock.unitDying = 465; },
       PoolLinkFault::Misaligned},
      {"a link past the pool", [](auto a, auto, auto) { UnitAt(a).next = 2048 * 464; }, PoolLinkFault::OutOfRange},
      {"a cycle", [](auto, auto, auto c) { UnitAt(c).next = c; }, PoolLinkFault::Repeated},
      {"a slot on two lists", [](auto, auto b, auto) { gMapHeaderBlock.unitDying = b; }, PoolLinkFault::Repeated},
      {"a slot on no list", [](auto, auto b, auto) { UnitAt(b).next = 0; }, PoolLinkFault::Missing},
      {"a wrong back link", [](auto a, auto, auto c) { UnitAt(a).prev = c; }, PoolLinkFault::BadBackLink},
      {"a head with a back link", [](auto, auto, auto c) { UnitAt(c).prev = 464 * 9; }, PoolLinkFault::BadBackLink},
      {"a type past the tables", [](auto a, auto, auto) { UnitAt(a).type = 170; }, PoolLinkFault::None},
      {"an owner past the tables", [](auto, auto b, auto) { UnitAt(b).owner = 20; }, PoolLinkFault::None},
      {"a state past the tables", [](auto a, auto, auto) { UnitAt(a).state = 138; }, PoolLinkFault::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The third unit is called u because c is the case here; it is passed as the edit's c.
    const uint32_t a = UnitAlloc(), b = UnitAlloc(), u = UnitAlloc();  // live: u, b, a
    // The highest values still accepted, so the cases with 170, 20 and 138 are each one too far.
    // Bit 30 of the state is not part of its code and must not count.
    UnitAt(a).type = 169;
    UnitAt(b).owner = 19;
    UnitAt(u).state = 0x40000000 | 137;
    // Shows that the pool was acceptable before the edit, so the refusal below is due to the edit.
    ASSERT_TRUE(UnitPoolValidate());
    c.spoil(a, b, u);
    EXPECT_EQ(Links(), c.links);
    EXPECT_FALSE(UnitPoolValidate());
  }
}

TEST_F(UnitPoolTest, FreeRecordsAreNotLookedAtButDyingOnesAre) {
  const uint32_t a = UnitAlloc(), b = UnitAlloc();
  UnitAt(a).type = 255;
  UnitAt(a).state = 0xFFFFFF;
  // The bad type and state stay in the record, but on the free list they no longer matter.
  UnitFreeLive(a);
  EXPECT_TRUE(UnitPoolValidate());
  UnitAt(b).owner = 200;
  UnitToDying(b);
  EXPECT_FALSE(UnitPoolValidate());
}

}  // namespace
