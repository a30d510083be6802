/*
 * Pins down the rules of the archive format on values built in memory, without opening a file. The
 * checksum and name tests cover what goes into a slot. The validity tests hand the header and
 * entry checks plain structs with a claimed file size, and many of their cases sit on a limit,
 * just past it, or wrap in 32 bits.
 */
#include "w95_lib/archive/archive_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveChecksum, SumsUnsignedBytesAndWraps) {
  const std::string ff(300, '\xFF');
  // 300 x 255 = 76500, which leaves 10964 in 16 bits. Bytes read as signed would add -1 each and
  // give 65236.
  EXPECT_EQ(ArchiveChecksum(ff.data(), ff.size()), 76500 - 65536);
  const uint8_t mixed[] = {0x80, 0x01, 0xFE};
  EXPECT_EQ(ArchiveChecksum(mixed, sizeof mixed), 0x80 + 0x01 + 0xFE);
  // Continuing a sum gives the sum of the whole.
  EXPECT_EQ(ArchiveChecksum(ff.data() + 100, 200, ArchiveChecksum(ff.data(), 100)), 76500 - 65536);
}

TEST(ArchiveEntryName, KeepsTwelveBytesWithoutTerminator) {
  struct Case {
    const char* given;
    std::string stored;
  };
  // The explicit length 12 keeps the padding nulls in the expected string; a bare literal would
  // stop after P_MAP.
  for (const Case& c : {Case{"P_MAP", std::string("P_MAP\0\0\0\0\0\0\0", 12)},
                        Case{"DLG_MP3_INFO", "DLG_MP3_INFO"},
                        Case{"Maps\\LongerThanTwelve.qvk", "Maps\\LongerT"}}) {
    ArchiveEntry entry{};
    ArchiveSetEntryName(entry, c.given);
    EXPECT_EQ(std::string(entry.name, 12), c.stored) << c.given;
    // A name that fills all twelve bytes has no null, so find returns npos and substr keeps the
    // whole string.
    EXPECT_EQ(ArchiveEntryNameOf(entry), c.stored.substr(0, c.stored.find('\0'))) << c.given;
  }
}

ArchiveHeader Header(uint32_t capacity, uint32_t used) {
  ArchiveHeader header = ArchiveNewHeader();
  header.capacity = capacity;
  header.usedCount = used;
  header.dataStart = 32 + capacity * 32;
  return header;
}

TEST(ArchiveHeaderValid, ChecksMagicDataStartAndCounts) {
  struct Case {
    const char* what;
    ArchiveHeader header;
    long long fileSize;
    bool valid;
  };
  ArchiveHeader badMagic = Header(4, 1);
  badMagic.magic = 0x1A435650;
  ArchiveHeader badStart = Header(4, 1);
  badStart.dataStart = 32;
  // The data start stays 32, which is what a 32-bit sum gives for this capacity, so a check done
  // in 32 bits would pass it.
  ArchiveHeader hugeCapacity = Header(0, 0);
  hugeCapacity.capacity = 0x08000000;  // 32 + capacity x 32 wraps to 32 in 32 bits
  // Four slots end at 32 + 4 x 32 = 160, so a file of 160 bytes just holds the directory and one
  // of 159 does not.
  const Case cases[] = {
      {"new archive", ArchiveNewHeader(), 32, true},
      {"full", Header(4, 4), 160, true},
      {"bad magic", badMagic, 1000, false},
      {"data start not 32 + capacity x 32", badStart, 1000, false},
      {"capacity that wraps the data start", hugeCapacity, 1000, false},
      {"used count above capacity", Header(4, 5), 1000, false},
      {"directory beyond the end of the file", Header(4, 1), 159, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ArchiveHeaderValid(c.header, c.fileSize), c.valid) << c.what;
}

TEST(ArchiveEntryValid, ChecksRangeSizesAndMethod) {
  const ArchiveHeader header = Header(2, 1);  // data start 96
  const long long fileSize = 96 + 100;       // 100 bytes of data
  struct Case {
    const char* what;
    uint32_t offset, unpacked, stored;
    uint8_t method;
    bool valid;
  };
  // Offsets count from the data start: 40 + 60 = 100 is the end of the data, 41 + 60 = 101 is past
  // it. 0xFFFFFFF0 + 32 wraps to 16 in 32 bits and would seem to fit.
  const Case cases[] = {
      {"stored, ends at the end of the file", 40, 60, 60, ARCHIVE_STORED, true},
      {"stored, one byte past the end", 41, 60, 60, ARCHIVE_STORED, false},
      {"offset that wraps with the size", 0xFFFFFFF0u, 32, 32, ARCHIVE_STORED, false},
      {"stored with sizes that differ", 0, 10, 9, ARCHIVE_STORED, false},
      {"stored, unpacked size 0xFFFFFFFF", 0, 0xFFFFFFFFu, 100, ARCHIVE_STORED, false},
      {"zlib inside", 0, 5000, 100, ARCHIVE_ZLIB, true},
      {"zlib claiming more than its bytes inflate to", 0, 100 * 1032 + 1, 100, ARCHIVE_ZLIB, false},
      {"zlib, unpacked size 0xFFFFFFFF", 0, 0xFFFFFFFFu, 100, ARCHIVE_ZLIB, false},
      {"bit-coded inside", 0, 500, 100, ARCHIVE_DBC, true},
      {"bit-coded, unpacked size 0xFFFFFFFF", 0, 0xFFFFFFFFu, 100, ARCHIVE_DBC, false},
      {"unknown method 3", 0, 10, 10, 3, false},
      {"unknown method 255", 0, 10, 10, 255, false},
  };
  for (const Case& c : cases) {
    ArchiveEntry entry{};
    entry.offset = c.offset;
    entry.unpackedSize = c.unpacked;
    entry.storedSize = c.stored;
    entry.method = c.method;
    EXPECT_EQ(ArchiveEntryValid(entry, header, fileSize), c.valid) << c.what;
  }
}

TEST(ArchiveEntryValid, CapsZlibMembersBeforeAllocation) {
  ArchiveHeader header = Header(1, 1);
  ArchiveEntry entry{};
  entry.method = ARCHIVE_ZLIB;
  // Large enough that the inflation limit, 1048576 x 1032 = 1082130432 bytes, does not refuse a
  // member exactly at the cap.
  entry.storedSize = 1u << 20;
  entry.unpackedSize = ARCHIVE_MAX_UNPACKED;
  const long long fileSize = 64 + entry.storedSize;
  EXPECT_TRUE(ArchiveEntryValid(entry, header, fileSize));
  entry.unpackedSize = ARCHIVE_MAX_UNPACKED + 1;
  EXPECT_FALSE(ArchiveEntryValid(entry, header, fileSize));
}

}  // namespace
