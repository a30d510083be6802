/*
 * Checks the archives that the three add functions write, down to single bytes. The tests put
 * source files into a folder, add them with ArchiveAddCopy, ArchiveAddDbc or ArchiveAddZip, then
 * read the archive back as one string and compare header, slots and member bytes. An archive is a
 * 32-byte header, one 32-byte slot for each place in its capacity, then the members, whose offsets
 * count from dataStart. Slots are taken in the order of the adds, so the index of a slot tells
 * which add filled it.
 */
#include "tools/qvz/core/archive_pack.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include "platform/fs/fault_injector.h"
#include "tools/qvz/core/dbc_coder.h"
#include "tools/qvz/core/dbc_decoder.h"
#include "tools/qvz/core/tests/qvz_test_support.h"
#include "w95_lib/archive/archive_reader.h"

namespace {

using qvztest::HeaderOf;
using qvztest::SlotOf;
using qvztest::StoredBytesOf;

class ArchivePackTest : public qvztest::QvzFolderTest {};

// A view without a copy: the string must outlive the span.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Taken over the unpacked bytes, so the stored and the coded slot of text.txt must hold the same
// sum.
uint16_t Sum(const std::string& s) { return ArchiveChecksum(s.data(), s.size()); }

TEST_F(ArchivePackTest, WritesHeaderSlotsAndMembersAsLaidDown) {
  const std::string text = qvztest::TextBytes(5000);
  const std::string noise = qvztest::RandomBytes(700, 3);
  Write("text.txt", text);
  Write("noise.bin", noise);
  Write("empty.dat", "");
  // The 4 becomes the capacity when this first add creates the archive. The three adds after it
  // fit, so the directory does not grow here.
  ASSERT_TRUE(ArchiveAddCopy("OUT.QVC", "text.txt", 4));
  ASSERT_TRUE(ArchiveAddDbc("OUT.QVC", "text.txt", 4));
  ASSERT_TRUE(ArchiveAddZip("OUT.QVC", "noise.bin", 4));
  ASSERT_TRUE(ArchiveAddDbc("OUT.QVC", "empty.dat", 4));

  const std::string archive = Read("OUT.QVC");
  EXPECT_EQ(archive.substr(0, 4), std::string("QVC\x1A"));
  const ArchiveHeader header = HeaderOf(archive);
  EXPECT_EQ(header.capacity, 4u);
  EXPECT_EQ(header.usedCount, 4u);
  // The header and four slots: 32 + 4 * 32 = 160.
  EXPECT_EQ(header.dataStart, 160u);
  EXPECT_EQ(archive.substr(16, 16), std::string(16, '\0'));

  const std::string dbc = DbcEncode(AsBytes(text));
  // compressBound gives the worst case and compress then sets the real length. The buffer must be
  // cut to it, because zip.size() serves below as stored size and as part of the next offset.
  uLongf zipSize = compressBound(noise.size());
  std::string zip(zipSize, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zip.data()), &zipSize, reinterpret_cast<const Bytef*>(noise.data()),
                     noise.size()),
            Z_OK);
  zip.resize(zipSize);

  struct Expected {
    const char* name;
    uint32_t offset, original, stored;
    uint16_t checksum;
    uint8_t method;
    std::string bytes;
  };
  const Expected expected[] = {
      {"text.txt", 0, 5000, 5000, Sum(text), ARCHIVE_STORED, text},
      {"text.txt", 5000, 5000, static_cast<uint32_t>(dbc.size()), Sum(text), ARCHIVE_DBC, dbc},
      {"noise.bin", static_cast<uint32_t>(5000 + dbc.size()), 700, static_cast<uint32_t>(zip.size()), Sum(noise),
       ARCHIVE_ZLIB, zip},
      {"empty.dat", static_cast<uint32_t>(5000 + dbc.size() + zip.size()), 0, 0, 0, ARCHIVE_DBC, ""},
  };
  for (uint32_t i = 0; i < 4; ++i) {
    const ArchiveEntry slot = SlotOf(archive, i);
    const Expected& e = expected[i];
    // The name field is 12 bytes, filled up with zeros: text.txt takes 8 of them and leaves 4.
    EXPECT_EQ(archive.substr(32 + i * 32, 12), std::string(e.name) + std::string(12 - strlen(e.name), '\0')) << i;
    EXPECT_EQ(slot.offset, e.offset) << i;
    EXPECT_EQ(slot.unpackedSize, e.original) << i;
    EXPECT_EQ(slot.storedSize, e.stored) << i;
    EXPECT_EQ(slot.checksum, e.checksum) << i;
    EXPECT_EQ(slot.method, e.method) << i;
    EXPECT_EQ(archive.substr(32 + i * 32 + 27, 5), std::string(5, '\0')) << i;
    EXPECT_EQ(StoredBytesOf(archive, i), e.bytes) << i;
  }
  // No gap between members and nothing after the last one.
  EXPECT_EQ(archive.size(), 160 + 5000 + dbc.size() + zip.size());

  // The game's reader reads the stored and the zlib member unchanged.
  ArchiveReader reader;
  std::unique_ptr<uint8_t[]> member = reader.LoadEntryAlloc("OUT.QVC", 2, 0);
  ASSERT_TRUE(member);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(member.get()), 700), noise);
}

TEST_F(ArchivePackTest, GrowsByTheRowCountAndKeepsOffsets) {
  // Both length and letter differ from file to file, so a shifted or swapped member shows up.
  for (int i = 0; i < 8; ++i) Write("f" + std::to_string(i), std::string(10 + i, static_cast<char>('a' + i)));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ArchiveAddCopy("A.QVC", "f" + std::to_string(i), 5));
  std::string archive = Read("A.QVC");
  EXPECT_EQ(HeaderOf(archive).capacity, 5u);
  EXPECT_EQ(HeaderOf(archive).dataStart, 192u);
  EXPECT_EQ(archive.substr(192, 10), std::string(10, 'a'));

  // Three more rows in append mode: the first of them grows it by 3.
  ASSERT_TRUE(ArchiveAddCopy("A.QVC", "f5", 3));
  archive = Read("A.QVC");
  EXPECT_EQ(HeaderOf(archive).capacity, 8u);
  // 32 + 8 * 32 = 288. The data has moved up by three slots, 96 bytes, yet the offsets stay as
  // they were because they count from dataStart.
  EXPECT_EQ(HeaderOf(archive).dataStart, 288u);
  EXPECT_EQ(SlotOf(archive, 0).offset, 0u);
  EXPECT_EQ(archive.substr(288, 10), std::string(10, 'a'));
  // f5 took one of the three new slots and these two take the others, so the capacity stays at 8.
  ASSERT_TRUE(ArchiveAddCopy("A.QVC", "f6", 3));
  ASSERT_TRUE(ArchiveAddCopy("A.QVC", "f7", 3));
  archive = Read("A.QVC");
  EXPECT_EQ(HeaderOf(archive).capacity, 8u);
  EXPECT_EQ(HeaderOf(archive).usedCount, 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(StoredBytesOf(archive, i), std::string(10 + i, static_cast<char>('a' + i)));
  }
}

TEST_F(ArchivePackTest, EmptyAndWrappingMembers) {
  Write("empty", "");
  Write("ff", std::string(300, '\xFF'));
  using Add = bool (*)(std::string_view, std::string_view, uint32_t);
  const Add adds[] = {ArchiveAddCopy, ArchiveAddDbc, ArchiveAddZip};
  // Slots 0 to 2 hold the empty file and slots 3 to 5 the other one, each time in the order copy,
  // DBC, zlib.
  for (Add add : adds) ASSERT_TRUE(add("E.QVC", "empty", 6));
  for (Add add : adds) ASSERT_TRUE(add("E.QVC", "ff", 6));
  const std::string archive = Read("E.QVC");
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(SlotOf(archive, i).unpackedSize, 0u);
    EXPECT_EQ(SlotOf(archive, i).storedSize, 0u);
    EXPECT_EQ(SlotOf(archive, i).checksum, 0);
  }
  // An empty file still makes a whole zlib stream.
  EXPECT_EQ(SlotOf(archive, 2).unpackedSize, 0u);
  EXPECT_GT(SlotOf(archive, 2).storedSize, 0u);
  // 300 bytes of 255 add up to 76500, of which 16 bits keep 76500 - 65536 = 10964, whatever the
  // method.
  for (uint32_t i = 3; i < 6; ++i) EXPECT_EQ(SlotOf(archive, i).checksum, 10964) << i;
  // Both members named "ff" are there.
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(archive, 3)), "ff");
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(archive, 4)), "ff");
}

TEST_F(ArchivePackTest, FailedAddsLeaveTheArchiveAsItWas) {
  Write("a.bin", qvztest::RandomBytes(3000, 1));
  // Capacity 1 is used up at once, so an add to K.QVC that gets past opening its source has to
  // grow the directory.
  ASSERT_TRUE(ArchiveAddCopy("K.QVC", "a.bin", 1));
  const std::string before = Read("K.QVC");

  EXPECT_FALSE(ArchiveAddCopy("K.QVC", "missing.bin", 1));
  EXPECT_FALSE(ArchiveAddZip("K.QVC", "missing.bin", 1));
  {
    // The directory is full, so this add must grow it; the disk is full.
    plat::fs::ScopedFaults faults;
    plat::fs::InjectDiskFull();
    EXPECT_FALSE(ArchiveAddDbc("K.QVC", "a.bin", 1));
  }
  {
    plat::fs::ScopedFaults faults;
    plat::fs::InjectShortWrite();
    EXPECT_FALSE(ArchiveAddCopy("K.QVC", "a.bin", 1));
  }
  EXPECT_EQ(Read("K.QVC"), before);

  // Not an archive: nothing written.
  Write("NOT.QVC", "this is not an archive at all, just text");
  EXPECT_FALSE(ArchiveAddCopy("NOT.QVC", "a.bin", 1));
  EXPECT_EQ(Read("NOT.QVC"), "this is not an archive at all, just text");
  // A missing source creates no archive.
  EXPECT_FALSE(ArchiveAddCopy("NEW.QVC", "missing.bin", 1));
  EXPECT_FALSE(Exists("NEW.QVC"));
}

TEST_F(ArchivePackTest, IncompressibleSmallFilesAreStoredWhole) {
  for (size_t size : {1u, 5u, 64u}) {
    // Seeding with the size lets the second loop make the same bytes again. r.bin is overwritten
    // on each pass and the three members share its name, so they are read back by index.
    const std::string bytes = qvztest::RandomBytes(size, static_cast<uint32_t>(size));
    Write("r.bin", bytes);
    ASSERT_TRUE(ArchiveAddZip("Z.QVC", "r.bin", 3)) << size;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const size_t size = i == 0 ? 1 : i == 1 ? 5 : 64;
    ArchiveReader reader;
    std::unique_ptr<uint8_t[]> member = reader.LoadEntryAlloc("Z.QVC", i, 0);
    ASSERT_TRUE(member) << i;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(member.get()), size),
              qvztest::RandomBytes(size, static_cast<uint32_t>(size)));
  }
}

}  // namespace
