// Arbitrary bytes as a map from outside, loaded into a running world. A
// refused map must leave everything a load may change exactly as it was; an
// accepted one must save, and the saved file load back to the same world.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "game/session/fuzz/map_container_fuzz.h"
#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

namespace {

// What a load leaves in force, without the name of the file it came from: a
// saved file loads back under its own name.
uint64_t LoadedWorld() {
  const CurrentMap kept = gCurrentMap;
  gCurrentMap = {};
  const uint64_t hash = maptest::WorldHash();
  gCurrentMap = kept;
  return hash;
}

bool SameSource(const CurrentMap& a, const CurrentMap& b) {
  return a.path == b.path && a.first == b.first && a.origin == b.origin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The world in force between inputs, hashed only when a load changed it,
  // and the file it was loaded from.
  static uint64_t before = [] {
    SetGameFolder(testsupport::FuzzFolder());
    maptest::MapTestWorld(40, 30, 8);
    maptest::FakeTileset();
    return LoadedWorld();
  }();
  static CurrentMap beforeSource = gCurrentMap;
  if (size > kMapFuzzMaxInput) return 0;
  {
    std::ofstream out(testsupport::FuzzFolder() / "fuzz.qvk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!LoadSavedGame("fuzz.qvk", 0, plat::fs::Origin::kOutside)) {
    testsupport::FuzzCheck(LoadedWorld() == before && SameSource(gCurrentMap, beforeSource));
    testsupport::FuzzCheck(!MapContainerError().empty());
    return 0;
  }
  const std::string_view title(gMapProperties.title, strnlen(gMapProperties.title, sizeof gMapProperties.title));
  testsupport::FuzzCheck(SaveGame("again.qvk", std::string(title)));
  const uint64_t saved = LoadedWorld();
  testsupport::FuzzCheck(LoadSavedGame("again.qvk", 0));
  before = LoadedWorld();
  testsupport::FuzzCheck(before == saved);
  beforeSource = gCurrentMap;
  return 0;
}
