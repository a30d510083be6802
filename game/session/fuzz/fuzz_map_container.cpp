// Arbitrary bytes as a map from outside, loaded into a running world. A
// refused map must leave everything a load may change exactly as it was; an
// accepted one must save, and the saved file load back to the same world.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

namespace {

// What a load leaves in force, without the name of the file it came from.
uint64_t LoadedWorld() {
  const CurrentMap kept = gCurrentMap;
  gCurrentMap = {};
  const uint64_t hash = maptest::WorldHash();
  gCurrentMap = kept;
  return hash;
}

// Inputs above this are not loaded: the stored forms of the blocks and of
// the unit pool (the largest member, 950 KB stored) stay below it, and
// larger inputs only slow the search.
constexpr size_t kMaxInput = 1000000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The world in force between inputs, hashed only when a load changed it.
  static uint64_t before = [] {
    SetGameFolder(testsupport::FuzzFolder());
    maptest::MapTestWorld(40, 30, 8);
    maptest::FakeTileset();
    return maptest::WorldHash();
  }();
  if (size > kMaxInput) return 0;
  {
    std::ofstream out(testsupport::FuzzFolder() / "fuzz.qvk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!LoadSavedGame("fuzz.qvk", 0, plat::fs::Origin::kOutside)) {
    testsupport::FuzzCheck(maptest::WorldHash() == before);
    testsupport::FuzzCheck(!MapContainerError().empty());
    return 0;
  }
  const std::string_view title(gMapProperties.title, strnlen(gMapProperties.title, sizeof gMapProperties.title));
  testsupport::FuzzCheck(SaveGame("again.qvk", std::string(title)));
  const uint64_t saved = LoadedWorld();
  testsupport::FuzzCheck(LoadSavedGame("again.qvk", 0));
  testsupport::FuzzCheck(LoadedWorld() == saved);
  before = maptest::WorldHash();
  return 0;
}
