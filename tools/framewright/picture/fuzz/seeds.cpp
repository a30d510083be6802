// Seeds of the sprite tool's bitmap fuzzer: 8-bit files both row orders and
// direct-colour files of 16, 24 and 32 bits, made with the tests' writers.
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  const fwfix::Colours colours = fwfix::TestColours();
  std::vector<uint8_t> indexes(5 * 3);
  for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<uint8_t>(i * 17);
  auto stored = [](size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
  };
  return {
      {"bits8.bmp", fwfix::BmpFile8(5, 3, indexes, colours)},
      {"bits8_topdown.bmp", fwfix::BmpFile8(5, 3, indexes, colours, true)},
      {"bits16.bmp", fwfix::BmpFileDirect(3, 2, 16, stored(3 * 2 * 2))},
      {"bits24.bmp", fwfix::BmpFileDirect(3, 2, 24, stored(3 * 2 * 3))},
      {"bits32.bmp", fwfix::BmpFileDirect(3, 2, 32, stored(3 * 2 * 4))},
  };
}
