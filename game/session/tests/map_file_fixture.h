// The start every map file test shares: a private game folder made the
// working folder, the small test world, tile-set calls that only say they
// were made, and the container's hooks and member owners emptied after.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/session/tests/map_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace maptest {

class MapFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MapContainerHooksReset();
    MapTestWorld();
    FakeTileset();
  }
  void TearDown() override {
    MapContainerHooksReset();
    MapMemberOwnersReset();
  }
  // The bytes of a file under the game folder.
  std::string File(std::string_view name) { return testsupport::ReadFileBytes(dir_ / name); }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

}  // namespace maptest
