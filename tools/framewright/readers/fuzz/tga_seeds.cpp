// Seeds of the TGA reader's fuzzer: colour-mapped files plain and run-length,
// both row orders, every colour-map entry size, an image id and a footer,
// made with the tests' writer.
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  const fwfix::Colours colours = fwfix::TestColours();
  std::vector<uint8_t> pixels(9 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i < 12 ? 5 : i);
  auto options = [](bool runLength, bool topOrigin, bool footer, int entrySize) {
    fwfix::TgaOptions o;
    o.runLength = runLength;
    o.topOrigin = topOrigin;
    o.footer = footer;
    o.entrySize = entrySize;
    return o;
  };
  fwfix::TgaOptions crossing = options(true, false, false, 24);
  crossing.crossRows = true;
  crossing.maxPacket = 5;
  crossing.id = "seed";
  return {
      {"plain.tga", fwfix::TgaFile(9, 4, pixels, colours)},
      {"rle_top.tga", fwfix::TgaFile(9, 4, pixels, colours, options(true, true, true, 32))},
      {"entries15.tga", fwfix::TgaFile(9, 4, pixels, colours, options(false, true, false, 15))},
      {"entries16_rle.tga", fwfix::TgaFile(9, 4, pixels, colours, options(true, false, true, 16))},
      {"crossing.tga", fwfix::TgaFile(9, 4, pixels, colours, crossing)},
  };
}
