// Seeds of the container loader's fuzzer: a saved game in the game's own form
// (every block packed), and the same game with its checked blocks stored as
// they are, so that mutations reach the header, the map's properties, the
// players and the unit, effect and map-object pools rather than a packed
// stream. One more is the map as the map editor writes it: its brush and hill
// tables whole in members 15 and 16 where the game writes placeholders. Each seed stays below the fuzzer's default input limit of 1 MiB,
// so the unit pool is stored in a seed of its own.
#include <initializer_list>

#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/terrain_edit/brush_tables.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  maptest::MapTestWorld(40, 30, 8);
  maptest::FakeTileset();
  testsupport::FuzzCheck(SaveGame("seed.qvk", "Seed"));
  const std::vector<archive_test::Member> members = maptest::ReadMembers("seed.qvk");
  const auto storedForm = [&members](std::initializer_list<uint32_t> stored) {
    std::vector<archive_test::Member> form = members;
    for (uint32_t i : stored) form[i].method = ARCHIVE_STORED;
    return maptest::BuildContainer(form);
  };
  const std::string packed = maptest::BuildContainer(members);
  const std::string blocks = storedForm({MAP_MEMBER_HEADER, MAP_MEMBER_PROPERTIES, MAP_MEMBER_SCENARIO, MAP_MEMBER_PLAYERS,
                                         MAP_MEMBER_AVAILABILITY, MAP_MEMBER_EFFECTS, MAP_MEMBER_MAP_OBJECTS});
  const std::string units = storedForm({MAP_MEMBER_UNITS});
  std::vector<archive_test::Member> editor = members;
  editor[MAP_MEMBER_BRUSH_TABLE] = {"BRUSH", ARCHIVE_ZLIB, std::string(BRUSH_TABLE_BYTES, '\0')};
  editor[MAP_MEMBER_HILL_TABLE] = {"HILL_BRUSH", ARCHIVE_ZLIB, std::string(HILL_BRUSH_TABLE_BYTES, '\0')};
  for (size_t i = 0; i < BRUSH_TABLE_BYTES; ++i) editor[MAP_MEMBER_BRUSH_TABLE].bytes[i] = static_cast<char>(i * 7 / 5);
  for (size_t i = 0; i < HILL_BRUSH_TABLE_BYTES; ++i) editor[MAP_MEMBER_HILL_TABLE].bytes[i] = static_cast<char>(i % 4);
  const std::string editorForm = maptest::BuildContainer(editor);
  // Every seed loads: mutations start from a map the checks accept.
  for (const std::string* seed : {&packed, &blocks, &units, &editorForm}) {
    testsupport::FuzzCheck(seed->size() < (1u << 20));
    testsupport::WriteFileBytes(testsupport::FuzzFolder() / "seed.qvk", *seed);
    testsupport::FuzzCheck(LoadSavedGame("seed.qvk", 0, plat::fs::Origin::kOutside));
  }
  MapContainerHooksReset();
  return {{"game_form.qvk", packed}, {"stored_blocks.qvk", blocks}, {"stored_units.qvk", units},
          {"editor_form.qvk", editorForm}};
}
