/*
 * Checks how names are stored, shared, found and freed in the map header's name table. Names go in
 * through UnitNameAdd, are looked up by UnitNameFind and leave through UnitNameRelease, which
 * refuses while a live or dying unit carries the index. The tests expect exact indexes, so they
 * rely on starting with an empty table and a fresh unit pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/session/unit_names.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

class UnitNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockNewMap(gMapHeaderBlock);
    UnitPoolFresh();
  }
};

TEST_F(UnitNamesTest, SameTextSameEntryAndTextsEqualInNineteenBytesShareOne) {
  const int32_t a = UnitNameAdd("Rook");
  EXPECT_EQ(a, 1);  // entry 0 is never handed out
  EXPECT_EQ(UnitNameAdd("Rook"), a);
  EXPECT_EQ(UnitNameFind("Rook"), a);
  EXPECT_EQ(UnitNameAdd("Bishop"), 2);
  EXPECT_EQ(UnitNameFind("Knight"), 0);

  const std::string nineteen(19, 'x');
  // Both 22-byte texts are cut to the same 19 bytes before they are compared, so the second add
  // finds the first entry instead of taking a new one.
  const int32_t b = UnitNameAdd(nineteen + "AAA");
  EXPECT_EQ(UnitNameAdd(nineteen + "BBB"), b);
  EXPECT_EQ(UnitNameFind(nineteen), b);
  EXPECT_EQ(std::string(gMapHeaderBlock.unitNames[b]), nineteen);

  // A double-byte character that would end past byte 19 stays out whole.
  const std::string cut = std::string(18, 'y') + "\xB0\xA1";
  const int32_t c = UnitNameAdd(cut);
  EXPECT_EQ(std::string(gMapHeaderBlock.unitNames[c]), std::string(18, 'y'));
  EXPECT_EQ(UnitNameFind(std::string(18, 'y')), c);

  EXPECT_EQ(UnitNameAdd(""), 0);
  EXPECT_EQ(UnitNameFind(""), 0);
}

TEST_F(UnitNamesTest, TheTwoHundredFiftySixthDistinctNameFails) {
  for (int i = 1; i <= 255; ++i) ASSERT_EQ(UnitNameAdd("name " + std::to_string(i)), i);
  EXPECT_EQ(UnitNameAdd("one too many"), 0);
  EXPECT_EQ(UnitNameAdd("name 17"), 17);  // a name already there still answers
  // No unit carries entry 40, so it can be freed; it is then the only gap, and the next add must
  // land there.
  ASSERT_TRUE(UnitNameRelease(40));
  EXPECT_EQ(UnitNameAdd("one too many"), 40);
}

TEST_F(UnitNamesTest, EntriesOfLiveAndDyingUnitsStay) {
  const int32_t live = UnitNameAdd("Live one");
  const int32_t dying = UnitNameAdd("Dying one");
  const int32_t unused = UnitNameAdd("Unused");
  const uint32_t a = UnitAlloc();
  const uint32_t b = UnitAlloc();
  UnitAt(a).nameIndex = live;
  UnitAt(b).nameIndex = dying;
  UnitToDying(b);
  EXPECT_FALSE(UnitNameRelease(live));
  EXPECT_FALSE(UnitNameRelease(dying));
  EXPECT_EQ(UnitNameFind("Dying one"), dying);
  EXPECT_TRUE(UnitNameRelease(unused));
  EXPECT_EQ(UnitNameFind("Unused"), 0);
  // Once the unit is freed its name can go.
  UnitFreeDying(b);
  EXPECT_TRUE(UnitNameRelease(dying));
  EXPECT_FALSE(UnitNameRelease(0));
  EXPECT_FALSE(UnitNameRelease(256));
}

TEST_F(UnitNamesTest, EntriesAreReadWithinTheirTwentyBytes) {
  // A loaded entry that fills its 20 bytes without a terminator.
  std::memset(gMapHeaderBlock.unitNames[3], 'z', UNIT_NAME_SIZE);
  std::memset(gMapHeaderBlock.unitNames[4], 0, UNIT_NAME_SIZE);
  // Entry 3 reads as 20 letters and the cut text has 19, so they do not match; the add below then
  // takes entry 1, the first free one.
  EXPECT_EQ(UnitNameFind(std::string(20, 'z')), 0);  // texts are cut to 19 bytes first
  EXPECT_EQ(UnitNameAdd(std::string(19, 'z')), 1);
}

}  // namespace
