// Mutations for the container fuzzer that reach inside packed members.
// Nearly every member of a map is one zlib stream, and a byte changed in a
// stream only breaks it: the header, the unit, effect and map-object pools
// and the layers would be reached only through seeds that store them as they
// are, a megabyte each. So half of the mutations unpack one packed member,
// change a few bytes of its contents and pack it again (the member keeps its
// size, so the blocks still reach their checks); the other half change the
// container's bytes as they are (the directory, the stored members and the
// streams themselves). The inputs stay a few tens of kilobytes.
// Built into the libFuzzer target only: the replay program runs inputs, it
// does not make them.
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "w95_lib/archive/tests/archive_bytes.h"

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
};

Codec& Codecs() {
  static Codec codec;
  return codec;
}

// The container with member `index`'s stored bytes replaced by `stored`
// (`unpacked` the contents they hold), the members laid out again in index
// order. Nothing when the directory does not describe the file.
std::optional<std::string> Respliced(const std::string& archive, uint32_t index, std::string_view stored,
                                     std::string_view unpacked) {
  const ArchiveHeader header = archive_test::HeaderOf(archive);
  std::string out = archive.substr(0, header.dataStart);
  for (uint32_t i = 0; i < header.usedCount; ++i) {
    ArchiveEntry entry = archive_test::SlotOf(archive, i);
    const uint64_t start = uint64_t{header.dataStart} + entry.offset;
    if (start + entry.storedSize > archive.size()) return std::nullopt;
    entry.offset = static_cast<uint32_t>(out.size() - header.dataStart);
    if (i == index) {
      entry.storedSize = static_cast<uint32_t>(stored.size());
      entry.checksum = ArchiveChecksum(unpacked.data(), unpacked.size());
      out += stored;
    } else {
      out.append(archive, static_cast<size_t>(start), entry.storedSize);
    }
    archive_test::PutSlot(out, i, entry);
  }
  return out;
}

// One packed member's contents mutated in a window of at most kWindow bytes
// and packed again. Nothing when the input has no packed member that unpacks
// whole, or the result would not fit in `maxSize`.
std::optional<std::string> MutateInsideMember(const std::string& archive, size_t maxSize, std::minstd_rand& random) {
  if (archive.size() < ARCHIVE_HEADER_SIZE) return std::nullopt;
  const ArchiveHeader header = archive_test::HeaderOf(archive);
  if (header.magic != ARCHIVE_MAGIC || header.usedCount > header.capacity ||
      header.dataStart != ARCHIVE_HEADER_SIZE + uint64_t{header.capacity} * ARCHIVE_ENTRY_SIZE ||
      header.dataStart > archive.size()) {
    return std::nullopt;
  }
  std::vector<uint32_t> packed;
  for (uint32_t i = 0; i < header.usedCount; ++i) {
    const ArchiveEntry entry = archive_test::SlotOf(archive, i);
    if (entry.method == ARCHIVE_ZLIB && entry.unpackedSize > 0 && entry.unpackedSize <= kMaxUnpacked) packed.push_back(i);
  }
  if (packed.empty()) return std::nullopt;
  const uint32_t index = packed[random() % packed.size()];
  const ArchiveEntry entry = archive_test::SlotOf(archive, index);
  const uint64_t start = uint64_t{header.dataStart} + entry.offset;
  if (start + entry.storedSize > archive.size()) return std::nullopt;

  Codec& codec = Codecs();
  if (!codec.unpack || !codec.pack || !codec.packedRoom) return std::nullopt;
  uint8_t* contents = codec.contents.get();
  size_t length = 0;
  if (libdeflate_zlib_decompress(codec.unpack.get(), archive.data() + start, entry.storedSize, contents,
                                 entry.unpackedSize, &length) != LIBDEFLATE_SUCCESS ||
      length == 0) {
    return std::nullopt;
  }

  const size_t window = std::min(length, 1 + random() % kWindow);
  const size_t reach = (random() % 2 ? std::min(length, kHead) : length) - window;
  const size_t at = reach ? random() % (reach + 1) : 0;
  // The mutator may shorten the window; the contents keep their size.
  LLVMFuzzerMutate(contents + at, window, window);

  const size_t storedSize =
      libdeflate_zlib_compress(codec.pack.get(), contents, length, codec.packed.get(), codec.packedRoom);
  if (storedSize == 0) return std::nullopt;
  std::optional<std::string> out =
      Respliced(archive, index, std::string_view(reinterpret_cast<const char*>(codec.packed.get()), storedSize),
                std::string_view(reinterpret_cast<const char*>(contents), length));
  if (!out || out->size() > maxSize) return std::nullopt;
  return out;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  if (random() % 2) {
    const std::string archive(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> mutated = MutateInsideMember(archive, maxSize, random)) {
      std::memcpy(data, mutated->data(), mutated->size());
      return mutated->size();
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
