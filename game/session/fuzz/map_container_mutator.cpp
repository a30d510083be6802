// Mutations for the container fuzzer that reach inside packed members.
// Nearly every member of a map is one zlib stream, and a byte changed in a
// stream only breaks it: the header and the unit, effect and map-object pools
// would be reached only through seeds that store them as they are, a megabyte
// for the units alone. So half of the mutations unpack one packed member,
// change a few bytes of its contents and pack it again (the member keeps its
// size, so the blocks still reach their checks); the other half change the
// container's bytes as they are (the directory, the stored members and the
// streams themselves). The inputs stay a few tens of kilobytes.
// Built into the libFuzzer target only: the replay program runs inputs, it
// does not make them.
#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "game/session/map_members.h"
#include "platform/records/packed.h"
#include "w95_lib/archive/archive_format.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Members that unpack to more than this are left to the byte mutations (the
// map's largest, the trigger block, unpacks to 1.6 MB).
constexpr uint32_t kMaxUnpacked = 4u << 20;
// The most bytes of a member's contents that one mutation changes, and the
// part of each member where the world keeps its first records (the live
// units, the first effects), which half of the mutations aim at.
constexpr size_t kWindow = 256;
constexpr size_t kHead = 8192;
// Directory slots looked at for packed members (a map has 30 members).
constexpr uint32_t kMaxMembers = 64;

// Members whose contents the load checks or reads field by field. The map's
// layers, fog and the editor's tables are put in force as they are, so
// changing their contents reaches nothing a changed stream does not.
bool Interpreted(uint32_t member) {
  switch (member) {
    case MAP_MEMBER_TERRAIN:
    case MAP_MEMBER_BRUSHES:
    case MAP_MEMBER_OBJECTS:
    case MAP_MEMBER_FOG1:
    case MAP_MEMBER_FOG2:
    case MAP_MEMBER_BRUSH_TABLE:
    case MAP_MEMBER_HILL_TABLE:
    case MAP_MEMBER_SEEN_OBJECTS:
    case MAP_MEMBER_FOG3:
    case MAP_MEMBER_RESERVED:
      return false;
    default:
      return true;
  }
}

// The coders and their buffers, made once: fresh megabytes for every
// mutation cost more than packing them.
struct Codec {
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> unpack{
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
  // The fastest level: a mutation packs up to a megabyte of contents.
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> pack{libdeflate_alloc_compressor(1),
                                                                               libdeflate_free_compressor};
  std::unique_ptr<uint8_t[]> contents{new uint8_t[kMaxUnpacked]};
  size_t packedRoom = pack ? libdeflate_zlib_compress_bound(pack.get(), kMaxUnpacked) : 0;
  std::unique_ptr<uint8_t[]> packed{new uint8_t[packedRoom]};
  std::vector<uint8_t> container;  // the mutated container, laid out again
};

Codec& Codecs() {
  static Codec codec;
  return codec;
}

// The container in `data` with member `index`'s stored bytes replaced by
// `stored` (`unpacked` the contents they hold), the members laid out again in
// index order, written to `out`. False when the directory does not describe
// the file.
bool Respliced(std::span<const uint8_t> data, uint32_t index, std::span<const uint8_t> stored,
               std::span<const uint8_t> unpacked, std::vector<uint8_t>& out) {
  const auto header = plat::LoadRecordAt<ArchiveHeader>(data.data());
  out.assign(data.begin(), data.begin() + header.dataStart);
  for (uint32_t i = 0; i < header.usedCount; ++i) {
    uint8_t* slot = out.data() + ARCHIVE_HEADER_SIZE + i * ARCHIVE_ENTRY_SIZE;
    auto entry = plat::LoadRecordAt<ArchiveEntry>(slot);
    const uint64_t start = uint64_t{header.dataStart} + entry.offset;
    if (start + entry.storedSize > data.size()) return false;
    entry.offset = static_cast<uint32_t>(out.size() - header.dataStart);
    if (i == index) {
      entry.storedSize = static_cast<uint32_t>(stored.size());
      entry.checksum = ArchiveChecksum(unpacked.data(), unpacked.size());
      out.insert(out.end(), stored.begin(), stored.end());
    } else {
      out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(start),
                 data.begin() + static_cast<ptrdiff_t>(start + entry.storedSize));
    }
    // Inserting may have moved the buffer.
    plat::StoreRecord(out.data() + ARCHIVE_HEADER_SIZE + i * ARCHIVE_ENTRY_SIZE, entry);
  }
  return true;
}

// One packed member's contents mutated in a window of at most kWindow bytes
// and packed again, the container written back to `data`. Its new size, or 0
// when the input has no packed member that unpacks whole, or the result would
// not fit in `maxSize`.
size_t MutateInsideMember(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& random) {
  if (size < ARCHIVE_HEADER_SIZE) return 0;
  const auto header = plat::LoadRecordAt<ArchiveHeader>(data);
  if (header.magic != ARCHIVE_MAGIC || header.usedCount > header.capacity ||
      header.dataStart != ARCHIVE_HEADER_SIZE + uint64_t{header.capacity} * ARCHIVE_ENTRY_SIZE ||
      header.dataStart > size) {
    return 0;
  }
  const auto entryAt = [data](uint32_t i) {
    return plat::LoadRecordAt<ArchiveEntry>(data + ARCHIVE_HEADER_SIZE + i * ARCHIVE_ENTRY_SIZE);
  };
  uint32_t packed[kMaxMembers];
  uint32_t count = 0;
  for (uint32_t i = 0; i < header.usedCount && count < std::size(packed); ++i) {
    const ArchiveEntry entry = entryAt(i);
    if (entry.method == ARCHIVE_ZLIB && entry.unpackedSize > 0 && entry.unpackedSize <= kMaxUnpacked && Interpreted(i)) {
      packed[count++] = i;
    }
  }
  if (count == 0) return 0;
  const uint32_t index = packed[random() % count];
  const ArchiveEntry entry = entryAt(index);
  const uint64_t start = uint64_t{header.dataStart} + entry.offset;
  if (start + entry.storedSize > size) return 0;

  Codec& codec = Codecs();
  if (!codec.unpack || !codec.pack || !codec.packedRoom) return 0;
  uint8_t* contents = codec.contents.get();
  size_t length = 0;
  if (libdeflate_zlib_decompress(codec.unpack.get(), data + start, entry.storedSize, contents, entry.unpackedSize,
                                 &length) != LIBDEFLATE_SUCCESS ||
      length == 0) {
    return 0;
  }

  const size_t window = std::min(length, 1 + random() % kWindow);
  const size_t reach = (random() % 2 ? std::min(length, kHead) : length) - window;
  const size_t at = reach ? random() % (reach + 1) : 0;
  // The mutator may shorten the window; the contents keep their size.
  LLVMFuzzerMutate(contents + at, window, window);

  const size_t storedSize = libdeflate_zlib_compress(codec.pack.get(), contents, length, codec.packed.get(), codec.packedRoom);
  if (storedSize == 0) return 0;
  std::vector<uint8_t>& out = codec.container;
  if (!Respliced({data, size}, index, {codec.packed.get(), storedSize}, {contents, length}, out) || out.size() > maxSize) {
    return 0;
  }
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  if (random() % 2) {
    if (const size_t mutated = MutateInsideMember(data, size, maxSize, random)) return mutated;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
