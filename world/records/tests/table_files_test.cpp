/*
 * Saves patterned records to table files, loads them again and compares raw bytes, so that
 * reserved parts of a record count too. Refused files are loaded over a table with a known
 * pattern, which must remain intact. The last test covers the helpers that limit the list counts
 * stored inside a record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/records/override_records.h"
#include "world/records/table_files.h"

namespace {

// The seed shifts each byte by the same amount, so records made from two different seeds differ at
// every byte and a partly copied record cannot pass for either.
template <class T>
T Patterned(uint8_t seed) {
  T r;
  uint8_t bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + seed);
  std::memcpy(&r, bytes, sizeof r);
  return r;
}

TEST(TableFiles, SavedSizesFollowTheRecordCounts) {
  std::vector<ItemRecord> items(120, Patterned<ItemRecord>(1));
  std::vector<UpgradeRecord> upgrades(40, Patterned<UpgradeRecord>(2));
  // 8 header bytes and 120 records of 652 bytes make 78,248; the upgrade file is 8 + 40 * 1,100 =
  // 44,008.
  EXPECT_EQ(WriteItemTableFile(ITEM_TABLE_VERSION, items).size(), 78248u);
  EXPECT_EQ(WriteUpgradeTableFile(UPGRADE_TABLE_VERSION, upgrades).size(), 44008u);
}

// Every byte of every record, reserved or not, survives a save and a load.
TEST(TableFiles, EveryByteSurvivesSaveAndLoad) {
  std::vector<ItemRecord> items;
  for (uint8_t i = 0; i < 5; ++i) items.push_back(Patterned<ItemRecord>(i));
  const std::string file = WriteItemTableFile(ITEM_TABLE_VERSION, items);
  // The table is larger than the file, so the count must come from the header and not from the
  // table's size.
  std::vector<ItemRecord> back(ITEM_TABLE_CAPACITY);
  const auto r = ReadItemTableFile(file, ITEM_TABLE_VERSION, back);
  ASSERT_EQ(r.status, TableFileStatus::Ok);
  EXPECT_EQ(r.count, 5u);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(plat::RecordBytes(back[i]), plat::RecordBytes(items[i]));

  std::vector<UpgradeRecord> upgrades{Patterned<UpgradeRecord>(9)};
  std::vector<UpgradeRecord> upBack(UPGRADE_TABLE_CAPACITY);
  // Version 7 is accepted because TABLE_ANY_VERSION turns the version check off.
  ASSERT_EQ(ReadUpgradeTableFile(WriteUpgradeTableFile(7, upgrades), TABLE_ANY_VERSION, upBack).status,
            TableFileStatus::Ok);
  EXPECT_EQ(plat::RecordBytes(upBack[0]), plat::RecordBytes(upgrades[0]));
}

TEST(TableFiles, AShorterFileLeavesTheRecordsAfterItsCount) {
  std::vector<ItemRecord> table(120, Patterned<ItemRecord>(50));
  std::vector<ItemRecord> file(100, Patterned<ItemRecord>(60));
  ASSERT_EQ(ReadItemTableFile(WriteItemTableFile(101, file), 101, table).status, TableFileStatus::Ok);
  // Records 99 and 100 lie on either side of the boundary: the last one replaced and the first one
  // kept.
  EXPECT_EQ(plat::RecordBytes(table[99]), plat::RecordBytes(file[0]));
  EXPECT_EQ(plat::RecordBytes(table[100]), plat::RecordBytes(Patterned<ItemRecord>(50)));
  EXPECT_EQ(plat::RecordBytes(table[119]), plat::RecordBytes(Patterned<ItemRecord>(50)));
}

// A refused file changes no record of the table.
TEST(TableFiles, RefusedFilesLeaveTheTableUnchanged) {
  const std::vector<ItemRecord> three(3, Patterned<ItemRecord>(4));
  const std::string good = WriteItemTableFile(101, three);
  struct Case {
    const char* what;
    std::string bytes;
    size_t tableSize;
    TableFileStatus status;
  };
  // Three records make a file of 1,964 bytes, and one byte less or more is already refused. The
  // huge count is 0x7FFFFFFF in little-endian order with no records behind it; it must give
  // TooMany, not Short, which pins the order of the checks.
  const Case cases[] = {
      {"empty", "", 150, TableFileStatus::Short},
      {"header cut", good.substr(0, 7), 150, TableFileStatus::Short},
      {"record cut", good.substr(0, good.size() - 1), 150, TableFileStatus::Short},
      {"trailing byte", good + "x", 150, TableFileStatus::Oversized},
      {"wrong version", WriteItemTableFile(100, three), 150, TableFileStatus::BadVersion},
      {"130 into 120", WriteItemTableFile(101, std::vector<ItemRecord>(130, Patterned<ItemRecord>(4))), 120,
       TableFileStatus::TooMany},
      {"huge count", good.substr(0, 4) + std::string("\xFF\xFF\xFF\x7F", 4), 150, TableFileStatus::TooMany},
  };
  for (const auto& c : cases) {
    // Seed 77 differs from the seed 4 used in the files, so even one copied record would show.
    std::vector<ItemRecord> table(c.tableSize, Patterned<ItemRecord>(77));
    EXPECT_EQ(ReadItemTableFile(c.bytes, 101, table).status, c.status) << c.what;
    for (const auto& rec : table) ASSERT_EQ(plat::RecordBytes(rec), plat::RecordBytes(Patterned<ItemRecord>(77))) << c.what;
  }
}

TEST(TableFiles, ListCountsAreClampedToTheirFields) {
  ItemRecord item{};
  UpgradeRecord up{};
  // Values on both sides of the two limits: 33 is cut to 32 where the list holds 32 but stays 33
  // where it holds 256, 257 is cut in both, and -5 becomes 0.
  const int32_t stored[] = {-5, 0, 31, 32, 33, 256, 257, 0x7FFFFFFF};
  for (int32_t n : stored) {
    item.unitCount = item.requiredCount = up.unitCount = up.buildingCount = n;
    const int32_t low = n < 0 ? 0 : n;
    EXPECT_EQ(ItemUnitTypeCount(item), std::min(low, 256)) << n;
    EXPECT_EQ(ItemRequiredCount(item), std::min(low, 32)) << n;
    EXPECT_EQ(UpgradeUnitTypeCount(up), std::min(low, 32)) << n;
    EXPECT_EQ(UpgradeBuildingTypeCount(up), std::min(low, 32)) << n;
  }
}

}  // namespace
