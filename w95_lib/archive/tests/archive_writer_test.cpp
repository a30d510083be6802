/*
 * Checks writing archives: the tests add members through free functions, which share the global
 * gArchiveWriter, or through an ArchiveWriter object, then judge the result from the raw file
 * bytes and by reading it back with the archive reader. A member is begun, given its data in one
 * or more pieces and ended; only then does it count, and the archive stays open until it is
 * closed. Faults injected into the file layer strike chosen writes or renames, and a failed add
 * must leave the earlier bytes and no other file.
 */
#include "w95_lib/archive/archive_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/fault_injector.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/services/game_folder.h"

namespace {

using archive_test::HeaderOf;
using archive_test::SlotOf;

class ArchiveWriterTest : public ::testing::Test {
 protected:
  ArchiveWriterTest() : folder_(dir_.path()) {}
  // The body runs before the members are destroyed, so neither shared object holds a file when the
  // temporary folder goes.
  ~ArchiveWriterTest() override {
    ArchiveWriterClose();
    ArchiveClose();
  }

  std::string Bytes(std::string_view name) const { return dir_.Read(name); }
  // Reads a member back through the archive reader. A failure becomes a marker text instead of an
  // assertion, so the caller's comparison fails and prints which step went wrong.
  std::string Member(std::string_view archive, uint32_t index) {
    const int64_t size = ArchiveEntrySize(archive, index);
    if (size < 0) return "<missing>";
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!ArchiveReadEntry(archive, index, bytes.data())) return "<unreadable>";
    return bytes;
  }
  // growth is the number of slots a new archive gets and a full one gains. The method defaults to
  // stored, so a test names it only where it matters.
  bool Add(std::string_view archive, std::string_view name, std::string_view bytes, uint32_t growth,
           uint8_t method = ARCHIVE_STORED) {
    return ArchiveAddEntry(archive, name, bytes.data(), static_cast<uint32_t>(bytes.size()), growth, method);
  }
  // Names in the folder: no temporary file may stay behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  plat::fs::ScopedFaults faults_;
};

TEST_F(ArchiveWriterTest, FirstMemberOfANewArchiveWithStep50) {
  for (bool existingEmptyFile : {false, true}) {
    SCOPED_TRACE(existingEmptyFile);
    std::filesystem::remove(dir_ / "new.qvk");
    if (existingEmptyFile) dir_.Write("new.qvk", "");
    ASSERT_TRUE(Add("new.qvk", "P_MAP", "map bytes", 50));
    const std::string file = Bytes("new.qvk");
    const ArchiveHeader header = HeaderOf(file);
    EXPECT_EQ(std::string(file.data(), 4), "QVC\x1A");
    EXPECT_EQ(header.capacity, 50u);
    EXPECT_EQ(header.usedCount, 1u);
    // The directory takes 32 + 50 * 32 = 1632 bytes, and the data follows it directly.
    EXPECT_EQ(header.dataStart, 1632u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.reserved), 16), std::string(16, '\0'));
    const ArchiveEntry slot = SlotOf(file, 0);
    EXPECT_EQ(ArchiveEntryNameOf(slot), "P_MAP");
    EXPECT_EQ(slot.offset, 0u);
    EXPECT_EQ(slot.unpackedSize, 9u);
    EXPECT_EQ(slot.storedSize, 9u);
    EXPECT_EQ(slot.method, ARCHIVE_STORED);
    EXPECT_EQ(file.substr(32 + 32, 49 * 32), std::string(49 * 32, '\0'));
    EXPECT_EQ(file.substr(1632), "map bytes");
    EXPECT_EQ(Files(), std::vector<std::string>{"new.qvk"});
  }
}

TEST_F(ArchiveWriterTest, GrowthKeepsEveryEarlierMemberAtItsOffset) {
  const std::vector<std::string> members = {"first", archive_test::NoiseBytes(3000)};
  for (size_t i = 0; i < members.size(); ++i) {
    ASSERT_TRUE(Add("save.sav", "M" + std::to_string(i), members[i], 2, i == 1 ? ARCHIVE_ZLIB : ARCHIVE_STORED));
  }
  const std::string before = Bytes("save.sav");
  ASSERT_EQ(HeaderOf(before).capacity, 2u);

  ASSERT_TRUE(Add("save.sav", "GROWN", "after growth", 2));
  const std::string after = Bytes("save.sav");
  const ArchiveHeader header = HeaderOf(after);
  EXPECT_EQ(header.capacity, 4u);
  EXPECT_EQ(header.usedCount, 3u);
  EXPECT_EQ(header.dataStart, 32u + 4 * 32);
  for (uint32_t i = 0; i < 2; ++i) {
    // The slots are unchanged, so the offsets are, and the data moved as a whole.
    EXPECT_EQ(after.substr(32 + i * 32, 32), before.substr(32 + i * 32, 32));
    EXPECT_EQ(Member("save.sav", i), members[i]);
  }
  // The old data began at 32 + 2 * 32 = 96 and now begins at 160. Slot offsets count from the data
  // start, which is why the block can move by 64 bytes without a slot being rewritten.
  EXPECT_EQ(after.substr(header.dataStart, before.size() - 96), before.substr(96));
  EXPECT_EQ(Member("save.sav", 2), "after growth");
  EXPECT_EQ(Files(), std::vector<std::string>{"save.sav"});
}

TEST_F(ArchiveWriterTest, MembersWrittenInPiecesAndTheirChecksums) {
  ASSERT_TRUE(ArchiveBeginEntry("a.qvc", "PIECES", 5, ARCHIVE_STORED));
  // Bytes of 0xF0 tell an unsigned sum from a signed one: 294 + 10 * 240 = 2694, whereas signed
  // chars would count -16 each and give 134.
  const std::string high(10, '\xF0');
  ASSERT_TRUE(ArchiveWriteEntryData("abc", 3));
  ASSERT_TRUE(ArchiveWriteEntryData(high.data(), 10));
  ASSERT_TRUE(ArchiveEndEntry());
  ArchiveWriterClose();
  EXPECT_EQ(Member("a.qvc", 0), "abc" + high);
  // One checksum: the sum of the bytes as unsigned values.
  EXPECT_EQ(SlotOf(Bytes("a.qvc"), 0).checksum, 'a' + 'b' + 'c' + 10 * 0xF0);
}

TEST_F(ArchiveWriterTest, ShortIncompressibleZlibMembersAreWritten) {
  // Noise does not shrink, and a zlib stream adds its own header and Adler-32 sum, so these
  // members come out longer than they went in. They must still be kept as zlib; even the empty one
  // has a stream.
  for (size_t n : {0u, 1u, 7u, 100u}) {
    const std::string noise = archive_test::NoiseBytes(n, static_cast<uint32_t>(n + 3));
    ASSERT_TRUE(Add("z.qvc", "NOISE", noise, 10, ARCHIVE_ZLIB)) << n;
  }
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(SlotOf(Bytes("z.qvc"), i).method, ARCHIVE_ZLIB);
  EXPECT_EQ(Member("z.qvc", 3), archive_test::NoiseBytes(100, 103));
  EXPECT_EQ(Member("z.qvc", 0), "");
}

// The writer keeps its compressor from one member to the next; each member
// must still be exactly the stream zlib's compress makes of it, above and
// below the size of the output room it keeps.
TEST_F(ArchiveWriterTest, ZlibMembersAreWhatCompressMakes) {
  // Noise that stays large, 6 MiB of one letter that shrink to little, an empty member and a mixed
  // one: state left over from one stream would spoil the next.
  const std::vector<std::string> members = {archive_test::NoiseBytes(70000, 5), std::string(6 << 20, 'a'), "",
                                            std::string(3000, 'b') + archive_test::NoiseBytes(300, 9)};
  for (const std::string& m : members) ASSERT_TRUE(Add("z.qvc", "Z", m, 10, ARCHIVE_ZLIB));
  const std::string file = Bytes("z.qvc");
  for (uint32_t i = 0; i < members.size(); ++i) {
    const std::string& m = members[i];
    // compress reads size as the room available and sets it to the length produced, so the buffer
    // starts at the worst case and is cut afterwards.
    uLongf size = compressBound(m.size());
    std::string expected(size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(expected.data()), &size, reinterpret_cast<const Bytef*>(m.data()),
                       m.size()),
              Z_OK);
    expected.resize(size);
    const ArchiveEntry slot = SlotOf(file, i);
    EXPECT_EQ(file.substr(HeaderOf(file).dataStart + slot.offset, slot.storedSize), expected) << i;
    EXPECT_EQ(Member("z.qvc", i), m) << i;
  }
}

TEST_F(ArchiveWriterTest, MethodsOtherThanZlibAreStored) {
  for (uint8_t method : {1, 3, 200}) ASSERT_TRUE(Add("m.qvc", "X", "plain", 4, method));
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(SlotOf(Bytes("m.qvc"), i).method, ARCHIVE_STORED);
}

TEST_F(ArchiveWriterTest, AddFileCopiesLargeFilesInChunks) {
  const std::string big = archive_test::NoiseBytes(3 * 1048576, 9);
  dir_.Write("Data/big.bin", big);
  for (uint8_t method : {ARCHIVE_STORED, ARCHIVE_DBC, ARCHIVE_ZLIB}) {
    // The path is found despite its backslash and capitals, while the slot keeps the name exactly
    // as it was passed.
    ASSERT_TRUE(ArchiveAddFile("files.qvc", "DATA\\BIG.BIN", method)) << int{method};
  }
  const std::string file = Bytes("files.qvc");
  // This call takes no growth step; a new archive made by it gets 20 slots.
  EXPECT_EQ(HeaderOf(file).capacity, 20u);
  for (uint32_t i = 0; i < 3; ++i) {
    const ArchiveEntry slot = SlotOf(file, i);
    EXPECT_EQ(ArchiveEntryNameOf(slot), "DATA\\BIG.BIN");
    EXPECT_EQ(slot.unpackedSize, big.size());
    EXPECT_EQ(slot.checksum, ArchiveChecksum(big.data(), big.size()));
    EXPECT_EQ(slot.method, i == 2 ? ARCHIVE_ZLIB : ARCHIVE_STORED);
    if (i < 2) {
      EXPECT_EQ(slot.storedSize, big.size());
    }
    EXPECT_EQ(Member("files.qvc", i), big);
  }
  EXPECT_FALSE(ArchiveAddFile("files.qvc", "missing.bin", ARCHIVE_STORED));
  // Method 3 is refused here, whereas ArchiveAddEntry accepts it and stores the bytes plainly.
  EXPECT_FALSE(ArchiveAddFile("files.qvc", "Data/big.bin", 3));
  EXPECT_EQ(HeaderOf(Bytes("files.qvc")).usedCount, 3u);
}

TEST_F(ArchiveWriterTest, AddFromArchiveCopiesMembers) {
  const std::string text(4000, 'k');
  ASSERT_TRUE(Add("VK7_17.QVC", "STORED", "stored source", 4));
  ASSERT_TRUE(Add("VK7_17.QVC", "ZLIB", text, 4, ARCHIVE_ZLIB));
  dir_.Write("coded.qvc", archive_test::BuildArchive(1, {{"CODED", ARCHIVE_DBC, "xyz"}}));

  ASSERT_TRUE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 0, ARCHIVE_STORED));
  ASSERT_TRUE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 1, ARCHIVE_STORED));
  ASSERT_TRUE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 0, ARCHIVE_ZLIB));
  ASSERT_TRUE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 1, ARCHIVE_ZLIB));
  const std::string source = Bytes("VK7_17.QVC");
  const std::string copy = Bytes("copy.qvc");
  // The copy is named after the source archive's path, not after the member STORED.
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(copy, 0)), "VK7_17.QVC");
  EXPECT_EQ(Member("copy.qvc", 0), "stored source");
  EXPECT_EQ(Member("copy.qvc", 1), text);
  EXPECT_EQ(SlotOf(copy, 1).method, ARCHIVE_STORED);
  EXPECT_EQ(SlotOf(copy, 2).method, ARCHIVE_ZLIB);
  EXPECT_EQ(Member("copy.qvc", 2), "stored source");
  // A zlib member is copied raw: the same stream, sizes and checksum.
  const ArchiveEntry from = SlotOf(source, 1), to = SlotOf(copy, 3);
  EXPECT_EQ(to.storedSize, from.storedSize);
  EXPECT_EQ(to.unpackedSize, from.unpackedSize);
  EXPECT_EQ(to.checksum, from.checksum);
  EXPECT_EQ(copy.substr(HeaderOf(copy).dataStart + to.offset, to.storedSize),
            source.substr(HeaderOf(source).dataStart + from.offset, from.storedSize));
  EXPECT_EQ(Member("copy.qvc", 3), text);

  // Refused before anything is written: method 1, unknown methods, bit-coded
  // sources and missing members.
  const std::string whole = Bytes("copy.qvc");
  EXPECT_FALSE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 0, ARCHIVE_DBC));
  EXPECT_FALSE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 0, 3));
  EXPECT_FALSE(ArchiveAddFromArchive("copy.qvc", "coded.qvc", 0, ARCHIVE_STORED));
  EXPECT_FALSE(ArchiveAddFromArchive("copy.qvc", "VK7_17.QVC", 2, ARCHIVE_STORED));
  // With a target that does not exist yet, a refusal must not leave a new archive behind.
  EXPECT_FALSE(ArchiveAddFromArchive("fresh.qvc", "VK7_17.QVC", 0, ARCHIVE_DBC));
  EXPECT_EQ(Bytes("copy.qvc"), whole);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fresh.qvc"));
}

TEST_F(ArchiveWriterTest, ARawZlibCopyKeepsTheSourceSlotAsItIs) {
  // A slot that claims more than its stream inflates to, and a checksum of
  // its own: the copy records both as the source archive does.
  std::string source = archive_test::BuildArchive(2, {{"ZLIB", ARCHIVE_ZLIB, std::string(300, 'q')}});
  ArchiveEntry slot = SlotOf(source, 0);
  // The stream inflates to 300 bytes with a checksum of 300 * 113 = 33900, so a copy that
  // recomputed either value would not match 400 and 0x1234.
  slot.unpackedSize = 400;
  slot.checksum = 0x1234;
  archive_test::PutSlot(source, 0, slot);
  dir_.Write("source.qvc", source);

  ASSERT_TRUE(ArchiveAddFromArchive("copy.qvc", "source.qvc", 0, ARCHIVE_ZLIB));
  const ArchiveEntry copied = SlotOf(Bytes("copy.qvc"), 0);
  EXPECT_EQ(copied.method, ARCHIVE_ZLIB);
  EXPECT_EQ(copied.unpackedSize, 400u);
  EXPECT_EQ(copied.storedSize, slot.storedSize);
  EXPECT_EQ(copied.checksum, 0x1234);
}

TEST_F(ArchiveWriterTest, FilesThatAreNotArchivesAreLeftAlone) {
  // At 43 bytes this is long enough for a 32-byte header and can only be refused by its content;
  // the second text starts with the right magic but is shorter than a header. Unlike an empty
  // file, neither may be overwritten.
  const std::string notArchive = "this is a text file, not an archive at all.";
  for (const std::string& content : {notArchive, std::string("QVC\x1A short")}) {
    dir_.Write("text.qvc", content);
    EXPECT_FALSE(Add("text.qvc", "X", "bytes", 5));
    EXPECT_EQ(Bytes("text.qvc"), content);
  }
}

TEST_F(ArchiveWriterTest, FullDirectoryWithGrowthStep0CannotGrow) {
  ASSERT_TRUE(Add("a.qvc", "A", "a", 1));
  const std::string before = Bytes("a.qvc");
  // The only slot is taken and growing by 0 yields no other, so the add has to fail.
  EXPECT_FALSE(Add("a.qvc", "B", "b", 0));
  EXPECT_EQ(Bytes("a.qvc"), before);
}

// Every failure, wherever it strikes, leaves the archive byte for byte as it
// was and no temporary file behind.
TEST_F(ArchiveWriterTest, FailedAddsLeaveTheArchiveAsItWas) {
  struct Case {
    const char* what;
    bool grows;  // the add needs a new slot
    void (*arm)();
  };
  // The numbers count operations from the moment of arming. An add in place writes the data, then
  // the slot, then the header, so the used count changes last; a growing add makes further writes
  // for its temporary file and then renames it into place.
  const Case cases[] = {
      {"short write of the data, in place", false, [] { plat::fs::InjectShortWrite(1); }},
      {"short write of the slot, in place", false, [] { plat::fs::InjectShortWrite(2); }},
      {"short write of the header, in place", false, [] { plat::fs::InjectShortWrite(3); }},
      {"disk full from the slot on, in place", false, [] { plat::fs::InjectDiskFull(2); }},
      {"rename failure, growing", true, [] { plat::fs::InjectRenameFailure(1); }},
      {"short write while copying the data, growing", true, [] { plat::fs::InjectShortWrite(4); }},
      {"disk full for the temporary file, growing", true, [] { plat::fs::InjectDiskFull(1); }},
      {"short write of the header, growing", true, [] { plat::fs::InjectShortWrite(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / "game.sav");
    // A step of 1 leaves the directory full, so the next add must grow; a step of 4 leaves three
    // free slots for an add in place.
    ASSERT_TRUE(Add("game.sav", "ONE", "first member", c.grows ? 1 : 4));
    const std::string before = Bytes("game.sav");
    // Armed only after the first add, so that its writes are not counted.
    c.arm();
    EXPECT_FALSE(Add("game.sav", "TWO", std::string(5000, 'z'), 1));
    plat::fs::ClearFaults();
    // This compares the length too: any of the 5000 bytes already appended must be cut off again.
    EXPECT_EQ(Bytes("game.sav"), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"game.sav"});
    EXPECT_EQ(Member("game.sav", 0), "first member");
    // The writer is usable again.
    ASSERT_TRUE(Add("game.sav", "TWO", "second", 1));
    EXPECT_EQ(Member("game.sav", 1), "second");
  }
}

TEST_F(ArchiveWriterTest, FailedCreationLeavesNoFile) {
  // A new archive is also put in place by a rename; when that fails, neither the target nor the
  // temporary file may remain.
  plat::fs::InjectRenameFailure(1);
  EXPECT_FALSE(Add("new.qvc", "A", "bytes", 5));
  EXPECT_TRUE(Files().empty());
}

TEST_F(ArchiveWriterTest, FailedWriteClosesTheWriterAndEndFails) {
  ASSERT_TRUE(Add("w.qvc", "A", "a", 4));
  const std::string before = Bytes("w.qvc");
  ASSERT_TRUE(ArchiveBeginEntry("w.qvc", "B", 4, ARCHIVE_STORED));
  ASSERT_TRUE(ArchiveWriteEntryData("good", 4));
  // Armed here, the fault strikes the second piece after the first was accepted. ArchiveEndEntry
  // then has no member to finish, and the first piece must vanish as well.
  plat::fs::InjectShortWrite(1);
  EXPECT_FALSE(ArchiveWriteEntryData("this half-written piece", 23));
  EXPECT_FALSE(gArchiveWriter.IsOpen());
  EXPECT_FALSE(ArchiveEndEntry());
  EXPECT_EQ(Bytes("w.qvc"), before);
}

TEST_F(ArchiveWriterTest, MemberNotEndedIsDiscardedAtClose) {
  for (uint32_t growth : {4u, 1u}) {  // in place, then through a growth
    SCOPED_TRACE(growth);
    std::filesystem::remove(dir_ / "c.qvc");
    ASSERT_TRUE(Add("c.qvc", "A", "a", 1));
    const std::string before = Bytes("c.qvc");
    ASSERT_TRUE(ArchiveBeginEntry("c.qvc", "B", growth, ARCHIVE_STORED));
    ASSERT_TRUE(ArchiveWriteEntryData("abandoned", 9));
    // Closing without ArchiveEndEntry drops the member: no slot may appear and the bytes already
    // written must be gone.
    ArchiveWriterClose();
    EXPECT_EQ(Bytes("c.qvc"), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"c.qvc"});
  }
}

TEST_F(ArchiveWriterTest, ArchiveStaysOpenBetweenEndAndClose) {
  ASSERT_TRUE(ArchiveBeginEntry("o.qvc", "A", 2, ARCHIVE_STORED));
  ASSERT_TRUE(ArchiveWriteEntryData("x", 1));
  ASSERT_TRUE(ArchiveEndEntry());
  // Ending a member leaves the archive open for a further ArchiveBeginEntry; until then there is
  // no member for data or another end to apply to.
  EXPECT_TRUE(gArchiveWriter.IsOpen());
  EXPECT_FALSE(ArchiveWriteEntryData("y", 1));  // no member in progress
  EXPECT_FALSE(ArchiveEndEntry());
  ArchiveWriterClose();
  EXPECT_FALSE(gArchiveWriter.IsOpen());
  EXPECT_EQ(HeaderOf(Bytes("o.qvc")).usedCount, 1u);
  EXPECT_EQ(Member("o.qvc", 0), "x");
}

TEST_F(ArchiveWriterTest, EncodedMembersForPackers) {
  // A packer's own coding: bytes stored as given, the slot describing the
  // decoded member.
  const std::string original = "original bytes";
  ArchiveWriter writer;
  ASSERT_TRUE(writer.BeginEntry("pack.qvc", "file.txt", 5, ARCHIVE_STORED));
  ASSERT_TRUE(writer.WriteStoredData("coded", 5));
  // Must come before EndEntry, which completes the member. It sets the unpacked size and checksum
  // and replaces the method given to BeginEntry; the stored size stays at the 5 bytes written,
  // against 14 unpacked.
  writer.SetEntryContent(static_cast<uint32_t>(original.size()), ArchiveChecksum(original.data(), original.size()),
                         ARCHIVE_DBC);
  ASSERT_TRUE(writer.EndEntry());
  writer.Close();
  const ArchiveEntry slot = SlotOf(Bytes("pack.qvc"), 0);
  EXPECT_EQ(slot.method, ARCHIVE_DBC);
  EXPECT_EQ(slot.storedSize, 5u);
  EXPECT_EQ(slot.unpackedSize, original.size());
  EXPECT_TRUE(ArchiveLoadEntry("pack.qvc", 0));
}

}  // namespace
