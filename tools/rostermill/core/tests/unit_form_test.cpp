/*
 * Checks the unit form in both directions: typed lists into the arrays of a UnitTypeRecord and
 * back to text, and the whole record into control texts and back. The list helpers each handle one
 * array; LoadFormValues and StoreFormValues move all the form's fields between a record and a map
 * of texts keyed by control id. A store returns a refusal with a message, or nothing when it went
 * through. Many checks compare the record's bytes, so a stray write to any field shows up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_fields.h"
#include "tools/rostermill/core/unit_form_lists.h"
#include "w95_lib/services/game_folder.h"
#include "testsupport/temp_game_dir.h"
#include "world/records/tests/record_fixtures.h"

namespace {

// One typed text for one list of the record. The entries may be just the beginning of the list,
// while count is its full length; both are ignored when refused is set.
struct ListCase {
  UnitListKind list;
  const char* text;
  std::vector<int32_t> entries;  // the first entries after the store
  uint32_t count;
  bool refused;
};

TEST(UnitFormLists, TypedListsAreCountedToTheEndMark) {
  // The -1 ends a list and the 9 after it is dropped; the slot after the last entry reads 0. Stray
  // letters and empty pieces are skipped, so "12ab,,4" gives 12 and 4. Sixteen entries fit and
  // seventeen are refused, as are 300 and any negative other than the end mark.
  const ListCase cases[] = {
      {UnitListKind::kProducible, "3, 5. 7 -1 9", {3, 5, 7, 0}, 3, false},
      {UnitListKind::kItems, "3, 5. 7 -1 9", {3, 5, 7, 0}, 3, false},
      {UnitListKind::kRequired, "", {}, 0, false},
      {UnitListKind::kUpgrades, "12ab,,4", {12, 4}, 2, false},
      {UnitListKind::kBuildable, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", {1, 2, 3}, 16, false},
      {UnitListKind::kBuildable, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", {}, 0, true},
      {UnitListKind::kItems, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", {}, 0, true},
      {UnitListKind::kItems, "300", {}, 0, true},
      {UnitListKind::kItems, "-5", {}, 0, true},
  };
  for (const ListCase& c : cases) {
    UnitTypeRecord r = record_test::UnitRecord();
    const UnitTypeRecord before = r;
    const auto refusal = StoreUnitList(r, c.list, c.text);
    ASSERT_EQ(refusal.has_value(), c.refused) << c.text;
    if (c.refused) {
      // The whole record is compared because a refused list must not leave its first entries or a
      // new count behind.
      EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.text;
      continue;
    }
    const std::vector<int32_t> kept = UnitListEntries(r, c.list);
    EXPECT_EQ(kept.size(), c.count) << c.text;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const int32_t v = c.list == UnitListKind::kItems        ? r.itemTypes[i]
                        : c.list == UnitListKind::kProducible ? r.producibleTypes[i]
                        : c.list == UnitListKind::kUpgrades   ? r.upgradeTypes[i]
                        : c.list == UnitListKind::kBuildable  ? r.buildableTypes[i]
                                                              : r.requiredTypes[i];
      EXPECT_EQ(v, c.entries[i]) << c.text << " entry " << i;
    }
  }
}

TEST(UnitFormLists, LabelsNameTheEntries) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  // The names must be on disk and the game folder set before RostermillStart, which reads them.
  // The reset before it drops names from earlier tests, and the one at the end keeps these from
  // reaching later ones.
  dir.Write("RosterData/_UnitNames.txt", "3 = \"Raider\"\n5 = \"Archer\"\n7 = \"Golem\"\n");
  RosterNameTablesReset();
  RostermillStart();
  UnitTypeRecord r = record_test::UnitRecord();
  ASSERT_FALSE(StoreUnitList(r, UnitListKind::kProducible, "3, 5. 7 -1 9"));
  // The name list is asked for by control id, the number list by kind. Both keep the separator
  // after the last entry.
  EXPECT_EQ(UnitListNames(r, 1267), "Raider, Archer, Golem, ");
  EXPECT_EQ(UnitListText(r, UnitListKind::kProducible), "3 5 7 ");
  RosterNameTablesReset();
}

TEST(UnitFormLists, StepListsEndInMinusOne) {
  struct Case {
    const char* text;
    std::vector<int32_t> steps;
    bool refused;
  };
  // A step list has eight places and one is needed for the end mark, so seven steps fit and eight
  // are refused.
  const Case cases[] = {{"10 20", {10, 20, -1}, false},
                        {"4 -1 9", {4, -1}, false},
                        {"", {-1}, false},
                        {"1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7, -1}, false},
                        {"1 2 3 4 5 6 7 8", {}, true}};
  for (const Case& c : cases) {
    // Filled with 5 so that an end mark found below must have been written by the store.
    StepList points{5, 5, 5, 5, 5, 5, 5, 5};
    ASSERT_EQ(StoreStepList(points, c.text, "공격시점").has_value(), c.refused) << c.text;
    for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(points[i], c.steps[i]) << c.text;
  }
  // All eight places are taken and no -1 stops the reading, so the text must end at the array's
  // size.
  const StepList shown{1, 2, 3, 4, 5, 6, 7, 8};  // from a file: no end mark
  EXPECT_EQ(StepListText(shown), "1 2 3 4 5 6 7 8 ");
}

TEST(UnitFormLists, AnimationOrderAndSoundSlots) {
  UnitTypeRecord r = record_test::UnitRecord();
  // Unlike in the other lists, -1 is an ordinary entry here: it is kept in place and counted,
  // which makes the length 4.
  ASSERT_FALSE(StoreAnimationOrder(r, 2, "0 1 -1 2"));
  EXPECT_EQ(r.aniLength[2], 4);
  EXPECT_EQ(r.aniSequence[2][2], -1);
  std::string many;
  // One more than the 64 entries an order can hold. The refusal keeps the earlier length of 4.
  for (int i = 0; i < 65; ++i) many += "1 ";
  EXPECT_TRUE(StoreAnimationOrder(r, 2, many));
  EXPECT_EQ(r.aniLength[2], 4);
  // A negative length gives an empty text and is also corrected to 0 in the record, so asking for
  // the text can change it.
  r.aniLength[4] = -3;
  EXPECT_EQ(AnimationOrderText(r, 4), "");
  EXPECT_EQ(r.aniLength[4], 0);

  // Slot 2 may sound at several steps, so its soundStep holds how many there are, 2 for "3 6". The
  // other slot tried here holds the step itself, 5.
  ASSERT_FALSE(StoreSoundSlot(r, 2, "3 6"));
  EXPECT_EQ(r.soundStep[2], 2);
  EXPECT_EQ(SoundSlotText(r, 2), "3 6 ");
  ASSERT_FALSE(StoreSoundSlot(r, 4, "5"));
  EXPECT_EQ(r.soundStep[4], 5);
  EXPECT_EQ(SoundSlotText(r, 4), "5 ");
}

// A record with every field the form shows set to something of its own.
UnitTypeRecord Varied() {
  // Kind 2 is a building, so the fields kept only for buildings take part too.
  UnitTypeRecord r = record_test::UnitRecord();
  plat::SetFieldText(r.name, "Stone Golem");
  plat::SetFieldText(r.dataFolder, "Media\\Golem");
  r.unitKind = 2;
  r.buildingClass = 1;
  // Above the signed 32-bit limit of 2147483647, so a conversion through a signed value would be
  // caught.
  r.hp = 4000000000u;
  r.mp = 2;
  r.op = 3;
  r.dp = 4;
  r.vp = 5;
  r.moveType = 4;
  r.size = 2;
  // Negative on purpose: this field takes a sign, while hp refuses one.
  r.buildTime = -7;
  r.berryCost = 150;
  r.waterCost = 9;
  r.foodUsed = 2;
  r.hotkey = 'G';
  r.transportSlots = 4;
  r.selfHeal = 1;
  r.healUsesFood = 1;
  r.combineUnit = 12;
  r.splitUnit = 13;
  r.disguiseUnit = 14;
  r.groundWeapon = 6;
  r.airWeapon = 7;
  r.groundRange = 200;
  r.airRange = 180;
  r.sight = 256;
  r.detection = 64;
  r.counterPriority = 3;
  r.gridWidth = 3;
  r.gridHeight = 2;
  r.fireBlend = 3;
  r.explosionBlend = 9;
  r.fireDrawMode = 1;
  r.aniLength[10] = 26;
  r.completeFlags = 5;
  r.completeBlend[0] = 1;
  r.completeBlend[1] = 8;
  r.completeBlend[2] = 9;
  r.mirrorDirections = 9;
  r.circleSize = 20;
  r.hpBarWidth = 32;
  r.moveMethod = 1;
  r.attackDelay = 1000;
  r.deathDelay = 30;
  r.attackSoundChance = 4;
  // Bits 0 to 21 except bit 2.
  r.commandFlags = 0x3FFFFB;  // every bit with a box
  r.magicFlags = 0xA5A5A5A5u;
  r.targetFlags = 0x7FF;
  r.abilityFlags = 0x2D;
  r.requiredCount = 2;
  r.requiredTypes[0] = 100;
  r.requiredTypes[1] = 101;
  r.buildableCount = 1;
  r.buildableTypes[0] = 120;
  r.producibleCount = 0;
  r.upgradeCount = 3;
  r.upgradeTypes[0] = 1;
  r.upgradeTypes[1] = 2;
  r.upgradeTypes[2] = 63;
  r.itemCount = 2;
  r.itemTypes[0] = 200;
  r.itemTypes[1] = 7;
  return r;
}

TEST(UnitFormFields, EveryFieldRoundTrips) {
  const UnitTypeRecord original = Varied();
  // The texts are the only path from one record to the other apart from the two counts copied
  // below. A field set in Varied that the form fails to show or store makes the final comparison
  // fail.
  FormValues values;
  LoadFormValues(original, values);
  UnitTypeRecord stored = record_test::UnitRecord();
  // The fire and explosion counts are written by their own controls.
  stored.aniLength[3] = original.aniLength[3];
  stored.aniLength[7] = original.aniLength[7];
  const auto refusal = StoreFormValues(values, stored);
  ASSERT_FALSE(refusal) << refusal->message;
  EXPECT_EQ(std::memcmp(&stored, &original, sizeof stored), 0);
}

TEST(UnitFormFields, ShownValues) {
  UnitTypeRecord r = Varied();
  // A mirror value of 1 is shown as a ticked box and comes back as 9, the value the form stores
  // for a tick. Loading and storing therefore does not always return the same bytes.
  r.mirrorDirections = 1;
  r.commandFlags = 0xFFFFFFFFu;
  FormValues values;
  LoadFormValues(r, values);
  EXPECT_EQ(values[1179], "1");
  EXPECT_EQ(values[1322], "G");
  // Texts of lists end in a space, and hp is shown unsigned.
  EXPECT_EQ(values[1017], "200 7 ");
  EXPECT_EQ(values[1082], "4000000000");
  ASSERT_FALSE(StoreFormValues(values, r));
  EXPECT_EQ(r.mirrorDirections, 9);
  EXPECT_EQ(r.commandFlags, 0x3FFFFBu);  // bits without a box are cleared

  // Labelled by what the game reads: bit 0 cloaking, bit 1 detector.
  EXPECT_STREQ(UnitFormFieldById(1260)->label, "Cloacking");
  EXPECT_EQ(UnitFormFieldById(1260)->bit, 0);
  EXPECT_EQ(UnitFormFieldById(1259)->bit, 1);
}

TEST(UnitFormFields, HotkeyAndBuildingOnlyCombos) {
  UnitTypeRecord r = Varied();
  FormValues values;
  LoadFormValues(r, values);
  // Empty text clears the hotkey to 0. Case is kept, unlike in the item form, which stores
  // capitals.
  values[1322] = "";
  ASSERT_FALSE(StoreFormValues(values, r));
  EXPECT_EQ(r.hotkey, 0);
  values[1322] = "A";
  ASSERT_FALSE(StoreFormValues(values, r));
  EXPECT_EQ(r.hotkey, 'A');
  values[1322] = "q";  // stored as typed
  ASSERT_FALSE(StoreFormValues(values, r));
  EXPECT_EQ(r.hotkey, 'q');

  // A unit shows the building combos as they stood and stores no debris.
  UnitTypeRecord unit = record_test::UnitRecord();
  unit.aniLength[10] = 4;
  // A mark in a building control. Loading a unit must leave it alone, and storing must not carry
  // 17 into aniLength[10].
  values[1343] = "17";
  LoadFormValues(unit, values);
  EXPECT_EQ(values[1343], "17");
  ASSERT_FALSE(StoreFormValues(values, unit));
  EXPECT_EQ(unit.aniLength[10], 4);
}

TEST(UnitFormFields, RefusedValueStoresNothing) {
  struct Case {
    int32_t id;
    std::string text;
  };
  // Each text breaks one rule: a number out of range, a sign where none is allowed, letters for a
  // number, two letters for a hotkey, a text of 64 characters, 17 list entries, or a list entry of
  // 256.
  const Case cases[] = {{1253, "1001"},  {1253, "-1"},  {1082, "-5"},        {1087, "ten"},
                        {1322, "AB"},    {1010, std::string(64, 'x')},       {1267, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"},
                        {1017, "256"},   {1305, "9"}};
  const UnitTypeRecord original = Varied();
  for (const Case& c : cases) {
    FormValues values;
    LoadFormValues(original, values);
    // 999 is valid in itself, so only an all-or-nothing store keeps it out of the record.
    values[1088] = "999";  // an earlier field that must not be stored either
    values[c.id] = c.text;
    UnitTypeRecord r = original;
    const auto refusal = StoreFormValues(values, r);
    ASSERT_TRUE(refusal) << c.id << " " << c.text;
    EXPECT_EQ(refusal->id, c.id);
    EXPECT_EQ(std::memcmp(&r, &original, sizeof r), 0) << c.id;
  }
}

}  // namespace
