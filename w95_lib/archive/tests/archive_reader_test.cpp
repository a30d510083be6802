/*
 * Checks reading members out of archives whose bytes are built in memory and written to a
 * temporary game folder. The tests go two ways: through free functions that share the global
 * gArchiveReader, and through separate ArchiveReader objects. A load opens a member, reads then
 * move forward through it, and a failed load or a read past the end leaves the reader closed. The
 * last test alters a good archive case by case and expects the load and read calls to refuse it.
 */
#include "w95_lib/archive/archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/services/game_folder.h"

namespace {

using archive_test::BuildArchive;
using archive_test::Member;

const std::string kText = "0 = \"first line\"\n1 = \"second line\"\n";
// The letters 'a' to 'g' repeated to 5000 bytes. This compresses well, and since 1000 is not a
// multiple of 7, consecutive 1000-byte pieces start at different letters, so a repeated or skipped
// piece shows.
const std::string kBig = [] {
  std::string s;
  for (int i = 0; i < 5000; ++i) s += static_cast<char>('a' + i % 7);
  return s;
}();
const std::string kCoded = "bit-coded bytes";

class ArchiveReaderTest : public ::testing::Test {
 protected:
  ArchiveReaderTest() : folder_(dir_.path()) {
    // Four slots, three used: a stored text, a zlib member, a bit-coded one.
    dir_.Write("Vk7_12.qvc", BuildArchive(4, {{"TEXT", ARCHIVE_STORED, kText},
                                              {"BIG", ARCHIVE_ZLIB, kBig},
                                              {"CODED", ARCHIVE_DBC, kCoded}}));
  }
  // Runs before dir_ and folder_ are destroyed, so the shared reader lets go of its file while the
  // folder still exists.
  ~ArchiveReaderTest() override { ArchiveClose(); }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

TEST_F(ArchiveReaderTest, ReadsWholeMembers) {
  EXPECT_EQ(ArchiveEntrySize("Vk7_12.qvc", 0), static_cast<int64_t>(kText.size()));
  uint32_t stored = 0, unpacked = 0;
  ASSERT_TRUE(ArchiveEntrySizes("Vk7_12.qvc", 1, &stored, &unpacked));
  EXPECT_EQ(unpacked, kBig.size());
  EXPECT_LT(stored, unpacked);

  std::string text(kText.size(), '\0');
  ASSERT_TRUE(ArchiveReadEntry("Vk7_12.qvc", 0, text.data()));
  EXPECT_EQ(text, kText);
  std::string big(kBig.size(), '\0');
  ASSERT_TRUE(ArchiveReadEntry("Vk7_12.qvc", 1, big.data()));
  EXPECT_EQ(big, kBig);
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

TEST_F(ArchiveReaderTest, FindsTheArchiveWhateverTheCaseOfItsName) {
  EXPECT_EQ(ArchiveEntrySize("VK7_12.QVC", 0), static_cast<int64_t>(kText.size()));
}

// Index 3 tells the used count from the capacity: a check against 4 would let it through. The cast
// of -1 gives 0xFFFFFFFF, the largest index.
TEST_F(ArchiveReaderTest, IndexMustBeBelowTheUsedCount) {
  // Slot 3 exists (capacity 4) but is not used.
  for (uint32_t index : {3u, 4u, static_cast<uint32_t>(-1)}) {
    EXPECT_FALSE(ArchiveOpenEntry("Vk7_12.qvc", index)) << index;
    EXPECT_FALSE(gArchiveReader.IsOpen());
    EXPECT_EQ(ArchiveEntrySize("Vk7_12.qvc", index), -1) << index;
  }
}

TEST_F(ArchiveReaderTest, StoredMemberReadInPiecesGivesTheWhole) {
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 0));
  std::string pieces;
  // Uneven sizes, with a read of 0 bytes that must succeed without moving the position: 1 + 5 + 0
  // + 13 = 19 of the 35 bytes, which leaves 16 for the last read.
  for (uint32_t n : {1u, 5u, 0u, 13u}) {
    std::string piece(n, '\0');
    ASSERT_TRUE(ArchiveRead(piece.data(), n));
    pieces += piece;
  }
  std::string rest(kText.size() - pieces.size(), '\0');
  ASSERT_TRUE(ArchiveRead(rest.data(), static_cast<uint32_t>(rest.size())));
  EXPECT_EQ(pieces + rest, kText);
  // Past the member's end: fails and closes.
  char more;
  EXPECT_FALSE(ArchiveRead(&more, 1));
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

TEST_F(ArchiveReaderTest, ZlibMemberReadInPiecesStopsAtItsEnd) {
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 1));
  std::string got;
  std::string piece(1000, '\0');
  // Five reads of 1000 bytes take exactly the 5000 there are. One byte more must fail, although
  // the archive lists another member after this one.
  while (got.size() + piece.size() <= kBig.size()) {
    ASSERT_TRUE(ArchiveRead(piece.data(), 1000));
    got += piece;
  }
  EXPECT_EQ(got, kBig);
  EXPECT_FALSE(ArchiveRead(piece.data(), 1));
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

// A load only has to find and check the member, so a bit-coded one opens; the refusal comes at the
// read. Unlike a read past the end, it does not close the reader, and the caller's buffer is left
// untouched.
TEST_F(ArchiveReaderTest, BitCodedMemberLoadsButEveryReadFailsAndStaysOpen) {
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 2));
  char byte = 'x';
  EXPECT_FALSE(ArchiveRead(&byte, 1));
  EXPECT_TRUE(gArchiveReader.IsOpen());
  EXPECT_FALSE(ArchiveRead(&byte, 1));
  EXPECT_EQ(byte, 'x');
  std::string whole(kCoded.size(), '\0');
  EXPECT_FALSE(ArchiveReadEntry("Vk7_12.qvc", 2, whole.data()));
  EXPECT_EQ(ArchiveLoadEntryAlloc("Vk7_12.qvc", 2, 1), nullptr);
}

TEST_F(ArchiveReaderTest, LoadEntryAllocAddsZeroedExtraBytes) {
  for (uint32_t member : {0u, 1u}) {
    const std::string& want = member == 0 ? kText : kBig;
    std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc("Vk7_12.qvc", member, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(gArchiveReader.Entry().unpackedSize, want.size());
    // Building the string from a bare pointer stops at the first NUL. Neither text contains one,
    // so equality proves that the extra byte sits right behind the last unpacked byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.get())), want);  // NUL at unpackedSize
    std::unique_ptr<uint8_t[]> padded = ArchiveLoadEntryAlloc("Vk7_12.qvc", member, 4);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(std::memcmp(padded.get() + want.size(), "\0\0\0\0", 4), 0);
  }
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

TEST_F(ArchiveReaderTest, LoadEntryAllocOfAMissingMemberIsNullWhateverTheExtra) {
  for (uint32_t extra : {0u, 1u}) {
    // Member 9 is beyond the directory. An extra of 1 must not turn the failure into a one-byte
    // buffer of zeros.
    EXPECT_EQ(ArchiveLoadEntryAlloc("Vk7_12.qvc", 9, extra), nullptr);
    EXPECT_EQ(ArchiveLoadEntryAlloc("NoSuch.qvc", 0, extra), nullptr);
  }
}

TEST_F(ArchiveReaderTest, FunctionFormNamesTheLastMemberAskedForEvenAfterFailure) {
  {
    std::string path = "VK7_12.QVC";
    EXPECT_FALSE(ArchiveLoadEntry(path, 7));
    path.assign("overwritten by the caller");
  }
  // The reader keeps its own copy of the path.
  EXPECT_EQ(gArchiveReader.ArchivePath(), "VK7_12.QVC");
  EXPECT_EQ(gArchiveReader.MemberIndex(), 7u);
  EXPECT_FALSE(ArchiveLoadEntry("Missing.qvc", 2));
  EXPECT_EQ(gArchiveReader.ArchivePath(), "Missing.qvc");
  EXPECT_EQ(gArchiveReader.MemberIndex(), 2u);
}

TEST_F(ArchiveReaderTest, OpeningAMemberEndsThePreviousOne) {
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 1));
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 0));
  std::string text(kText.size(), '\0');
  ASSERT_TRUE(ArchiveRead(text.data(), static_cast<uint32_t>(text.size())));
  EXPECT_EQ(text, kText);
}

TEST_F(ArchiveReaderTest, ObjectsKeepMembersOpenBesideTheFunctionForm) {
  ArchiveReader music;
  ASSERT_TRUE(music.LoadEntry("Vk7_12.qvc", 1));
  // Opened while music still has member 1 of the same file open. The interleaved reads below only
  // come out right if each reader keeps its own position and inflate state.
  ASSERT_TRUE(ArchiveLoadEntry("Vk7_12.qvc", 0));
  std::string head(10, '\0');
  ASSERT_TRUE(music.Read(head.data(), 10));
  EXPECT_EQ(head, kBig.substr(0, 10));
  std::string text(4, '\0');
  ASSERT_TRUE(ArchiveRead(text.data(), 4));
  EXPECT_EQ(text, kText.substr(0, 4));
  EXPECT_EQ(music.MemberIndex(), 1u);
  EXPECT_EQ(gArchiveReader.MemberIndex(), 0u);
}

TEST_F(ArchiveReaderTest, OpenStoredMemberExposesItsPlaceInTheFile) {
  ArchiveReader reader;
  ASSERT_TRUE(reader.LoadEntry("Vk7_12.qvc", 0));
  std::string bytes(kText.size(), '\0');
  // A stored member lies in the file as it is, so it can be read by position without going through
  // Read. The offset counts from the start of the file: a 32-byte header and 4 slots of 32 bytes
  // give 160 for the first member.
  ASSERT_EQ(reader.ArchiveFile().ReadAt(reader.MemberFileOffset(), bytes.data(), bytes.size()),
            static_cast<long long>(bytes.size()));
  EXPECT_EQ(bytes, kText);
  EXPECT_EQ(reader.MemberFileOffset(), 32 + 4 * 32);
}

TEST_F(ArchiveReaderTest, ZlibMemberThatInflatesShortIsThatLong) {
  std::string archive = BuildArchive(1, {{"SHORT", ARCHIVE_ZLIB, "abcdef"}});
  ArchiveEntry slot = archive_test::SlotOf(archive, 0);
  // The stream holds 6 bytes while the slot now claims 10. The load accepts this and reports the 6
  // really inflated; the opposite mismatch, a slot that claims too little, is refused in
  // CraftedArchivesAreRefused.
  slot.unpackedSize = 10;
  archive_test::PutSlot(archive, 0, slot);
  dir_.Write("short.qvc", archive);
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc("short.qvc", 0, 1);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(gArchiveReader.Entry().unpackedSize, 6u);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.get()), "abcdef");
  // The sizes of the slot itself are reported as stored.
  EXPECT_EQ(ArchiveEntrySize("short.qvc", 0), 10);
}

TEST_F(ArchiveReaderTest, ExtractWritesTheUnpackedMember) {
  ASSERT_TRUE(ArchiveExtractEntry("Vk7_12.qvc", 1, "big.txt"));
  EXPECT_EQ(dir_.Read("big.txt"), kBig);
  EXPECT_FALSE(ArchiveExtractEntry("Vk7_12.qvc", 3, "none.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.txt"));
}

// Crafted files: every one is refused by every operation through its failure
// result, and the reader ends closed.
TEST_F(ArchiveReaderTest, CraftedArchivesAreRefused) {
  const std::string good = BuildArchive(4, {{"A", ARCHIVE_STORED, "stored bytes"}, {"B", ARCHIVE_ZLIB, kBig}});
  struct Case {
    const char* what;
    uint32_t member;
    std::function<void(std::string&)> craft;
  };
  // Makes a craft step that decodes slot i, lets change alter it and writes it back. Both are
  // captured by value, as the returned function runs after this call has ended.
  auto slot = [](uint32_t i, auto change) {
    return [i, change](std::string& a) {
      ArchiveEntry e = archive_test::SlotOf(a, i);
      change(e);
      archive_test::PutSlot(a, i, e);
    };
  };
  auto header = [](auto change) {
    return [change](std::string& a) {
      ArchiveHeader h = archive_test::HeaderOf(a);
      change(h);
      archive_test::PutHeader(a, h);
    };
  };
  const Case cases[] = {
      {"bad magic", 0, [](std::string& a) { a[3] = 'X'; }},
      {"used count above capacity", 0, header([](ArchiveHeader& h) { h.usedCount = 5; })},
      {"data start not after the directory", 0, header([](ArchiveHeader& h) { h.dataStart = 32; })},
      {"capacity past the end of the file", 0, header([](ArchiveHeader& h) {
         // The data start matches the million slots, 32 + 1000000 * 32, so only a comparison with
         // the file's size can refuse this header.
         h.capacity = 1000000;
         h.dataStart = 32 + 32000000;
       })},
      {"member outside the file", 0, slot(0, [](ArchiveEntry& e) { e.offset = 1u << 30; })},
      {"member running past the end", 1, slot(1, [](ArchiveEntry& e) { e.storedSize += 1; })},
      {"stored unpacked size 0xFFFFFFFF", 0, slot(0, [](ArchiveEntry& e) { e.unpackedSize = 0xFFFFFFFF; })},
      {"zlib unpacked size 0xFFFFFFFF", 1, slot(1, [](ArchiveEntry& e) { e.unpackedSize = 0xFFFFFFFF; })},
      {"zlib unpacked size beyond its stream", 1, slot(1, [](ArchiveEntry& e) { e.unpackedSize = 4000; })},
      {"bit-coded unpacked size 0xFFFFFFFF", 0, slot(0, [](ArchiveEntry& e) {
         e.method = ARCHIVE_DBC;
         e.unpackedSize = 0xFFFFFFFF;
       })},
      {"unknown method", 0, slot(0, [](ArchiveEntry& e) { e.method = 3; })},
      {"broken zlib stream", 1, [](std::string& a) { a[32 + 4 * 32 + 12 + 2] ^= 0x55; }},
      {"zlib stream whose Adler-32 sum is wrong", 1, [](std::string& a) {
         // The last byte of a zlib stream belongs to its Adler-32 sum, so the data itself still
         // inflates correctly and only the final check can fail.
         const ArchiveEntry e = archive_test::SlotOf(a, 1);
         a[32 + 4 * 32 + e.offset + e.storedSize - 1] ^= 0x01;
       }},
      {"truncated directory", 0, [](std::string& a) { a.resize(32 + 2 * 32 + 5); }},
      {"file shorter than a header", 0, [](std::string& a) { a.resize(20); }},
      {"empty file", 0, [](std::string& a) { a.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string crafted = good;
    c.craft(crafted);
    dir_.Write("crafted.qvc", crafted);
    std::vector<uint8_t> buffer(64 * 1024, 0xEE);
    EXPECT_FALSE(ArchiveLoadEntry("crafted.qvc", c.member));
    EXPECT_FALSE(gArchiveReader.IsOpen());
    EXPECT_FALSE(ArchiveRead(buffer.data(), 4));
    EXPECT_FALSE(ArchiveReadEntry("crafted.qvc", c.member, buffer.data()));
    EXPECT_EQ(ArchiveLoadEntryAlloc("crafted.qvc", c.member, 1), nullptr);
    EXPECT_FALSE(gArchiveReader.IsOpen());
    ArchiveReader object;
    EXPECT_FALSE(object.LoadEntry("crafted.qvc", c.member));
  }
}

}  // namespace
