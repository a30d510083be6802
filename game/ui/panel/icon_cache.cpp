/*
 * Works as a direct-mapped cache: IconLookUp hashes its arguments to one slot, compares that
 * slot's stored copies with the request, and on a mismatch refills the slot through LookUp.
 * Requests that share a slot replace each other. The returned pointer leads into the slot's own
 * pixel vector.
 */
#include "game/ui/panel/icon_cache.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kEntries = 64;

struct Entry {
  const uint8_t* picture = nullptr;
  const uint16_t* tablePointer = nullptr;
  int32_t size = 0;
  bool half = false;
  std::array<uint16_t, 256> table{};
  std::vector<uint8_t> source;
  std::vector<uint16_t> pixels;
};
std::array<Entry, kEntries> gEntries;

size_t SlotOf(const uint8_t* picture, const uint16_t* table, bool half) {
  const uint64_t key = reinterpret_cast<uintptr_t>(picture) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(table) * 31 ^ half;
  return static_cast<size_t>(key >> 40) % kEntries;
}

// With half set, a size of 38 gives step 2 and out 19, so output row 18 reads source row 36 and
// takes bytes 0, 2, up to 36 of it.
void LookUp(Entry& e) {
  const int32_t step = e.half ? 2 : 1, out = e.size / step;
  e.pixels.resize(static_cast<size_t>(out) * out);
  for (int32_t row = 0; row < out; ++row) {
    const uint8_t* s = e.source.data() + static_cast<size_t>(row) * step * e.size;
    uint16_t* d = e.pixels.data() + static_cast<size_t>(row) * out;
    for (int32_t col = 0; col < out; ++col) d[col] = e.table[s[col * step]];
  }
}

}  // namespace

const uint16_t* IconLookUp(const uint8_t* picture, int32_t size, bool half, const uint16_t* table) {
  Entry& e = gEntries[SlotOf(picture, table, half)];
  const size_t bytes = static_cast<size_t>(size) * size;
  // The size test has to come before the memcmp of the source: once it holds, e.source has as many
  // bytes as are compared.
  const bool same = e.picture == picture && e.tablePointer == table && e.size == size && e.half == half &&
                    std::memcmp(e.table.data(), table, sizeof e.table) == 0 && std::memcmp(e.source.data(), picture, bytes) == 0;
  if (!same) {
    e.picture = picture;
    e.tablePointer = table;
    e.size = size;
    e.half = half;
    std::memcpy(e.table.data(), table, sizeof e.table);
    e.source.assign(picture, picture + bytes);
    LookUp(e);
  }
  return e.pixels.data();
}

void IconCacheReset() {
  for (Entry& e : gEntries) e = Entry{};
}
