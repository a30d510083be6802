// A map's avatar game through the editor's load and save: the load gives each
// tribe's builder its avatar hall once (or takes it out when the map is not
// an avatar game), and a save afterwards stores the map as it was read, its
// avatar block and flag included; the builders' lists live in the unit-type
// tables, which no map member holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/session/tests/map_file_fixture.h"
#include "landwright/editor/app/editor_hooks.h"
#include "landwright/editor/app/map_file.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_member_owner.h"
#include "world/buildings/avatar_rules.h"

namespace {

constexpr int32_t kHall = -1;  // stands for the tribe's avatar hall in the lists below

std::vector<int32_t> WithHall(int tribe, const std::vector<int32_t>& list) {
  std::vector<int32_t> out = list;
  for (int32_t& type : out)
    if (type == kHall) type = AVATAR_BUILDINGS[tribe];
  return out;
}

std::vector<int32_t> BuildList(int tribe) {
  const UnitTypeRecord& builder = gUnitTypes[AVATAR_BUILDERS[tribe]];
  std::vector<int32_t> list;
  for (uint32_t i = 0; i < builder.buildableCount; ++i) list.push_back(builder.buildableTypes[i]);
  return list;
}

void SetBuildList(int tribe, const std::vector<int32_t>& list) {
  UnitTypeRecord& builder = gUnitTypes[AVATAR_BUILDERS[tribe]];
  const std::vector<int32_t> types = WithHall(tribe, list);
  for (size_t i = 0; i < 16; ++i) builder.buildableTypes[i] = i < types.size() ? types[i] : 0;
  builder.buildableCount = static_cast<uint32_t>(list.size());
}

class EditorAvatarSetupTest : public maptest::MapFileFixture {
 protected:
  void SetUp() override {
    MapFileFixture::SetUp();
    LandwrightHooksInstall();
    gMapContainerHooks.fileTimeNow = [] { return uint64_t{0x01DB000033334444ull}; };
  }
  // The test world with the editor's member owners.
  static void EditorWorld() {
    maptest::MapTestWorld();
    MapFileInstall();
    gMapMemberOwners.avatars = &AvatarMemberOwner();
  }
  void TearDown() override {
    AvatarBlockClear();
    MapFileFixture::TearDown();
  }
};

TEST_F(EditorAvatarSetupTest, LoadSetsUpTheHallsAndASaveStoresTheMapAsRead) {
  const struct Case {
    const char* what;
    uint32_t avatarGame;
    std::vector<int32_t> before, after;
  } cases[] = {
      {"avatar game", 1, {100, 105}, {100, 105, kHall}},
      {"avatar game, hall listed", 1, {100, kHall, 105}, {100, kHall, 105}},
      {"other game", 0, {100, kHall, 105}, {100, 105}},
      {"other game, no hall", 0, {100, 105}, {100, 105}},
  };
  for (const Case& c : cases) {
    EditorWorld();
    for (int t = 0; t < 4; ++t) SetBuildList(t, c.before);
    gMapHeaderBlock.avatarGame = c.avatarGame;
    AvatarBlockClear();
    AvatarItem& rook = gAvatarBlock.records[1].avatars[2];
    std::strcpy(rook.name, "Rook");
    rook.unitType = 7;
    rook.level = 3;
    rook.items[0] = 12;
    const AvatarBlock saved = gAvatarBlock;
    ASSERT_TRUE(SaveMapFile("a.qvk", "Avatars")) << c.what << ": " << MapFileError();

    AvatarBlockClear();
    gMapHeaderBlock.avatarGame = 1 - c.avatarGame;
    ASSERT_TRUE(LoadMapFile("a.qvk", 0)) << c.what << ": " << MapFileError();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(BuildList(t), WithHall(t, c.after)) << c.what << ", tribe " << t;
    EXPECT_EQ(gMapHeaderBlock.avatarGame, c.avatarGame) << c.what;
    EXPECT_EQ(std::memcmp(&gAvatarBlock, &saved, sizeof saved), 0) << c.what;

    // Saved again after the set-up: the same file; loaded again: the halls
    // stay as they were.
    ASSERT_TRUE(SaveMapFile("b.qvk", "Avatars")) << c.what << ": " << MapFileError();
    EXPECT_EQ(File("b.qvk"), File("a.qvk")) << c.what;
    ASSERT_TRUE(LoadMapFile("b.qvk", 0)) << c.what << ": " << MapFileError();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(BuildList(t), WithHall(t, c.after)) << c.what << ", tribe " << t;
  }
}

}  // namespace
