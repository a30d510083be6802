/*
 * Checks avatar data on its way between the archive block, the player's own record, the units of a
 * running game and the lobby. The fixture empties the world and the tables before each test and
 * replaces the module's outward calls with lambdas. Packets it would send collect in gSent, while
 * gConnected and gReplaying decide what those calls answer. Tests then compare whole structures
 * byte by byte, so an unexpected change elsewhere in them fails too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_game.h"
#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_table.h"
#include "world/random/game_random.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

// These are globals because the lambdas set in SetUp capture nothing.
std::vector<std::string> gSent;
bool gConnected = true, gReplaying = false;

class AvatarDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    ItemTableReset();
    gItemCount = 20;
    AvatarBlockClear();
    // Backing up the cleared block overwrites the backup as well, so a restore cannot bring back
    // an earlier test's avatars.
    AvatarBlockBackup();
    gMyAvatarInfo = {};
    gSent.clear();
    gConnected = true;
    gReplaying = false;
    gAvatarCalls = {};
    gAvatarCalls.lobbySend = [](std::string_view p) {
      gSent.emplace_back(p);
      return true;
    };
    gAvatarCalls.lobbyConnected = [] { return gConnected; };
    gAvatarCalls.replayPlaying = [] { return gReplaying; };
    GameStateFlagsReset();
    gRoomSettings = {};
    // With these two values a level needs level x 4 + 1 experience. The point formula and shares
    // below let a new level raise hit points or attack.
    gUnitTypes[7].expStep = 4;
    gUnitTypes[7].expBase = 1;
    gUnitTypes[7].pointFormulaKind = 1;
    gUnitTypes[7].pointFormulaBase = 2;
    gUnitTypes[7].hpShare = gUnitTypes[7].opShare = 5;
    gUnitTypes[7].hpGainPercent = 100;
  }
  void TearDown() override {
    GameStateFlagsReset();
    TextTablesReset();
    ItemTableReset();
  }
  static AvatarItem& Mine(int row) { return gMyAvatarInfo.avatars[row]; }
  static void GiveAvatar(int row, int32_t type, int32_t level) {
    AvatarItem& a = Mine(row);
    std::strcpy(a.name, "Hero");
    a.unitType = type;
    a.level = level;
    a.maxHitPoints = 100;
    a.attack = 10;
  }
  // Reads a little-endian number at any offset; packet bodies start at byte 13, which is not
  // aligned.
  static uint32_t U32At(const std::string& p, size_t at) {
    return plat::ReadLE<uint32_t>(reinterpret_cast<const uint8_t*>(p.data()) + at);
  }
};

TEST_F(AvatarDataTest, BlockMembersFillTheStartAndLargerOnesAreRefused) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  // One whole record of 1012 bytes and the first avatar, 116 bytes, of the next. The type sits 20
  // bytes into an avatar.
  std::vector<uint8_t> shortMember(1012 + 116, 0);
  const int32_t type = 42;
  std::memcpy(&shortMember[1012 + 20], &type, 4);  // record 1, avatar 0
  // Twenty records take 20 x 1012 = 20240 bytes, so this is one byte too many.
  const std::vector<uint8_t> tooLong(20241, 0);
  ASSERT_TRUE(ArchiveAddEntry("m.qvk", "AVATAR", shortMember.data(), static_cast<uint32_t>(shortMember.size()), 20, 2));
  ASSERT_TRUE(ArchiveAddEntry("m.qvk", "AVATAR", tooLong.data(), static_cast<uint32_t>(tooLong.size()), 20, 2));

  ASSERT_TRUE(AvatarBlockLoad("m.qvk", 0));
  // Zeros that came from the member stay 0, while avatars beyond its end read -1, empty.
  EXPECT_EQ(gAvatarBlock.records[0].avatars[0].unitType, 0);
  EXPECT_EQ(gAvatarBlock.records[1].avatars[0].unitType, 42);
  EXPECT_EQ(gAvatarBlock.records[1].avatars[1].unitType, -1);
  EXPECT_EQ(gAvatarBlock.records[19].avatars[7].unitType, -1);

  // Member 1 is the overlong one and member 2 does not exist. Both failures leave the block empty,
  // not with the 42 loaded before.
  for (uint32_t member : {1u, 2u}) {
    EXPECT_FALSE(AvatarBlockLoad("m.qvk", member)) << member;
    EXPECT_EQ(gAvatarBlock.records[1].avatars[0].unitType, -1) << member;
  }

  // A saved block reads back whole; the backup survives a clear.
  gAvatarBlock.records[3].avatars[5].unitType = 9;
  gAvatarBlock.records[3].spare[39] = 0x5A;
  AvatarBlockBackup();
  ASSERT_TRUE(AvatarBlockSave("s.qvk", AVATAR_MEMBER_NAME));
  const AvatarBlock saved = gAvatarBlock;
  AvatarBlockClear();
  ASSERT_TRUE(AvatarBlockLoad("s.qvk", 0));
  EXPECT_EQ(std::memcmp(&gAvatarBlock, &saved, sizeof saved), 0);
  // Cleared once more so that the match below can only come from the backup.
  AvatarBlockClear();
  AvatarBlockRestore();
  EXPECT_EQ(std::memcmp(&gAvatarBlock, &saved, sizeof saved), 0);
}

TEST_F(AvatarDataTest, AvatarRecordReplyEmptiesNegativeItemsOfExistingAvatarsOnly) {
  AvatarInfo info{};
  info.avatars[0].unitType = 3;
  info.avatars[0].items[2] = -5;
  info.avatars[0].items[3] = 17;
  info.avatars[1].unitType = -1;
  info.avatars[1].items[2] = -5;
  info.gold = 1234;
  // Thirteen zero bytes stand where the header goes; the record is accepted without a valid type
  // or checksum in them.
  std::string packet(13, '\0');
  packet.append(plat::RecordBytes(info));
  ASSERT_TRUE(AvatarInfoReceive({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()}));
  EXPECT_EQ(Mine(0).items[2], 0);
  EXPECT_EQ(Mine(0).items[3], 17);
  EXPECT_EQ(Mine(1).items[2], -5);
  EXPECT_EQ(gMyAvatarInfo.gold, 1234);

  // One byte short of a full record. The gold of 1 set next shows that the refused packet wrote
  // nothing.
  packet.resize(13 + 1011);
  gMyAvatarInfo.gold = 1;
  EXPECT_FALSE(AvatarInfoReceive({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()}));
  EXPECT_EQ(gMyAvatarInfo.gold, 1);
}

TEST_F(AvatarDataTest, GrowthPointsLevelAtTheThresholdAndAreReported) {
  GiveAvatar(2, 7, 0);
  EXPECT_EQ(AvatarGrowthThreshold(2), 1);  // 0 x 4 + 1
  Mine(2).level = 3;
  EXPECT_EQ(AvatarGrowthThreshold(2), 13);
  // Rows run from 0 to 7; row 8 gets the base value 1.
  EXPECT_EQ(AvatarGrowthThreshold(8), 1);
  Mine(2).level = 0;

  const GameRandomState before = gMapHeaderBlock.gameRandom;
  gMyAvatarInfo.growthPoints = 20;
  // The second argument is the experience needed for the next level: with 1, each point spent
  // gives a level and experience returns to 0.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(AvatarSpendGrowthPoint(2, 1));
    EXPECT_EQ(Mine(2).level, i);
    EXPECT_EQ(Mine(2).experience, 0);
    EXPECT_EQ(Mine(2).experienceTotal, i);
  }
  EXPECT_GT(Mine(2).maxHitPoints + Mine(2).attack, 110);
  // With 5, four points only add experience and the fifth lifts the level from 3 to 4.
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(AvatarSpendGrowthPoint(2, 5));
    EXPECT_EQ(Mine(2).level, i < 5 ? 3 : 4) << i;
    EXPECT_EQ(Mine(2).experience, i < 5 ? i : 0) << i;
  }
  // Eight points were spent, one a call: 20 - 8 = 12.
  EXPECT_EQ(gMyAvatarInfo.growthPoints, 12);
  // No game's generator moved.
  EXPECT_EQ(std::memcmp(&gMapHeaderBlock.gameRandom, &before, sizeof before), 0);

  ASSERT_EQ(gSent.size(), 8u);
  const std::string& last = gSent.back();
  // A 13-byte header and seven 32-bit numbers. The ones checked are the row at 13, the level at
  // 17, experience at 21, hit points at 25 and defence at 37.
  ASSERT_EQ(last.size(), 41u);
  EXPECT_EQ(U32At(last, 4), uint32_t{kLobbyGrowthSpent});
  EXPECT_EQ(U32At(last, 13), 2u);
  EXPECT_EQ(U32At(last, 17), 4u);
  EXPECT_EQ(U32At(last, 21), 0u);
  EXPECT_EQ(static_cast<int32_t>(U32At(last, 25)), Mine(2).maxHitPoints);
  EXPECT_EQ(static_cast<int32_t>(U32At(last, 37)), Mine(2).defence);
  EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(last.data()), last.size()));

  // Refusals change and send nothing.
  struct Case {
    const char* name;
    int32_t row;
    int32_t points;
  };
  for (const Case& c : {Case{"row -1", -1, 5}, Case{"row 8", 8, 5}, Case{"empty avatar", 0, 5},
                        Case{"no points", 2, 0}}) {
    Mine(0).unitType = -1;
    gMyAvatarInfo.growthPoints = c.points;
    const AvatarInfo kept = gMyAvatarInfo;
    gSent.clear();
    EXPECT_FALSE(AvatarSpendGrowthPoint(c.row, 1)) << c.name;
    EXPECT_EQ(std::memcmp(&kept, &gMyAvatarInfo, sizeof kept), 0) << c.name;
    EXPECT_TRUE(gSent.empty()) << c.name;
  }
}

TEST_F(AvatarDataTest, ItemsAllowedByTheAvatarsType) {
  GiveAvatar(0, 7, 0);
  gItemTable[5].unitMode = 1;  // listed types only
  gItemTable[5].unitCount = 1;
  gItemTable[5].unitTypes[0] = 7;
  gItemTable[6].unitMode = 1;
  gItemTable[6].unitCount = 1;
  gItemTable[6].unitTypes[0] = 8;
  EXPECT_TRUE(AvatarCanUseItem(0, 5));
  EXPECT_FALSE(AvatarCanUseItem(0, 6));
  EXPECT_FALSE(AvatarCanUseItem(0, 0));
  // gItemCount is 20 in this fixture, so item 25 lies past the table's end.
  EXPECT_FALSE(AvatarCanUseItem(0, 25));
  EXPECT_FALSE(AvatarCanUseItem(1, 5));  // empty
  EXPECT_FALSE(AvatarCanUseItem(-1, 5));
}

TEST_F(AvatarDataTest, AnAvatarUnitsItemsGoBackToItsAvatar) {
  struct Case {
    const char* name;
    bool multiplayer;
    uint32_t gameKind;
    uint32_t owner;
    uint32_t slotBits;  // avatar row + 1
    bool connected, replaying;
    uint32_t scenario;
    bool blockWritten, mineWritten, sent;
  };
  // The columns narrow step by step. The block is written for a unit with an avatar in a
  // multiplayer game of kind 3, the own record only when the owner is player 0, and the report
  // goes out only when connected, with no replay and no scenario.
  const Case cases[] = {
      {"local, reported", true, 3, 0, 3, true, false, 0, true, true, true},
      {"another owner", true, 3, 4, 3, true, false, 0, true, false, false},
      {"not connected", true, 3, 0, 3, false, false, 0, true, true, false},
      {"replaying", true, 3, 0, 3, true, true, 0, true, true, false},
      {"scenario", true, 3, 0, 3, true, false, 1, true, true, false},
      {"no avatar", true, 3, 0, 0, true, false, 0, false, false, false},
      {"no multiplayer game", false, 3, 0, 3, true, false, 0, false, false, false},
      {"game kind 5", true, 5, 0, 3, true, false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh fixture, or items written by the one before would pass for its
    // own.
    SetUp();
    gGameRunning.store(1);
    gMultiplayer.store(c.multiplayer ? 1 : 0);
    gRoomSettings.gameType = c.gameKind;
    gConnected = c.connected;
    gReplaying = c.replaying;
    gMapHeaderBlock.mapSettings = c.scenario;
    gPlayerSlots.userPlayer = 0;
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    u.owner = c.owner;
    // The avatar's row plus 1 sits from bit 18 up: 3 means row 2, and 0 means the unit has no
    // avatar.
    u.status = c.slotBits << 18;
    u.weaponItem = 11;
    u.armourItem = 12;
    for (int i = 0; i < 4; ++i) u.bag[i] = 13 + i;
    // The call returns true even in the cases that write nothing, so its result does not tell
    // whether items were stored.
    EXPECT_TRUE(AvatarUpdateFromUnit(unit)) << c.name;
    // An avatar keeps the weapon first, the armour second and the four bag items after them.
    const int32_t want[6] = {11, 12, 13, 14, 15, 16};
    EXPECT_EQ(std::memcmp(gAvatarBlock.records[c.owner].avatars[2].items, want, sizeof want) == 0, c.blockWritten)
        << c.name;
    EXPECT_EQ(std::memcmp(Mine(2).items, want, sizeof want) == 0, c.mineWritten) << c.name;
    ASSERT_EQ(gSent.size(), c.sent ? 1u : 0u) << c.name;
    if (c.sent) {
      // The header's 13 bytes, the row's 4 and six items of 4 make 41.
      ASSERT_EQ(gSent[0].size(), 41u);
      EXPECT_EQ(U32At(gSent[0], 4), uint32_t{kLobbyAvatarItems});
      EXPECT_EQ(U32At(gSent[0], 13), 2u);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<int32_t>(U32At(gSent[0], 17 + 4 * i)), want[i]);
    }
  }
}

TEST_F(AvatarDataTest, CaptionAndTheWorldsEntryReadTheBlock) {
  std::string text;
  for (int n = 0; n < 251; ++n) text += n == 250 ? "%s (Lv %d)\r\n" : "-\r\n";
  gMessageLines.LoadText(text);
  AvatarItem& a = gAvatarBlock.records[3].avatars[1];
  std::memset(a.name, 'N', sizeof a.name);  // no terminator
  a.unitType = 7;
  a.level = 4;
  a.items[0] = 9;
  a.items[5] = 21;
  // The name stops at its 20 bytes although no terminator follows, and the stored level 4 is shown
  // as 5.
  EXPECT_EQ(std::string(AvatarItemCaption(3, 1)), std::string(20, 'N') + " (Lv 5)");
  EXPECT_EQ(std::string(AvatarItemCaption(20, 0)), "");
  EXPECT_EQ(AvatarGameAllowed(3, 0), 1);

  AvatarUnit out{};
  ASSERT_TRUE(AvatarBlockEntry(3, 1, out));
  EXPECT_EQ(out.type, 7);
  EXPECT_EQ(out.level, 4);
  EXPECT_EQ(out.weaponItem, 9);
  // The bag starts at item 2, so item 5 becomes bag slot 3.
  EXPECT_EQ(out.bag[3], 21);
  // Record 20 and avatar 8 are each one past the last and are refused.
  EXPECT_FALSE(AvatarBlockEntry(20, 0, out));
  EXPECT_FALSE(AvatarBlockEntry(0, 8, out));
}

}  // namespace
