// Seeds of the container loader's fuzzer: a saved game in the game's own form
// (every block packed), and the same game with its checked blocks stored as
// they are, so that mutations reach the header, the map's properties, the
// players and the unit, effect and map-object pools rather than a packed
// stream.
#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  maptest::MapTestWorld(40, 30, 8);
  maptest::FakeTileset();
  testsupport::FuzzCheck(SaveGame("seed.qvk", "Seed"));
  std::vector<archive_test::Member> members = maptest::ReadMembers("seed.qvk");
  const std::string packed = maptest::BuildContainer(members);
  for (uint32_t i : {MAP_MEMBER_HEADER, MAP_MEMBER_PROPERTIES, MAP_MEMBER_SCENARIO, MAP_MEMBER_PLAYERS,
                     MAP_MEMBER_AVAILABILITY, MAP_MEMBER_EFFECTS, MAP_MEMBER_UNITS, MAP_MEMBER_MAP_OBJECTS}) {
    members[i].method = ARCHIVE_STORED;
  }
  const std::string stored = maptest::BuildContainer(members);
  // Both load: mutations start from a map the checks accept.
  for (const std::string* seed : {&packed, &stored}) {
    testsupport::WriteFileBytes(testsupport::FuzzFolder() / "seed.qvk", *seed);
    testsupport::FuzzCheck(LoadSavedGame("seed.qvk", 0, plat::fs::Origin::kOutside));
  }
  MapContainerHooksReset();
  return {{"game_form.qvk", packed}, {"stored_blocks.qvk", stored}};
}
