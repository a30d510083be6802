// Seeds of the FLIC reader's fuzzer: FLI and FLC files with every chunk kind
// the reader decodes, over several frames, made with the tests' writers.
#include <string>
#include <vector>

#include "testsupport/fuzz_seeds.h"
#include "tools/framewright/readers/flic_reader.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

namespace {

std::string U16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

std::vector<uint8_t> Ramp(int32_t w, int32_t h) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 3 + 1);
  return p;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  const fwfix::Colours colours = fwfix::TestColours();
  fwfix::Colours levels{};
  for (int i = 0; i < 768; ++i) levels[i] = static_cast<uint8_t>(i % 64);
  // Word delta: a skip count, a last pixel, a packet of literals and a run.
  const std::string wordDelta = U16(2) + U16(1) + B({1, 1}) + U16(0x0201) + U16(0xFFFF) + U16(0x8033) + U16(1) +
                                B({0, 0xFE}) + U16(0x0505);
  // Byte delta: from line 1, two lines, a literal packet and a run.
  const std::string byteDelta = U16(1) + U16(2) + B({2, 1, 2, 7, 8, 0, 0xFE, 9}) + B({1, 3, 1, 4});
  const std::string partialColours = U16(2) + B({3, 2, 1, 2, 3, 4, 5, 6}) + B({10, 1, 9, 9, 9});
  return {
      {"walk.flc", fwfix::FlicFile(FLIC_MAGIC_FLC, 6, 4,
                                   {{fwfix::FlicColourChunk(FLIC_COLOUR_256, colours),
                                     fwfix::FlicByteRunChunk(6, 4, Ramp(6, 4))},
                                    {fwfix::FlicLiteralChunk(std::vector<uint8_t>(24, 9))},
                                    {fwfix::FlicChunk(FLIC_DELTA_WORD, wordDelta)},
                                    {fwfix::FlicBlackChunk()}})},
      {"levels.fli", fwfix::FlicFile(FLIC_MAGIC_FLI, 6, 3,
                                     {{fwfix::FlicColourChunk(FLIC_COLOUR_64, levels),
                                       fwfix::FlicByteRunChunk(6, 3, Ramp(6, 3))},
                                      {fwfix::FlicChunk(FLIC_DELTA_BYTE, byteDelta)},
                                      {fwfix::FlicChunk(FLIC_COLOUR_256, partialColours)}})},
      {"deltas.flc", fwfix::FlicFile(FLIC_MAGIC_FLC, 8, 3,
                                     {{fwfix::FlicChunk(FLIC_DELTA_WORD, wordDelta)},
                                      {fwfix::FlicChunk(FLIC_DELTA_BYTE, byteDelta)},
                                      {fwfix::FlicLiteralChunk(Ramp(8, 3)), fwfix::FlicBlackChunk()}})},
  };
}
