// Seeds of the PCX reader's fuzzer: files of both versions, with odd widths,
// padded lines and a window that does not start at the origin, made with the
// tests' writer.
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  const fwfix::Colours colours = fwfix::TestColours();
  std::vector<uint8_t> pixels(7 * 5);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i < 14 ? 0xC5 : i * 11);
  return {
      {"plain.pcx", fwfix::PcxFile(8, 5, std::vector<uint8_t>(40, 3), colours)},
      {"odd.pcx", fwfix::PcxFile(7, 5, pixels, colours)},
      {"padded.pcx", fwfix::PcxFile(7, 5, pixels, colours, 12, 3, 4, 2)},
  };
}
