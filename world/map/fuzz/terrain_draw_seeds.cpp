// Seeds of the terrain drawing fuzzer: a view over a map of every kind of
// cell (plain, transition, water, brushes with and without masks, magenta
// brushes, composites) in both layouts, and one of codes no table defines.
#include <cstdint>
#include <string>

#include "testsupport/fuzz_seeds.h"

namespace {

template <typename T>
void Put(std::string& s, T v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Seed(uint8_t is555, bool undefined) {
  std::string s;
  Put<uint16_t>(s, 40), Put<uint16_t>(s, 30), Put<int32_t>(s, 70), Put<int32_t>(s, 50);
  Put<uint8_t>(s, 3), Put<uint8_t>(s, is555);
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t terrain = (i % 7) * 0x9249u;  // plain code i % 7
    if (i % 3 == 1) terrain = (i % 6) | ((i + 1) % 6) << 3 | 2u << 6 | 5u << 9 | 4u << 12 | 4u << 15 | (i % 56) << 18;
    uint32_t brush = 0;
    if (i % 4 == 2) brush = (i % 51) | (i % 4) << 6 | ((i * 7) % 51) << 8;
    if (i % 8 == 7) brush = 63u | (i % 2) << 16 | (i % 41) << 24;
    if (undefined) {
      terrain |= 63u << 18 | 3u << 24;
      brush = 0x3F3F3F00u | (51 + i % 13);
    }
    Put(s, terrain), Put(s, brush);
  }
  return s;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  return {{"mixed_565.bin", Seed(0, false)}, {"mixed_555.bin", Seed(1, false)}, {"undefined.bin", Seed(0, true)}};
}
