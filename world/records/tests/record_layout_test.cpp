#include <gtest/gtest.h>

#include "world/records/record_checks.h"
#include "world/records/unit_type_record.h"
#include "world/records/weapon_record.h"

namespace {

// The layouts are pinned at compile time; this checks that a record moves
// through bytes unchanged, which the loaders and writers rely on.
TEST(RecordLayout, RecordsRoundTripThroughBytes) {
  std::string bytes(sizeof(UnitTypeRecord), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  const auto unit = plat::LoadRecordAt<UnitTypeRecord>(bytes.data());
  EXPECT_EQ(plat::RecordBytes(unit), bytes);
  EXPECT_EQ(unit.mirrorDirections, plat::ReadLE<int32_t>(bytes.data() + 9228));

  std::string weaponBytes(sizeof(WeaponRecord), '\0');
  for (size_t i = 0; i < weaponBytes.size(); ++i) weaponBytes[i] = static_cast<char>(i * 5 + 1);
  const auto weapon = plat::LoadRecordAt<WeaponRecord>(weaponBytes.data());
  EXPECT_EQ(plat::RecordBytes(weapon), weaponBytes);
  EXPECT_EQ(weapon.soundCount, plat::ReadLE<int32_t>(weaponBytes.data() + 2096));
}

// Records sit at odd addresses inside packed blocks (a weapon bundle keeps
// its record at offset 1): the checks read such records without forming a
// misaligned reference, which the sanitizer build would stop on.
struct FEN_PACKED OddPlaced {
  char before;
  UnitTypeRecord unit;
  char between;
  WeaponRecord weapon;
};

TEST(RecordLayout, ChecksReadRecordsAtOddAddresses) {
  static OddPlaced odd;
  odd.unit.attackPoints[0] = -1;
  odd.unit.attackSoundSteps[0] = -1;
  odd.weapon.hitSounds[0] = -1;
  EXPECT_EQ(UnitTypeRecordFault(odd.unit), nullptr);
  EXPECT_EQ(WeaponRecordFault(odd.weapon), nullptr);
  odd.unit.requiredCount = 1;
  odd.unit.requiredTypes[0] = UNIT_TYPE_COUNT;
  EXPECT_STREQ(UnitTypeRecordFault(odd.unit), "requiredTypes");
}

}  // namespace
