// Seeds of the map reader's fuzzer: a map it accepts, one with forces, and
// the refused kinds (version, tile set, an unset start).
#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  roomtest::MapSpec plain;
  roomtest::MapSpec forces;
  forces.forces = {roomtest::Force("A", 3), roomtest::Force("B", 12), roomtest::Force("", 0), roomtest::Force("", 0)};
  roomtest::MapSpec old;
  old.version = 150;
  roomtest::MapSpec tiles;
  tiles.tileSet = 6;
  roomtest::MapSpec unset;
  unset.unsetStart = 1;
  return {{"plain", roomtest::MapFileBytes(plain)},  {"forces", roomtest::MapFileBytes(forces)},
          {"version150", roomtest::MapFileBytes(old)}, {"tileset6", roomtest::MapFileBytes(tiles)},
          {"unset_start", roomtest::MapFileBytes(unset)}};
}
