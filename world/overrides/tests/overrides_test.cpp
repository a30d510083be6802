/*
 * Checks the override tables from capture through apply, restore and archive round trip, and the
 * forces' masks. The fixture plants a few recognisable values in the master tables and then
 * allocates, so those values become the defaults that the tests compare with. Tests on map files
 * first fill members 0 to 19, because the code under test finds its members by index from 20 on.
 */
#include "world/overrides/overrides.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/state/player_setup_block.h"
#include "world/types/tests/types_fixture.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr char kMap[] = "scenario.map";

class OverridesTest : public types_test::TypesTest {
 protected:
  // The master values must be set before OverridesAlloc, which captures them. The check there is
  // an EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor.
  OverridesTest() {
    MapHeaderBlockReset();
    PlayerSlotsReset();
    UpgradeTableReset();
    std::memset(gUnitAvailabilityTable, 0, sizeof gUnitAvailabilityTable);
    gUnitTypes[5].hp = 120;
    gUnitTypes[5].rangeMax = 7;
    std::strcpy(gUnitTypes[5].name, "Raider");
    gUpgradeTable[2].maxLevel = 5;
    gUpgradeTable[2].unitCount = 1;
    gUpgradeTable[2].unitTypes[0] = 5;
    gUpgradeTable[2].formulas[UPGRADE_FORMULA_BONUS0 + 2] = {0, 1, 5, 0, {}};
    gWeaponTable[3].advantageDamage[7] = 90;
    gMagicTable[4].mpCost = 25;
    EXPECT_TRUE(OverridesAlloc(OverrideCounts{}));
  }
  // The tables are globals, so they are emptied here to keep one test's overrides out of the next.
  ~OverridesTest() override {
    OverridesFree();
    UpgradeTableReset();
    MapHeaderBlockReset();
  }
  // A map whose members 0 .. 19 are placeholders.
  void MapWithPlaceholders() { AddMembers(kMap, std::vector<std::string>(20, "x")); }
};

TEST_F(OverridesTest, DefaultsComeFromTheMasterTables) {
  const auto& d = gOverrides;
  EXPECT_EQ(d.forces.defaults[0].members, 255u);
  EXPECT_EQ(d.forces.defaults[3].members, 0u);
  EXPECT_EQ(d.forces.defaults[3].sharedVision, 1);
  EXPECT_EQ(d.units.defaults[5].hp, 120);
  // levelCaps[0] is paired with rangeMax, so the 7 set in the fixture shows up here.
  EXPECT_EQ(d.units.defaults[5].levelCaps[0], 7);
  EXPECT_STREQ(d.units.defaults[5].name, "Raider");
  EXPECT_EQ(d.units.defaults[5].buildable[7], 1);
  EXPECT_EQ(d.units.defaults[5].enabled, 0u);
  // Level 0 is captured as start level 1.
  EXPECT_EQ(d.upgrades.defaults[2].startLevel[0], 1);
  EXPECT_EQ(d.weapons.defaults[3].advantageDamage[7], 90);
  EXPECT_EQ(d.magic.defaults[4].mpCost, 25);
  EXPECT_EQ(d.units.working[5].hp, 120);
  // 171 is one more than the number of unit types. This check stands last because the refusal
  // frees the tables that `d` refers to.
  EXPECT_FALSE(OverridesAlloc(OverrideCounts{4, 171, 64, 61, 46}));
}

TEST_F(OverridesTest, AZeroFlagChangesNothingNotEvenAvailability) {
  auto& o = gOverrides.units.working[5];
  o.hp = 999;
  o.buildable[2] = 0;
  ApplyOverrides();
  EXPECT_EQ(gUnitTypes[5].hp, 120u);
  // The fixture zeroed this table and a written default would put 1 there for other players, so
  // player 3's 1 below shows that the flagged record got through, while player 2's 0 comes from
  // buildable[2].
  EXPECT_EQ(gUnitAvailabilityTable[2][5], 0);
  o.enabled = 1;
  o.levelSteps[5] = 9;
  ApplyOverrides();
  EXPECT_EQ(gUnitTypes[5].hp, 999u);
  EXPECT_EQ(gUnitTypes[5].poisonStep, 9);
  EXPECT_EQ(gUnitAvailabilityTable[2][5], 0);
  EXPECT_EQ(gUnitAvailabilityTable[3][5], 1);
}

// Start level 1 researches nothing and 3 researches two levels, whose bonuses for type 5 add up to
// 15. The 1000 stops at the fixture's maximum of 5.
TEST_F(OverridesTest, StartLevelsResearchTheLevelsBelowThem) {
  auto& o = gOverrides.upgrades.working[2];
  o.enabled = 1;
  o.startLevel[0] = 1;
  o.startLevel[1] = 3;
  o.startLevel[2] = 1000;  // no further than the maximum level
  ApplyOverrides();
  EXPECT_EQ(UpgradeLevel(0, 2), 0);
  EXPECT_EQ(UpgradeLevel(1, 2), 2);
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[2][1][5], 15);
  EXPECT_EQ(UpgradeLevel(2, 2), 5);
  // The second apply starts from the levels already reached. Player 3's target is min(99999,
  // 100000, 255) = 255.
  o.record.maxLevel = 100000;  // and never past 255
  o.startLevel[3] = 100000;
  ApplyOverrides();
  EXPECT_EQ(UpgradeLevel(3, 2), 255);
}

TEST_F(OverridesTest, RestoreAfterApplyGivesBackTheMasterRecords) {
  // These copies are taken before anything is applied, so the comparison does not depend on the
  // defaults being right.
  std::vector<UnitTypeRecord> types(gUnitTypes, gUnitTypes + UNIT_TYPE_COUNT);
  std::vector<UpgradeRecord> ups(gUpgradeTable, gUpgradeTable + UPGRADE_TABLE_CAPACITY);
  std::vector<WeaponRecord> weapons(gWeaponTable, gWeaponTable + WEAPON_COUNT);
  std::vector<MagicRecord> magic(gMagicTable, gMagicTable + MAGIC_COUNT);
  // Every record in each table is flagged, so the restore has to cover the tables to their last
  // entry.
  for (auto& o : gOverrides.units.working) o.enabled = 1, o.hp = 7, o.levelCaps[4] = 3;
  // A maximum of -1 keeps the apply from raising levels, leaving only the record itself to be
  // restored.
  for (auto& o : gOverrides.upgrades.working) o.enabled = 1, o.record.maxLevel = -1, o.record.hotkey = 'Q';
  for (auto& o : gOverrides.weapons.working) o.enabled = 1, o.advantageDamage[0] = 11;
  for (auto& o : gOverrides.magic.working) o.enabled = 1, o.needLevel = 4;
  ApplyOverrides();
  // Shows that the apply really changed something, without which the comparisons below would prove
  // little.
  EXPECT_EQ(gUnitTypes[0].hp, 7u);
  RestoreMasterTables();
  for (int i = 0; i < UNIT_TYPE_COUNT; ++i) ASSERT_EQ(plat::RecordBytes(gUnitTypes[i]), plat::RecordBytes(types[i])) << i;
  for (int i = 0; i < UPGRADE_TABLE_CAPACITY; ++i) ASSERT_EQ(plat::RecordBytes(gUpgradeTable[i]), plat::RecordBytes(ups[i]));
  for (int i = 0; i < WEAPON_COUNT; ++i) ASSERT_EQ(plat::RecordBytes(gWeaponTable[i]), plat::RecordBytes(weapons[i]));
  for (int i = 0; i < MAGIC_COUNT; ++i) ASSERT_EQ(plat::RecordBytes(gMagicTable[i]), plat::RecordBytes(magic[i]));
}

TEST_F(OverridesTest, WrittenOverridesReadBack) {
  MapWithPlaceholders();
  gOverrides.units.working[9].enabled = 1;
  gOverrides.magic.working[45].needLevel = 6;
  gOverrides.forces.working[2].members = 0x30;
  ASSERT_TRUE(WriteOverrides(kMap));
  // Kept because the reset below wipes the working copies that the members were written from.
  const OverrideTables written = gOverrides;
  OverridesReset();
  EXPECT_EQ(ReadForceOverrides(kMap), 1);
  EXPECT_EQ(gOverrides.forces.working[2].members, 0x30u);
  // The forces-only reader must leave the other tables alone, so unit 9 still has the flag from
  // the reset; the full read then brings back the 1.
  EXPECT_EQ(gOverrides.units.working[9].enabled, 0u);
  ASSERT_TRUE(ReadOverrides(kMap));
  EXPECT_EQ(gOverrides.units.working[9].enabled, 1u);
  EXPECT_EQ(gOverrides.magic.working[45].needLevel, 6);
  EXPECT_EQ(std::memcmp(gOverrides.upgrades.working.data(), written.upgrades.working.data(),
                        written.upgrades.ByteSize()), 0);
}

TEST_F(OverridesTest, AMapWithoutForcesUsesTheDefaultsAndReadsNothingElse) {
  AddMembers(kMap, std::vector<std::string>(20, "x"));
  gOverrides.units.working[1].enabled = 1;
  EXPECT_EQ(ReadForceOverrides(kMap), 2);
  EXPECT_EQ(gOverrides.units.working[1].enabled, 0u);
  // Set again because the first reader has already cleared it, so that each reader's reset is
  // tested by itself.
  gOverrides.units.working[1].enabled = 1;
  EXPECT_TRUE(ReadOverrides(kMap));
  EXPECT_EQ(gOverrides.units.working[1].enabled, 0u);
}

// The first four members have exactly the expected sizes and only the last is a byte short (2391
// instead of 2392), so the failure comes after the others were read. Force 0 must still have 255
// members' bits, not the 3 from the map.
TEST_F(OverridesTest, AWrongSizedMemberLeavesEveryWorkingCopy) {
  MapWithPlaceholders();
  std::vector<ForceRecord> forces(4, ForceRecord{});
  forces[0].members = 3;
  const std::string f(reinterpret_cast<const char*>(forces.data()), 272);
  AddMembers(kMap, {f, std::string(170 * 208, '\0'), std::string(64 * 1136, '\0'), std::string(61 * 68, '\0'),
                    std::string(46 * 52 - 1, '\0')});
  gOverrides.units.working[1].enabled = 1;
  EXPECT_FALSE(ReadOverrides(kMap));
  EXPECT_EQ(gOverrides.units.working[1].enabled, 1u);
  EXPECT_EQ(gOverrides.forces.working[0].members, 255u);
}

// Force 0 holds players 0 and 2, allied but without shared vision, so each sees only through its
// own bit. Force 1 holds player 1 alone, whose masks are its own bit either way.
TEST_F(OverridesTest, ForcesSetTheirMembersMasks) {
  auto& f = gOverrides.forces.working;
  f[0] = ForceRecord{};
  f[0].members = 0b0101;
  f[0].allies = 1;
  f[0].alliedVictory = 1;
  f[1] = ForceRecord{};
  f[1].members = 0b0010;
  f[1].sharedVision = 1;
  // A marker value that must survive, since player 7 belongs to no force.
  gPlayerSlots.allianceMask[7] = 0xEE;
  ApplyForcesToPlayers(true);
  EXPECT_EQ(gPlayerSlots.allianceMask[0], 0b0101u);
  EXPECT_EQ(gPlayerSlots.visionMask[0], 0b0001u);
  EXPECT_EQ(gPlayerSlots.allianceMask[1], 0b0010u);
  EXPECT_EQ(gPlayerSlots.visionMask[1], 0b0010u);
  EXPECT_EQ(gPlayerSlots.visionMask[2], 0b0100u);
  EXPECT_EQ(gPlayerSlots.allianceMask[7], 0xEEu);  // in no force
  EXPECT_EQ(gMapHeaderBlock.alliedVictoryMask, 0b0101u);
  // Cleared by hand because the function only adds bits to this mask; the 0 afterwards shows that
  // `false` adds none.
  gMapHeaderBlock.alliedVictoryMask = 0;
  ApplyForcesToPlayers(false);
  EXPECT_EQ(gMapHeaderBlock.alliedVictoryMask, 0u);
}

TEST_F(OverridesTest, ForcesMemberOrDefaults) {
  MapWithPlaceholders();
  AddMembers(kMap, std::vector<std::string>(6, "y"));  // members 20-25 of the wrong sizes, no 26
  // A leftover value that the defaults must overwrite when the member is missing.
  gForces[1].members = 77;
  EXPECT_TRUE(ReadForces(kMap));
  EXPECT_EQ(gForces[0].members, 255u);
  EXPECT_EQ(gForces[1].members, 0u);
  gForces[1].members = 0x40;
  // The map holds members 0 to 25 by now, so this one lands at 26, where ReadForces looks.
  ASSERT_TRUE(WriteForces(kMap));  // member 26
  gForces[1].members = 0;
  EXPECT_TRUE(ReadForces(kMap));
  EXPECT_EQ(gForces[1].members, 0x40u);
}

}  // namespace
