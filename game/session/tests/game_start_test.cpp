/*
 * Turns raw room settings into player slots, start units and screen values, and checks the results
 * in the globals where the game keeps them. Each test writes its choices into the settings block
 * first and then calls the set-up, because the fixture leaves every slot without a kind, and such
 * a slot gets no units. The outcome is read from the slot block, the map header and the list of
 * live units. All of this is shared state, so the world is rebuilt before each test, and again for
 * each case of the table of kinds.
 */
#include "game/session/game_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game/render/render_screen.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/display/display_state.h"
#include "world/combat/under_attack_alert.h"
#include "world/fog/fog_of_war.h"
#include "world/map/map_layers.h"
#include "world/random/game_random.h"
#include "world/services/game_hooks.h"
#include "world/services/map_pings.h"
#include "world/testing/empty_world.h"

namespace {

// Offsets count bytes from the start of gRoomSettings. The tests write the resource choice at 12,
// reveal at 16, speed at 32, the game type at 36 and the start location of slot s at 40 + 4 * s.
void Put(size_t offset, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&gRoomSettings) + offset, &v, 4); }
// Returns a reference, so it can be assigned to. Kinds are single bytes from 72 and tribes from
// 80: slot 3 has its kind at 75 and its tribe at 83.
uint8_t& Byte(size_t offset) { return reinterpret_cast<uint8_t*>(&gRoomSettings)[offset]; }

// The session hooks are lambdas without captures and reach only static data, so a test hands them
// its names and local slot through here. SetUp does not reset these values.
struct Room {
  static inline const char* names[8] = {};
  static inline int32_t local = 0;
};

class GameStartTest : public testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    GameStateFlagsReset();
    SetupDataReset();
    gSessionCalls = {};
    gRoomSettings = {};
    for (uint32_t i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] |= TERRAIN_GROUND_PASSABLE | TERRAIN_BUILDABLE;
    for (int tribe = 0; tribe < 4; ++tribe) {
      // Types lie in blocks of 16 per tribe: tribe 2 has its worker at 16 * 2 = 32 and its
      // building at 96 + 32 = 128.
      UnitTypeRecord& b = gUnitTypes[96 + 16 * tribe];
      b.hp = 1500;
      b.unitKind = 2;
      b.moveType = 1;
      b.gridWidth = b.gridHeight = 2;
      b.exitY = 48;
      UnitTypeRecord& w = gUnitTypes[16 * tribe];
      w.hp = 40;
      w.moveType = 0;
      w.collisionRect[2] = w.collisionRect[3] = 8;
    }
    for (int s = 0; s < 8; ++s) {
      // Two rows of four, 192 apart in x and 640 in y: slot 5 starts at (448, 896).
      gPlayerSlots.startLocations[s] = {256 + 192 * (s % 4), 256 + 640 * (s / 4)};
      Byte(72 + s) = SLOT_NONE;
      Put(40 + 4 * s, s);
    }
    gSessionCalls.roomLocalSlot = [] { return Room::local; };
    gSessionCalls.roomPlayerName = [](int32_t slot) { return Room::names[slot] ? Room::names[slot] : ""; };
  }

  static int Count(uint32_t owner, uint32_t type) {
    int n = 0;
    // Index 0 ends the list. Walking it counts the units that really exist, independently of the
    // header's tallies.
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
      n += UnitAt(u).owner == owner && UnitAt(u).type == type ? 1 : 0;
    }
    return n;
  }
};

TEST_F(GameStartTest, ResourceChoicesSetEverySlot) {
  for (uint32_t choice = 0; choice <= 7; ++choice) {
    // 123 is written again in every round, since choice 0 has to leave it alone and the other
    // choices overwrite it.
    for (int s = 0; s < 8; ++s) gPlayerSlots.resourceA[s] = 123;
    Put(12, choice);
    GamePlayerSetup(false);
    for (int s = 0; s < 8; ++s) EXPECT_EQ(gPlayerSlots.resourceA[s], choice == 0 ? 123u : kStartResources[choice]) << choice;
  }
  EXPECT_EQ((std::vector<uint32_t>(kStartResources + 1, kStartResources + 8)),
            (std::vector<uint32_t>{400, 500, 1000, 700, 500, 700, 1500}));
  Put(12, 9);  // from a peer: keeps the map's
  GamePlayerSetup(false);
  // 1500 is what choice 7 left behind in the last round, so a choice beyond the table changes
  // nothing.
  EXPECT_EQ(gPlayerSlots.resourceA[0], 1500u);
}

TEST_F(GameStartTest, SlotsGetNamesMasksTribesAndTheStartCopy) {
  Room::names[0] = "Ann";
  Room::names[1] = "abcdefghijklmnopqr\xB0\xA1xyz";  // the Hangul character would be cut at 19 bytes
  Room::local = 1;
  Byte(80 + 1) = 2;
  Byte(80 + 2) = 7;  // tribes from 4 up become 0
  Put(16, 1);                 // reveal chosen: fog off
  Put(32, 40);                // speed beyond the table
  gMapHeaderBlock.tick = 900;
  gMapHeaderBlock.frameCount = 77;
  GamePlayerSetup(true);
  EXPECT_STREQ(gPlayerSlots.names[0], "Ann");
  EXPECT_STREQ(gPlayerSlots.names[1], "abcdefghijklmnopqr");
  EXPECT_EQ(gPlayerSlots.userPlayer, 1u);
  for (int s = 0; s < 8; ++s) {
    // A slot starts allied with itself alone and sees only for itself: slot 3 has mask 8.
    EXPECT_EQ(gPlayerSlots.allianceMask[s], 1u << s);
    EXPECT_EQ(gPlayerSlots.visionMask[s], 1u << s);
  }
  EXPECT_EQ(gPlayerSlots.tribes[1], 2);
  EXPECT_EQ(gPlayerSlots.tribes[2], 0);
  // Fog, drawing and the minimap read this one word.
  gWorldGameHooks.fogOption = SetupFogOption;
  EXPECT_EQ(FogOption(), 0u);
  gWorldGameHooks.fogOption = nullptr;
  EXPECT_EQ(gSetupData.gameSpeed, 15u);
  EXPECT_EQ(gMapHeaderBlock.tick, 0u);
  EXPECT_EQ(gMapHeaderBlock.frameCount, 0u);
  // The copy is compared byte for byte, so a slot field changed after the copy was taken would
  // fail here.
  EXPECT_EQ(std::memcmp(gMapHeaderBlock.playerSetupCopy, &gPlayerSlots, sizeof gPlayerSlots), 0);
}

TEST_F(GameStartTest, StartUnitsByKindNetworkAndGameType) {
  // A network observer counts as human but gets no units, while outside a network game it gets
  // them. Game type 5 withholds the units without changing the human count, and an unknown kind
  // such as 42 acts like an empty slot.
  const struct {
    uint32_t kind;
    bool network;
    uint32_t gameType;
    bool units;
    uint32_t humans;
  } cases[] = {
      {SLOT_HUMAN, true, 0, true, 1},     {SLOT_COMPUTER, true, 0, true, 0},  {SLOT_OBSERVER, true, 0, false, 1},
      {SLOT_OBSERVER, false, 0, true, 1}, {SLOT_TEAM_MEMBER, false, 8, false, 1}, {SLOT_NONE, false, 0, false, 0},
      {SLOT_HUMAN, false, 5, false, 1},   {SLOT_COMPUTER, false, 5, false, 0},  {42, false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // Without a new world the units of the case before would be counted as well.
    SetUp();
    Byte(72 + 3) = static_cast<uint8_t>(c.kind);
    Byte(80 + 3) = 2;
    Put(36, c.gameType);
    GamePlayerSetup(c.network);
    EXPECT_EQ(gHumanCount, c.humans) << c.kind << " " << c.network << " " << c.gameType;
    EXPECT_EQ(Count(3, 128), c.units ? 1 : 0) << c.kind << " " << c.network << " " << c.gameType;
    EXPECT_EQ(Count(3, 32), c.units ? 5 : 0) << c.kind << " " << c.network << " " << c.gameType;
  }
}

TEST_F(GameStartTest, EachTribeStartsWithItsBuildingAndFiveWorkers) {
  for (int s = 0; s < 4; ++s) {
    Byte(72 + s) = SLOT_HUMAN;
    Byte(80 + s) = static_cast<uint8_t>(s);
  }
  Put(40 + 4 * 2, 9);  // a start location index from a peer beyond the eight: no start units
  // Kept so that the same draws can be repeated from the same state.
  const GameRandomState before = gMapHeaderBlock.gameRandom;
  GamePlayerSetup(false);
  for (uint32_t s = 0; s < 4; ++s) {
    const int buildings = s == 2 ? 0 : 1, workers = s == 2 ? 0 : 5;
    EXPECT_EQ(Count(s, 96 + 16 * s), buildings) << s;
    EXPECT_EQ(Count(s, 16 * s), workers) << s;
    // What requirements, triggers and computer players read: each unit counted once.
    EXPECT_EQ(gMapHeaderBlock.typeCount[s][16 * s], workers) << s;
    EXPECT_EQ(gMapHeaderBlock.typeCount[s][96 + 16 * s], buildings) << s;
    EXPECT_EQ(gMapHeaderBlock.unitTally[s], workers) << s;
    EXPECT_EQ(gMapHeaderBlock.buildingTally[s], buildings) << s;
  }
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    if (r.type >= 96) { EXPECT_EQ(r.hp, 1500); }
  }
  // The set-up draws from the world's generator only through unit creation:
  // a facing (8) and a frame counter (64) for each of the 18 units, in order.
  const GameRandomState after = gMapHeaderBlock.gameRandom;
  gMapHeaderBlock.gameRandom = before;
  // Three slots with one building and five workers each make 18 units, and two draws for each make
  // 36. Another range, order or number of draws in the set-up would show in the seed or the count.
  for (int unit = 0; unit < 18; ++unit) {
    GameRandom(8);
    GameRandom(64);
  }
  EXPECT_EQ(after.seed, gMapHeaderBlock.gameRandom.seed);
  EXPECT_EQ(after.draws, before.draws + 36);
}

TEST_F(GameStartTest, AnAttackOnTheLocalPlayerPingsTheMinimapWithItsLineAndVoice) {
  static std::vector<int32_t> lines, voices;
  lines.clear();
  voices.clear();
  gWorldGameHooks.announceMessageLine = [](int32_t line) { lines.push_back(line); };
  gWorldGameHooks.requestPairSound = [](int32_t tribe) { voices.push_back(tribe); };
  MapPingsClear();
  UnderAttackAlertReset();
  MinimapViewReset();
  Room::local = 0;
  Byte(72 + 0) = SLOT_HUMAN;
  Byte(80 + 0) = 2;
  Byte(72 + 1) = SLOT_COMPUTER;
  GamePlayerSetup(false);
  uint32_t own = 0, enemy = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    // Type 32 is the worker of tribe 2, the local player's tribe here. The last match in the list
    // is kept, and 0 means that none was found.
    if (UnitAt(u).owner == 0 && UnitAt(u).type == 32) own = u;
    if (UnitAt(u).owner == 1) enemy = u;
  }
  ASSERT_NE(own, 0u);
  ASSERT_NE(enemy, 0u);
  UnderAttackAlert(enemy, own);
  EXPECT_EQ(lines, std::vector<int32_t>{UNDER_ATTACK_MESSAGE_LINE});
  EXPECT_EQ(voices, std::vector<int32_t>{2});
  const auto ping = std::find_if(std::begin(gMapPings), std::end(gMapPings), [](const MapPing& p) { return p.active; });
  ASSERT_NE(ping, std::end(gMapPings));
  EXPECT_EQ(ping->x, UnitAt(own).x);
  EXPECT_EQ(ping->y, UnitAt(own).y);
  // Takes the recording hooks out again, so later tests do not add to these vectors.
  gWorldGameHooks = {};
}

TEST_F(GameStartTest, ScreenSetupAndViewSpan) {
  Room::local = 4;
  Byte(80 + 4) = 3;
  // Runs without GamePlayerSetup, so it has to take the local slot and its tribe from the room
  // itself.
  GameScreenSetup();
  EXPECT_EQ(gPlayerSlots.userPlayer, 4u);
  EXPECT_EQ(gPlayerSlots.tribes[4], 3);
  EXPECT_EQ(gRoomSettings.screenSize, 1);
  EXPECT_EQ(gSetupData.screenWidth, 800u);
  EXPECT_EQ(gSetupData.screenHeight, 600u);
  ViewComputeTileSpan();
  EXPECT_EQ(gViewSpan.cellsWide, 26);
  EXPECT_EQ(gViewSpan.cellsHigh, 19);
  EXPECT_EQ(gViewSpan.halfWidth, 400);
  EXPECT_EQ(gViewSpan.quarterWidth, 200);
  EXPECT_EQ(gViewSpan.halfHeight, 300);
}

}  // namespace
