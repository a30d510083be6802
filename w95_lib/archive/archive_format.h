// The packed archive (".qvc"): a 32-byte header, a directory of 32-byte slots,
// then the members' stored bytes. Members are found by index; offsets count
// from the data start, so growing the directory moves the data region without
// touching any slot. Everything is little-endian and packed.
//
//   0                  ArchiveHeader
//   32                 capacity x ArchiveEntry (unused slots all zero)
//   32 + capacity x 32 data region, members in the order they were added
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/records/packed.h"

struct FEN_PACKED ArchiveHeader {
  uint32_t magic;      // the bytes "QVC" and 0x1A
  uint32_t capacity;   // directory slots
  uint32_t usedCount;  // members 0 .. usedCount - 1
  uint32_t dataStart;  // 32 + capacity x 32
  uint8_t reserved[16];
};
FEN_RECORD_SIZE(ArchiveHeader, 32);
FEN_RECORD_OFFSET(ArchiveHeader, capacity, 4);
FEN_RECORD_OFFSET(ArchiveHeader, usedCount, 8);
FEN_RECORD_OFFSET(ArchiveHeader, dataStart, 12);
FEN_RECORD_OFFSET(ArchiveHeader, reserved, 16);

struct FEN_PACKED ArchiveEntry {
  char name[12];          // NUL-padded; 12 characters fill it with no terminator
  uint32_t offset;        // from dataStart
  uint32_t unpackedSize;  // after decoding
  uint32_t storedSize;    // bytes in the data region
  uint16_t checksum;      // ArchiveChecksum of the unpacked bytes
  uint8_t method;         // ARCHIVE_STORED, ARCHIVE_DBC or ARCHIVE_ZLIB
  uint8_t reserved[5];
};
FEN_RECORD_SIZE(ArchiveEntry, 32);
FEN_RECORD_OFFSET(ArchiveEntry, offset, 12);
FEN_RECORD_OFFSET(ArchiveEntry, unpackedSize, 16);
FEN_RECORD_OFFSET(ArchiveEntry, storedSize, 20);
FEN_RECORD_OFFSET(ArchiveEntry, checksum, 24);
FEN_RECORD_OFFSET(ArchiveEntry, method, 26);
FEN_RECORD_OFFSET(ArchiveEntry, reserved, 27);

// Storage methods.
constexpr uint8_t ARCHIVE_STORED = 0;  // the bytes as they are
constexpr uint8_t ARCHIVE_DBC = 1;     // the packer's bit coding; the library has no decoder
constexpr uint8_t ARCHIVE_ZLIB = 2;    // one zlib stream holding the whole member

constexpr uint32_t ARCHIVE_MAGIC = 0x1A435651;  // "QVC" 0x1A read little-endian
constexpr uint32_t ARCHIVE_HEADER_SIZE = 32;
constexpr uint32_t ARCHIVE_ENTRY_SIZE = 32;
// Copies between files move at most this many bytes at a time.
constexpr uint32_t ARCHIVE_COPY_CHUNK = 1048576;
// The largest unpacked size a zlib or DBC member may claim. Callers allocate
// members whole by their unpacked size, so a claim above this (or, for zlib,
// above what its stored bytes could inflate to) is refused before anything is
// allocated; a stored member is bounded by the file itself.
constexpr uint32_t ARCHIVE_MAX_UNPACKED = 256u << 20;
// Deflate never expands more than this many times.
constexpr uint32_t ARCHIVE_MAX_ZLIB_RATIO = 1032;

// The header of a new, empty archive: capacity 0, data start 32.
ArchiveHeader ArchiveNewHeader();

// The 16-bit wrap-around sum of the bytes taken as unsigned values: the one
// checksum of every member, continuing from `sum`.
uint16_t ArchiveChecksum(const void* bytes, size_t count, uint16_t sum = 0);

// Sets a slot's name: the first 12 bytes of `name`, NUL-padded.
void ArchiveSetEntryName(ArchiveEntry& entry, std::string_view name);
// A slot's name: up to the first NUL, at most 12 bytes.
std::string_view ArchiveEntryNameOf(const ArchiveEntry& entry);

// True when the header can belong to an archive of `fileSize` bytes: the
// magic, a data start of 32 + capacity x 32 inside the file, and no more used
// slots than the capacity.
bool ArchiveHeaderValid(const ArchiveHeader& header, long long fileSize);

// True when a used slot of a valid header describes a member that lies inside
// the data region of an archive of `fileSize` bytes, with a known method and
// sizes that fit it: a stored member's sizes agree, a DBC member claims no
// more than ARCHIVE_MAX_UNPACKED, and a zlib member no more than that nor
// more than its stored bytes can inflate to.
bool ArchiveEntryValid(const ArchiveEntry& entry, const ArchiveHeader& header, long long fileSize);
