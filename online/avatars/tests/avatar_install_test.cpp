/*
 * Checks that the avatar member of a map container passes through its owner in stages, and that
 * the install call connects the avatar code to the game's hook tables. Containers are built in a
 * temporary game folder and opened through MapContainerSource. Stage reads the member without
 * touching the global gAvatarBlock, Commit puts it in force, Discard drops it, and Write saves the
 * block for a later load. The second test reads the block and the player's own record back through
 * the installed hooks.
 */
#include "online/avatars/avatar_install.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/session/map_container_hooks.h"
#include "game/session/map_members.h"
#include "game/session/session_calls.h"
#include "multiplayer/room/room_window_calls.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_member_owner.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/buildings/avatar_rules.h"
#include "world/buildings/avatar_units.h"
#include "world/services/game_hooks.h"

namespace {

// A container whose member 9 holds `avatar` bytes (the others one byte each).
void WriteContainer(const std::string& path, const std::vector<uint8_t>& avatar) {
  const uint8_t one = 0;
  // A member is found by its position, so MAP_MEMBER_AVATARS fillers must go in before the avatar
  // member.
  for (uint32_t m = 0; m < MAP_MEMBER_AVATARS; ++m) ASSERT_TRUE(ArchiveAddEntry(path, "M", &one, 1, 20, 2));
  ASSERT_TRUE(ArchiveAddEntry(path, "AVATAR", avatar.data(), static_cast<uint32_t>(avatar.size()), 20, 2));
}

TEST(AvatarInstallTest, TheAvatarMemberStagesCommitsAndWritesTheBlock) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  std::vector<uint8_t> shortMember(200, 0);
  const int32_t type = 33;
  // Avatar 2's type would lie at 2 * 116 + 20 = 252, past the end of the 200 bytes, which is why
  // it is expected as -1 after the commit.
  std::memcpy(&shortMember[116 + 20], &type, 4);  // record 0, avatar 1
  WriteContainer("short.qvk", shortMember);
  WriteContainer("long.qvk", std::vector<uint8_t>(20241, 0));

  MapMemberOwner& owner = AvatarMemberOwner();
  MapHeaderBlock header{};
  AvatarBlockClear();
  // A marker value: if it changes before Commit, staging has written to the live block.
  gAvatarBlock.records[0].avatars[1].unitType = 5;
  {
    MapContainerSource source("long.qvk", 0, plat::fs::Origin::kLocal);
    std::string reason;
    ASSERT_TRUE(source.Open(reason)) << reason;
    EXPECT_FALSE(owner.Stage(MapStageView{source, header}, reason));
    EXPECT_NE(reason.find("AVATAR"), std::string::npos) << reason;
    owner.Discard();
    EXPECT_EQ(gAvatarBlock.records[0].avatars[1].unitType, 5);
  }
  MapContainerSource source("short.qvk", 0, plat::fs::Origin::kLocal);
  std::string reason;
  ASSERT_TRUE(source.Open(reason)) << reason;
  ASSERT_TRUE(owner.Stage(MapStageView{source, header}, reason)) << reason;
  EXPECT_EQ(gAvatarBlock.records[0].avatars[1].unitType, 5);  // nothing in force yet
  owner.Commit();
  EXPECT_EQ(gAvatarBlock.records[0].avatars[0].unitType, 0);
  EXPECT_EQ(gAvatarBlock.records[0].avatars[1].unitType, 33);
  EXPECT_EQ(gAvatarBlock.records[0].avatars[2].unitType, -1);

  ASSERT_TRUE(owner.Write("saved.qvk"));
  // The copy has to be taken before the load, which overwrites gAvatarBlock itself.
  const AvatarBlock written = gAvatarBlock;
  ASSERT_TRUE(AvatarBlockLoad("saved.qvk", 0));
  EXPECT_EQ(std::memcmp(&written, &gAvatarBlock, sizeof written), 0);
}

TEST(AvatarInstallTest, InstallFillsTheGamesEntries) {
  AvatarsInstall();
  EXPECT_EQ(gMapMemberOwners.avatars, &AvatarMemberOwner());
  EXPECT_NE(gWorldGameHooks.avatarUpdateFromUnit, nullptr);
  EXPECT_NE(gWorldGameHooks.avatarPickDropItem, nullptr);
  EXPECT_NE(gSessionCalls.avatarBackup, nullptr);
  EXPECT_EQ(gMapContainerHooks.avatarProductionSetup, &AvatarProductionSetup);

  AvatarBlockClear();
  gAvatarBlock.records[2].avatars[4].unitType = 12;
  gAvatarBlock.records[2].avatars[4].level = 3;
  AvatarUnit unit{};
  // The hook reads the live block, so values set after the install are seen.
  ASSERT_TRUE(gAvatarHooks.entry(2, 4, unit));
  EXPECT_EQ(unit.type, 12);
  EXPECT_EQ(unit.level, 3);

  gMyAvatarInfo.gold = 77;
  const uint8_t* own = gRoomWindowCalls.ownAvatarRecord();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(std::memcmp(own + 964, &gMyAvatarInfo.gold, 4), 0);
  // The owner and container hook tables are global, so they are reset for tests that run later in
  // the same process.
  MapMemberOwnersReset();
  MapContainerHooksReset();
}

}  // namespace
