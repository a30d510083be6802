// The level table and the item slot table files: layouts, sizes checked
// before anything is copied, exact round trips and the text form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/records/item_slot_table.h"
#include "world/records/level_table.h"
#include "world/records/record_fields.h"

namespace {

// Every byte of the value set, so that a lost or moved byte shows.
template <class T>
T BytePattern(uint8_t seed) {
  T value;
  auto* bytes = reinterpret_cast<uint8_t*>(&value);
  // Since 256 * 31 is a multiple of 256, i * 31 alone would repeat every 256 bytes. Adding i >> 8
  // shifts each block by one, so byte 256 is seed + 1 and a move by a whole block shows as well.
  for (size_t i = 0; i < sizeof value; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + (i >> 8));
  return value;
}

TEST(LevelTableFile, ShownValueKSitsAtByte4KOfItsRowAndFileOffsetsFollowRows) {
  LevelTable table{};
  SetLevelTableShownValue(table.rows[5], 10, 20);  // group 2, level 1
  const std::string file = WriteLevelTableFile(table);
  ASSERT_EQ(file.size(), 54400u);
  int32_t at = 0;
  // Five rows of 320 bytes and ten 4-byte values put the number at byte 1640. It is read from the
  // file's bytes, not through the accessor, so that a matching error in setter and getter cannot
  // hide.
  std::memcpy(&at, file.data() + 5 * 320 + 40, 4);
  EXPECT_EQ(at, 20);
  EXPECT_EQ(LevelTableShownValue(table.rows[5], 10), 20);
  // The neighbour still being zero shows that the setter touched no value before its own.
  EXPECT_EQ(LevelTableShownValue(table.rows[5], 9), 0);
}

TEST(LevelTableFile, AWholeFileComesBackByteForByte) {
  const LevelTable original = BytePattern<LevelTable>(7);
  LevelTable read{};
  const std::string file = WriteLevelTableFile(original);
  EXPECT_EQ(ReadLevelTableFile(file, read).status, FixedTableStatus::Ok);
  // Comparing the rewritten file covers the whole table, padding or unused members included.
  EXPECT_EQ(WriteLevelTableFile(read), file);
}

TEST(ItemSlotFile, AWholeFileComesBackByteForByte) {
  const ItemSlotTable original = BytePattern<ItemSlotTable>(3);
  ItemSlotTable read{};
  const std::string file = WriteItemSlotFile(original);
  ASSERT_EQ(file.size(), 11904u);
  EXPECT_EQ(ReadItemSlotFile(file, read).status, FixedTableStatus::Ok);
  EXPECT_EQ(WriteItemSlotFile(read), file);
}

TEST(FixedTableFile, SizesDecideAndARefusedFileChangesNothing) {
  struct Case {
    size_t size;
    FixedTableStatus status;
    int32_t records;
    const char* text;
  };
  // Whole rows are what counts: 321 is one row and a byte, 11,904 is 37 rows and 64 bytes, and
  // 54,720 is 171 full rows, one more than the table has. A single full row is accepted as
  // Partial.
  const Case cases[] = {
      {54400, FixedTableStatus::Ok, 170, ""},
      {320, FixedTableStatus::Partial, 1, "holds 1 of 170 rows; the others were kept"},
      {0, FixedTableStatus::Empty, 0, "the file is empty"},
      {321, FixedTableStatus::Ragged, 0, "321 bytes are not a whole number of 320-byte rows"},
      {11904, FixedTableStatus::Ragged, 0, "11,904 bytes are not a whole number of 320-byte rows"},
      {54720, FixedTableStatus::TooLong, 0, "54,720 bytes are more than the table's 54,400 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // A fresh patterned table for each case, so that rows which should be kept differ from a
    // zeroed table.
    LevelTable table = BytePattern<LevelTable>(1);
    const std::string before = WriteLevelTableFile(table);
    const std::string file(c.size, '\x5a');
    const FixedTableRead read = ReadLevelTableFile(file, table);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(FixedTableReadText(read, c.size, sizeof(LevelTableRow), LEVEL_TABLE_ROWS, "row"), c.text);
    const std::string after = WriteLevelTableFile(table);
    // Only the rows the file held change.
    const size_t changed = size_t(read.records) * 320;
    EXPECT_EQ(after.substr(0, changed), file.substr(0, changed));
    // For refused files records is 0, so this compares the entire table with its earlier state.
    EXPECT_EQ(after.substr(changed), before.substr(changed));
  }
  // A rostermill item table (a version, a count and 652-byte records) is no
  // item slot file.
  ItemSlotTable slots{};
  // These 97,808 bytes are also more than the 11,904 of a slot file, yet the expected answer is
  // Ragged: the uneven size is reported ahead of the excess length.
  const std::string itemTable(8 + 150 * 652, '\0');
  EXPECT_EQ(ReadItemSlotFile(itemTable, slots).status, FixedTableStatus::Ragged);
}

TEST(FixedTableText, TheWrittenTextReadsBackToTheSameRecord) {
  ItemSlotRecord slot = BytePattern<ItemSlotRecord>(9);
  // Text is written up to the first zero byte and the rest of the field is cleared on reading, so
  // pattern bytes behind the name would not come back. The zeros also end the ten characters
  // copied next.
  std::memset(slot.name, 0, sizeof slot.name);
  std::memcpy(slot.name, "Food Small", 10);
  const std::string text = RecordToText(ItemSlotRecordFields(), slot);
  EXPECT_NE(text.find("name = \"Food Small\"\n"), std::string::npos) << text;
  ItemSlotRecord again{};
  std::string error;
  ASSERT_TRUE(RecordFromText(ItemSlotRecordFields(), again, text, error)) << error;
  // The target began as zeros, so a nonzero byte that no field of the table covers would differ
  // here.
  EXPECT_EQ(std::memcmp(&again, &slot, sizeof slot), 0);

  const LevelTableRow row = BytePattern<LevelTableRow>(4);
  LevelTableRow rowAgain{};
  ASSERT_TRUE(RecordFromText(LevelTableRowFields(), rowAgain, RecordToText(LevelTableRowFields(), row), error))
      << error;
  EXPECT_EQ(std::memcmp(&rowAgain, &row, sizeof row), 0);

  LevelTableRow edited{};
  // The array range begins at shown value 10, so its first two elements are read back as values 10
  // and 11. The last line has no newline and must still be applied.
  ASSERT_TRUE(RecordFromText(LevelTableRowFields(), edited, "range = 20 -3\nkept = 7", error)) << error;
  EXPECT_EQ(LevelTableShownValue(edited, 10), 20);
  EXPECT_EQ(LevelTableShownValue(edited, 11), -3);
}

}  // namespace
