// Seeds of the doodad fuzzer: files as the unit editor writes them, one
// without sprites, and one whose chunks come in the loader's odd forms
// (a sprite before any palette, a kind the loader steps over, a sprite
// chunk whose size field is wrong).
#include <cstdint>
#include <string>

#include "testsupport/fuzz_seeds.h"
#include "world/map/tests/doodad_fixture.h"

namespace {

void AppendU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string odd(sizeof(DoodadRecord), '\0');
  AppendU32(odd, 1), AppendU32(odd, 0), odd += maptest::TestSprite(6, 9);
  AppendU32(odd, 7), AppendU32(odd, 5000);
  AppendU32(odd, 0), AppendU32(odd, 3), odd += maptest::TestPalette(1);
  AppendU32(odd, 1), AppendU32(odd, 99999), odd += maptest::TestSprite(4, 3);
  AppendU32(odd, 10), AppendU32(odd, 0);
  DoodadRecord empty{};
  empty.version = DOODAD_VERSION;
  return {
      {"four_sprites.doo", maptest::TestDoodadFile(3)},
      {"no_sprites.doo", DoodadFileEncode(empty, maptest::TestPalette(0), {})},
      {"odd_chunks.doo", odd},
  };
}
