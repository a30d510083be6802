// Registers the parts of a checked bundle in the global stores: the palette,
// the frames with that palette, the WAVEs from memory. A bundle registers
// whole or not at all: on any failure the stores are cut back to where they
// stood before it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "world/records/bundle_parts.h"

// The stores' counts before a bundle.
struct StoreMarks {
  int32_t sprites = 0;
  int32_t palettes = 0;
  int32_t sounds = 0;
};

class BundleRegistry {
 public:
  explicit BundleRegistry(std::span<const uint8_t> bytes);
  // Cuts the stores back unless Keep was called.
  ~BundleRegistry();
  BundleRegistry(const BundleRegistry&) = delete;
  BundleRegistry& operator=(const BundleRegistry&) = delete;

  // Each returns false on failure (store full, memory, a part refused).
  bool Palette(BundleSpan part);
  // The frames in order; `first` gets the first one's index, -1 when none.
  bool Frames(const std::vector<BundleSpan>& parts, int32_t& first);
  bool Sounds(const std::vector<BundleSpan>& parts, int32_t& first);
  void Keep() { kept_ = true; }

 private:
  std::span<const uint8_t> bytes_;
  StoreMarks marks_;
  int32_t palette_ = -1;
  bool kept_ = false;
};

// The whole of an archive member, read once into memory of its own.
struct MemberBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::span<const uint8_t> bytes() const { return {data.get(), size}; }
};

// False (and `out` empty) when the member cannot be read.
bool ReadWholeMember(const char* archive, uint32_t member, MemberBytes& out);

// Copies a text into a record's name field: at most N - 1 bytes, never
// cutting a double-byte character in two, NUL-filled.
void SetRecordName(char* field, size_t size, const char* text);
template <size_t N>
void SetRecordName(char (&field)[N], const char* text) {
  SetRecordName(field, N, text);
}
