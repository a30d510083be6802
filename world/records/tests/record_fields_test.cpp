/*
 * Checks the field tables against the structs and the text reader against good and bad lines. The
 * first test counts how many fields claim each byte of a record; the others feed short texts
 * through RecordFromText and look at the record or the exact error message.
 */
#include "world/records/record_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Every byte of a record belongs to at most one field, and the named fields
// cover all but the bytes no program reads.
template <class Record>
void ExpectFieldsTile(std::span<const RecordField> fields, size_t unusedBytes) {
  // One counter for each byte: 0 means no field names it, 2 or more means that fields overlap.
  std::vector<int> owner(sizeof(Record), 0);
  for (const RecordField& f : fields) {
    for (uint32_t i = 0; i < f.width * f.count; ++i) ++owner[f.offset + i];
  }
  EXPECT_EQ(std::count(owner.begin(), owner.end(), 0), static_cast<long>(unusedBytes));
  EXPECT_EQ(std::count_if(owner.begin(), owner.end(), [](int n) { return n > 1; }), 0);
}

TEST(RecordFields, TablesCoverTheRecordsWithoutOverlap) {
  // The sum lists the bytes outside the table, 39 here and 47 for the weapon. A new member missing
  // from its table raises the count and fails the test.
  ExpectFieldsTile<UnitTypeRecord>(UnitTypeRecordFields(), 4 + 8 + 2 + 5 + 4 + 16);
  ExpectFieldsTile<WeaponRecord>(WeaponRecordFields(), 3 + 12 + 8 + 24);
}

TEST(RecordFields, TextSetsNumbersRowsAndTexts) {
  UnitTypeRecord r{};
  // Set beforehand to show that a line with two values leaves element 4 alone.
  r.aniLength[4] = 77;
  std::string error;
  ASSERT_TRUE(RecordFromText(UnitTypeRecordFields(), r,
                             "# a unit\n\nname = \"Raider\"\nhp = 4000000000\ngroundWeapon = -1\n"
                             "aniLength = 8 8\naniSequence[2] = 0 1 2\nitemTypes = 3 149\ncompleteBlend = 0x9\n",
                             error))
      << error;
  EXPECT_EQ(plat::FieldText(r.name), "Raider");
  EXPECT_EQ(r.hp, 4000000000u);
  EXPECT_EQ(r.groundWeapon, -1);
  EXPECT_EQ(r.aniLength[1], 8);
  EXPECT_EQ(r.aniLength[4], 77) << "elements not given stay";
  EXPECT_EQ(r.aniSequence[2][2], 2);
  EXPECT_EQ(r.aniSequence[1][2], 0);
  EXPECT_EQ(r.itemTypes[1], 149);
  EXPECT_EQ(r.completeBlend[0], 9);
}

TEST(RecordFields, BadLinesAreNamed) {
  // Blank lines count in the reported number, itemTypes holds single bytes with 255 as the top
  // value, and row 14 lies just past the end, so it is reported as too many values.
  const std::pair<const char*, const char*> cases[] = {
      {"hp 5", "line 1: no \"=\""},
      {"\nspeed = 1", "line 2: unknown field speed"},
      {"itemTypes = 256", "line 1: bad value 256 for itemTypes"},
      {"attackPoints = 1 2 3 4 5 6 7 8 9", "line 1: too many values for attackPoints"},
      {"aniSequence[14] = 1", "line 1: too many values for aniSequence"},
      {"name = Raider", "line 1: a text field takes a quoted text"},
  };
  for (auto [text, expected] : cases) {
    UnitTypeRecord r{};
    std::string error;
    EXPECT_FALSE(RecordFromText(UnitTypeRecordFields(), r, text, error)) << text;
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
