/*
 * Covers the global sprite store, whose slots pair a header with a separately held data block and
 * a kind saying how to read it. Sprites arrive from files, open handles, archive members and
 * memory, and RLE rows are checked against the header before a slot counts as loaded. Slots are
 * filled and freed like a stack, so a load returns the old count as its index and a failed load
 * leaves the count alone. Later tests fill a slot by hand through SpriteStoreAlloc and
 * SpriteStoreFinish, and swap a loaded slot's contents with SpriteStoreReplace.
 */
#include "w95_lib/sprites/sprite_store.h"

#include <gtest/gtest.h>

#include "platform/fs/file.h"
#include "w95_lib/sprites/tests/store_fixtures.h"

namespace {

using store_test::AsSpan;
using store_test::Bytes;
using store_test::GoodSprite;
using store_test::SpriteBytesOf;

// The base fixture clears the stores before every test, which is why the tests can expect indexes
// to start at 0.
class SpriteStoreTest : public store_test::StoreTest {};

TEST_F(SpriteStoreTest, LoadsKeepTheFileHeaderAndTheDataBesideTheSlot) {
  const std::string file = GoodSprite();
  dir_.Write("Unit/a.spz", file);
  // The file was written as Unit/a.spz: the loader has to accept backslashes and a different case.
  ASSERT_EQ(SpriteLoadFile("UNIT\\A.SPZ"), 0);
  const SpriteHeader* slot = SpriteSlot(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->width, 3);
  EXPECT_EQ(slot->vy, 4);
  EXPECT_EQ(slot->dataSize, 9) << "the slot keeps the file's data size";
  EXPECT_EQ(gSpriteStore.kinds[0], SpriteDataKind::kRle);
  // Data starts after the 32-byte header. GoodSprite's two rows take 4 and 5 bytes, the 9 that
  // dataSize gives.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gSpriteStore.data[0].get()), 9), file.substr(32));
  EXPECT_EQ(gSpriteStore.count, 1);
}

TEST_F(SpriteStoreTest, TheLastSlotLoadsAndTheNextLoadFails) {
  const std::string sprite = GoodSprite();
  for (int i = 0; i < MAX_SPRITES - 1; ++i) ASSERT_EQ(SpriteLoadFromMemory(AsSpan(sprite)), i);
  // The loop stops one short, so this load takes the last slot, index MAX_SPRITES - 1.
  EXPECT_EQ(SpriteLoadFromMemory(AsSpan(sprite)), 22999);
  EXPECT_EQ(SpriteLoadFromMemory(AsSpan(sprite)), -1);
  EXPECT_EQ(gSpriteStore.count, MAX_SPRITES);
  int32_t index = 0;
  uint8_t* data = nullptr;
  // The allocator itself refuses a full store, even for a block of 4 bytes.
  EXPECT_FALSE(SpriteStoreAlloc(4, index, data));
}

TEST_F(SpriteStoreTest, TruncateFreesFromTheTopAndIgnoresMarksAtOrAboveTheCount) {
  const std::string sprite = GoodSprite();
  for (int i = 0; i < 4; ++i) SpriteLoadFromMemory(AsSpan(sprite));
  SpriteStoreTruncate(4);
  SpriteStoreTruncate(9);
  EXPECT_EQ(gSpriteStore.count, 4);
  SpriteStoreTruncate(2);
  EXPECT_EQ(gSpriteStore.count, 2);
  // The dropped slots must release their blocks, while slot 1, below the mark, keeps its own.
  EXPECT_EQ(gSpriteStore.data[2], nullptr);
  EXPECT_EQ(gSpriteStore.data[3], nullptr);
  EXPECT_NE(gSpriteStore.data[1], nullptr);
  EXPECT_EQ(SpriteSlot(2), nullptr);
  SpriteStoreTruncate(-5);
  EXPECT_EQ(gSpriteStore.count, 0);
  // After a negative mark has emptied the store, numbering starts again at 0.
  EXPECT_EQ(SpriteLoadFromMemory(AsSpan(sprite)), 0);
}

struct Malformed {
  const char* name;
  std::string bytes;
};

// Builds sprites with one defect apiece. A row is a two-byte little-endian count of encoded bytes
// followed by those bytes, in which code 0 is followed by a run length. So {3, 0, 1, 0, 5} holds
// three bytes: one pixel of code 1 and a run of 5, which makes 6 pixels in a row 3 wide. The last
// arguments of SpriteBytesOf spoil the colour table or shift dataSize away from the real size of
// the rows.
std::vector<Malformed> MalformedSprites() {
  return {
      {"row_too_long", SpriteBytesOf(3, 1, Bytes({4, 0, 1, 2, 3, 4}))},
      {"row_too_short", SpriteBytesOf(3, 1, Bytes({2, 0, 1, 2}))},
      {"run_past_width", SpriteBytesOf(3, 1, Bytes({3, 0, 1, 0, 5}))},
      {"count_past_data", SpriteBytesOf(3, 1, Bytes({9, 0, 1, 2, 3}))},
      {"data_size_past_member", SpriteBytesOf(3, 1, Bytes({3, 0, 1, 2, 3}), 0, 100)},
      {"negative_data_size", SpriteBytesOf(0, 0, "", 0, -1)},
      {"colour_table_512", SpriteBytesOf(3, 1, Bytes({3, 0, 1, 2, 3}), 512)},
      {"colour_table_negative", SpriteBytesOf(3, 1, Bytes({3, 0, 1, 2, 3}), -7)},
      {"short_header", std::string(31, '\0')},
      {"huge_data_size", SpriteBytesOf(3, 1, "", 0, INT32_MAX)},
  };
}

TEST_F(SpriteStoreTest, MalformedSpritesAreRefusedByEveryLoader) {
  const std::string good = GoodSprite();
  // A good sprite goes in first, so the checks below show that a refusal spares what is already
  // loaded.
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(good)), 0);
  uint32_t member = 0;
  for (const Malformed& m : MalformedSprites()) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(SpriteLoadFromMemory(AsSpan(m.bytes)), -1);
    dir_.Write(std::string(m.name) + ".spz", m.bytes);
    EXPECT_EQ(SpriteLoadFile(std::string(m.name) + ".spz"), -1);
    AddMember("S.QVC", m.bytes);
    // Every pass appends one member to the archive, so the counter matches the member just added.
    EXPECT_EQ(SpriteLoadArchiveEntry("S.QVC", member), -1);
    EXPECT_FALSE(gArchiveReader.IsOpen()) << "the member is closed";
    ++member;
    EXPECT_EQ(gSpriteStore.count, 1) << "the store is as it was";
    // No block may linger in the slot that the refused sprite would have taken.
    EXPECT_EQ(gSpriteStore.data[1], nullptr);
  }
}

TEST_F(SpriteStoreTest, ArchiveMembersLoadStoredAndCompressedAndTheMemberIsClosed) {
  AddMember("VK7_02.QVC", GoodSprite(), ARCHIVE_STORED);
  AddMember("VK7_02.QVC", GoodSprite(), ARCHIVE_ZLIB);
  EXPECT_EQ(SpriteLoadArchiveEntry("VK7_02.QVC", 0), 0);
  EXPECT_FALSE(gArchiveReader.IsOpen());
  EXPECT_EQ(SpriteLoadArchiveEntry("VK7_02.QVC", 1), 1);
  EXPECT_EQ(SpriteLoadArchiveEntry("VK7_02.QVC", 2), -1) << "no such member";
  EXPECT_EQ(SpriteLoadArchiveEntry("MISSING.QVC", 0), -1);
  EXPECT_EQ(gSpriteStore.count, 2);
}

TEST_F(SpriteStoreTest, SpritesFollowingEachOtherInAnOpenFileOrMemberLoadInTurn) {
  // The second sprite is a single pixel: a count of 1, then code 9.
  const std::string two = GoodSprite() + SpriteBytesOf(1, 1, Bytes({1, 0, 9}));
  dir_.Write("pair.bin", two);
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), "pair.bin");
  ASSERT_TRUE(file);
  EXPECT_EQ(SpriteLoadFromHandle(file), 0);
  EXPECT_EQ(SpriteLoadFromHandle(file), 1);
  // Both sprites have been consumed, so not even a header is left to read.
  EXPECT_EQ(SpriteLoadFromHandle(file), -1) << "the end of the file";

  AddMember("B.QVC", "head" + two);
  ArchiveReader reader;
  ASSERT_TRUE(reader.LoadEntry("B.QVC", 0));
  char head[4];
  // Moves past the four leading bytes: the loader starts at the reader's current position, not at
  // the start of the member.
  ASSERT_TRUE(reader.Read(head, 4));
  EXPECT_EQ(SpriteLoadFromReader(reader), 2);
  EXPECT_EQ(SpriteLoadFromReader(reader), 3);
  EXPECT_EQ(SpriteSlot(3)->width, 1);

  size_t used = 0;
  EXPECT_EQ(SpriteLoadFromMemory(AsSpan(two), &used), 4);
  // Reports the bytes taken by the first sprite alone, 32 + 9 = 41, so a caller can step to the
  // next one.
  EXPECT_EQ(used, GoodSprite().size());
}

TEST_F(SpriteStoreTest, AShortDataReadGivesTheSlotBack) {
  // The header is whole and promises 9 data bytes, but only 4 follow. The failure therefore comes
  // after the header has been accepted, and the count must still end at 0.
  const std::string cut = GoodSprite().substr(0, 36);
  dir_.Write("cut.spz", cut);
  EXPECT_EQ(SpriteLoadFile("cut.spz"), -1);
  EXPECT_EQ(SpriteLoadFile("none.spz"), -1);
  EXPECT_EQ(gSpriteStore.count, 0);
}

// Unpacked sprites carry a shorter header without data size or colour table, followed by one byte
// per pixel. Here 3 by 2 needs 6 bytes, and the second member is one short. The slot gets a full
// header with colour table 0.
TEST_F(SpriteStoreTest, UnpackedSpritesTakeTheirPlacesFromTheShortHeader) {
  SpriteRawHeader raw{3, 2, -1, -2, 5, 6};
  std::string member;
  plat::AppendRecord(member, raw);
  member += Bytes({1, 0, 2, 0, 3, 3});
  AddMember("VK7_02.QVC", member);
  AddMember("VK7_02.QVC", member.substr(0, member.size() - 1));
  EXPECT_EQ(SpriteLoadRawArchiveEntry("VK7_02.QVC", 0), 0);
  const SpriteHeader* slot = SpriteSlot(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->width, 3);
  EXPECT_EQ(slot->height, 2);
  EXPECT_EQ(slot->rx, -1);
  EXPECT_EQ(slot->ry, -2);
  EXPECT_EQ(slot->vx, 5);
  EXPECT_EQ(slot->vy, 6);
  EXPECT_EQ(slot->colourTable, 0);
  EXPECT_EQ(gSpriteStore.kinds[0], SpriteDataKind::kRaw);
  EXPECT_EQ(SpriteLoadRawArchiveEntry("VK7_02.QVC", 1), -1) << "a pixel short";
  EXPECT_FALSE(gArchiveReader.IsOpen());
  EXPECT_EQ(SpriteLoadRawFromMemory(AsSpan(member)), 1);
  EXPECT_EQ(gSpriteStore.count, 2);
}

TEST_F(SpriteStoreTest, ColourTablesAreSetOnlyOnLoadedSpritesAndWithinTheStore) {
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(GoodSprite())), 0);
  // No palette has been loaded, so the index is checked against the store's range, 0 to 511, and
  // not against the palettes in use.
  EXPECT_TRUE(SpriteSetColourTable(0, 511));
  EXPECT_EQ(SpriteSlot(0)->colourTable, 511);
  EXPECT_FALSE(SpriteSetColourTable(0, 512));
  EXPECT_FALSE(SpriteSetColourTable(0, -1));
  EXPECT_FALSE(SpriteSetColourTable(1, 3));
  EXPECT_EQ(SpriteSlot(0)->colourTable, 511);
}

TEST_F(SpriteStoreTest, ASlotTakenByHandIsDrawableOnlyOnceItsDataChecks) {
  int32_t index = -1;
  uint8_t* data = nullptr;
  ASSERT_TRUE(SpriteStoreAlloc(3, index, data));
  // A slot taken by hand has no kind yet, which marks it as not ready to draw.
  EXPECT_EQ(gSpriteStore.kinds[index], SpriteDataKind::kNone);
  data[0] = 1;
  data[1] = 0;
  data[2] = 7;  // one row: count 1, code 7
  SpriteHeader h{};
  h.width = 2;  // but the row covers one pixel
  h.height = 1;
  h.dataSize = 3;
  // A failed check leaves the slot unfinished but still taken, so the caller can correct the
  // header and try again.
  EXPECT_FALSE(SpriteStoreFinish(index, h, SpriteDataKind::kRle));
  EXPECT_EQ(gSpriteStore.kinds[index], SpriteDataKind::kNone);
  h.width = 1;
  EXPECT_TRUE(SpriteStoreFinish(index, h, SpriteDataKind::kRle));
  EXPECT_FALSE(SpriteStoreFinish(index, h, SpriteDataKind::kRle)) << "only once";
  // The next slot was never allocated, so there is nothing to finish.
  EXPECT_FALSE(SpriteStoreFinish(index + 1, h, SpriteDataKind::kRle));
}

}  // namespace

namespace {

using store_test::AsSpan;
using store_test::GoodSprite;

TEST_F(SpriteStoreTest, ReplaceReusesALargeEnoughBlockAndKeepsTheColourTable) {
  SpriteHeader wide{};
  wide.width = 30;
  wide.height = 2;
  // Sixty non-zero codes need far more data than GoodSprite's 9 bytes, so the first block has room
  // to spare for the replacement.
  const std::vector<uint8_t> widePixels(60, 7);
  const std::string big = *SpriteFileEncode(wide, widePixels);
  ASSERT_EQ(SpriteLoadFromMemory(AsSpan(big)), 0);
  ASSERT_TRUE(SpriteSetColourTable(0, 5));
  const uint8_t* block = gSpriteStore.data[0].get();

  const std::string small = GoodSprite();
  const auto smallHead = plat::LoadRecordAt<SpriteHeader>(small.data());
  ASSERT_TRUE(SpriteStoreReplace(0, smallHead, AsSpan(small).subspan(32)));
  EXPECT_EQ(gSpriteStore.data[0].get(), block) << "a large enough block is reused";
  EXPECT_EQ(SpriteSlot(0)->width, smallHead.width);
  // The new header says table 0, but the slot keeps the 5 set earlier: replacing changes the
  // picture, not its palette.
  EXPECT_EQ(SpriteSlot(0)->colourTable, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), small.size() - 32), small.substr(32));

  // Larger again: a new block; and a bad sprite changes nothing.
  const auto bigHead = plat::LoadRecordAt<SpriteHeader>(big.data());
  ASSERT_TRUE(SpriteStoreReplace(0, bigHead, AsSpan(big).subspan(32)));
  EXPECT_EQ(SpriteSlot(0)->dataSize, bigHead.dataSize);
  std::string broken = small;
  // Byte 32 is the low byte of the first row's count; 99 runs past the 9 bytes of data.
  broken[32] = 99;
  EXPECT_FALSE(SpriteStoreReplace(0, smallHead, AsSpan(broken).subspan(32)));
  // Slot 1 holds no sprite, and replacing does not load into an empty slot.
  EXPECT_FALSE(SpriteStoreReplace(1, smallHead, AsSpan(small).subspan(32)));
  EXPECT_EQ(SpriteSlot(0)->width, 30);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gSpriteStore.data[0].get()), big.size() - 32), big.substr(32));
}

}  // namespace
