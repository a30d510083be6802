// Seeds of the sprite fuzzer: a sprite header and its run-length rows, for
// solid, holed, single-pixel and empty sprites with hot spots and both
// colour layouts, encoded by the sprite format's own writer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/fuzz_seeds.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace {

std::string Member(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int32_t rx, int32_t ry,
                   int32_t vx, int32_t vy) {
  SpriteHeader header{};
  header.width = width;
  header.height = height;
  header.rx = rx;
  header.ry = ry;
  header.vx = vx;
  header.vy = vy;
  const std::string rows = SpriteRleEncode(width, height, pixels).value_or("");
  header.dataSize = static_cast<int32_t>(rows.size());
  std::string out(sizeof(SpriteHeader), '\0');
  plat::StoreRecord(out.data(), header);
  return out + rows;
}

// A disc of colours inside a transparent square.
std::vector<uint8_t> Disc(int32_t size) {
  std::vector<uint8_t> p(static_cast<size_t>(size) * size);
  const int32_t r = size / 2;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const int32_t dx = x - r, dy = y - r;
      if (dx * dx + dy * dy <= r * r) p[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(1 + (x + y) % 200);
    }
  return p;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::vector<uint8_t> stripes(12 * 3);
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : i);
  return {
      {"disc.spz", Member(11, 11, Disc(11), 5, 5, 2, 3)},
      {"solid.spz", Member(6, 4, std::vector<uint8_t>(24, 7), 0, 0, 0, 0)},
      {"stripes_555.spz", Member(12, 3, stripes, 1, 1, 4, 0)},
      {"wide_gap.spz", Member(300, 1, std::vector<uint8_t>(300, 0), 0, 0, 0, 0)},
      {"empty.spz", Member(0, 0, {}, 0, 0, 0, 0)},
  };
}
