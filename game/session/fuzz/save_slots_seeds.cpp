// Seeds of the save slot fuzzer: a saved game of this version, the same with
// another version, and one whose properties member is cut short.
#include <cstddef>
#include <cstring>

#include "game/session/save_slot_scan.h"
#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  maptest::MapTestWorld(16, 16, 1);
  maptest::FakeTileset();
  testsupport::FuzzCheck(SaveGame("seed.qvk", "Seed"));
  std::vector<archive_test::Member> members = maptest::ReadMembers("seed.qvk");
  MapContainerHooksReset();
  const std::string valid = maptest::BuildContainer(members);
  const uint32_t other = MAP_HEADER_VERSION + 1;
  std::memcpy(members[MAP_MEMBER_HEADER].bytes.data() + offsetof(MapHeaderBlock, version), &other, 4);
  const std::string foreign = maptest::BuildContainer(members);
  std::memcpy(members[MAP_MEMBER_HEADER].bytes.data() + offsetof(MapHeaderBlock, version), &MAP_HEADER_VERSION, 4);
  members[MAP_MEMBER_PROPERTIES].bytes.resize(40);
  const std::string cut = maptest::BuildContainer(members);
  return {{"valid.sav", valid}, {"foreign.sav", foreign}, {"cut_properties.sav", cut}};
}
