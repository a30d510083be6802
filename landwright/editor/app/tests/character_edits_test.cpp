/*
 * Checks the round trip behind the character dialog: MergeSelectedUnits reads the selection,
 * LimitCharacterFields brings values into range and ApplyCharacterFields writes them back. Values
 * and flags on which units differ must come through unchanged.
 */
#include "landwright/editor/app/character_edits.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/session/unit_names.h"
#include "landwright/editor/app/map_selection.h"
#include "world/state/map_header_block.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_pool.h"

namespace {

class CharacterEditsTest : public ::testing::Test {
 protected:
  CharacterEditsTest() { EmptyWorld(64, 64); }
  // Makes a live unit with the given HP, selected unless told otherwise.
  static uint32_t Unit(int32_t hp, int32_t maxHp, bool selected = true) {
    const uint32_t u = UnitAlloc();
    UnitAt(u).type = 3;
    UnitAt(u).hp = hp;
    UnitAt(u).maxHp = maxHp;
    if (selected) UnitAt(u).selection |= UNIT_EDITOR_SELECTED;
    return u;
  }
};

TEST_F(CharacterEditsTest, PercentagesMergeByValueAndEmptyFieldsKeepEachUnits) {
  struct Case {
    int32_t hp1, max1, hp2, max2;
    std::optional<int64_t> shown;
  };
  // 50/100 and 25/50 are both 50 percent, so they merge although the HP differ, while 50 and 30
  // percent show nothing. A maximum of 0 counts as 0 percent, and 300/100 is capped at 100.
  const Case cases[] = {{50, 100, 25, 50, 50}, {50, 100, 30, 100, std::nullopt}, {10, 0, 0, 7, 0}, {300, 100, 9, 9, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp2);
    EmptyWorld(64, 64);
    const uint32_t a = Unit(c.hp1, c.max1), b = Unit(c.hp2, c.max2);
    Unit(1, 1, false);  // not selected: not merged
    CharacterFields fields = MergeSelectedUnits();
    EXPECT_EQ(fields.units, 2);
    EXPECT_EQ(fields.values[kCharHpPercent], c.shown);
    LimitCharacterFields(fields);
    ApplyCharacterFields(fields);
    if (!c.shown) {
      EXPECT_EQ(UnitAt(a).hp, c.hp1);
      EXPECT_EQ(UnitAt(b).hp, c.hp2);
    }
  }
}

TEST_F(CharacterEditsTest, OkWritesLimitedFieldsAndKeepsMixedBits) {
  const uint32_t a = Unit(40, 80), b = Unit(10, 80);
  UnitAt(a).magics = 0b011;
  UnitAt(b).magics = 0b110;
  UnitAt(a).status = 1u << 22;
  CharacterFields fields = MergeSelectedUnits();
  EXPECT_EQ(fields.flags[0], kFlagMixed);
  EXPECT_EQ(fields.flags[1], kFlagSet);
  EXPECT_EQ(fields.flags[kCharRegenerate], kFlagMixed);
  EXPECT_EQ(fields.values[kCharLevel], 1);
  EXPECT_EQ(fields.values[kCharPlayer], 1);
  // The level is shown one higher than it is stored, so 1 is written as 0.
  fields.values[kCharLevel] = 1;
  fields.values[kCharHpMax] = 20000;  // above the range: 10,000
  fields.values[kCharHpPercent] = 150;  // 100
  fields.flags[1] = kFlagClear;
  fields.flags[5] = kFlagSet;
  LimitCharacterFields(fields);
  ApplyCharacterFields(fields);
  for (const uint32_t u : {a, b}) {
    EXPECT_EQ(UnitAt(u).level, 0);
    EXPECT_EQ(UnitAt(u).maxHp, 10000);
    // HP is worked out from the new maximum: 100 percent of 10,000, not of the old 80.
    EXPECT_EQ(UnitAt(u).hp, 10000);
  }
  // Bit 1 is cleared and bit 5 set in both units, while the mixed bits 0 and 2 stay: 0b011 becomes
  // 0b100001 and 0b110 becomes 0b100100.
  EXPECT_EQ(UnitAt(a).magics, 0b100001u);
  EXPECT_EQ(UnitAt(b).magics, 0b100100u);
  EXPECT_EQ(UnitAt(a).status, 1u << 22);
  EXPECT_EQ(UnitAt(b).status, 0u);
}

TEST_F(CharacterEditsTest, ClearingANameReleasesItOnlyForOneUnit) {
  for (const int units : {1, 2}) {
    SCOPED_TRACE(units);
    EmptyWorld(64, 64);
    const int32_t index = UnitNameAdd("Hero");
    uint32_t named[2];
    for (int i = 0; i < units; ++i) {
      named[i] = Unit(1, 1);
      UnitAt(named[i]).nameIndex = index;
    }
    CharacterFields fields = MergeSelectedUnits();
    EXPECT_EQ(fields.name, units == 1 ? "Hero" : "");
    fields.name.clear();
    ApplyCharacterFields(fields);
    // Index 0 means no name. With two units the merged name is empty anyway, so an empty name must
    // not clear theirs.
    for (int i = 0; i < units; ++i) EXPECT_EQ(UnitAt(named[i]).nameIndex, units == 1 ? 0 : index);
    EXPECT_EQ(UnitNameFind("Hero"), units == 1 ? 0 : index);
  }
}

}  // namespace
