// The game types: teams by halves, observers and computers allied, the
// map's own state kept or cleared, computer names, and the base relay of
// type 8 with its turns, leavers and a save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/tests/scenario_game_fixture.h"
#include "game/session/game_type_calls.h"
#include "game/session/game_types.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/session/team_relay.h"
#include "multiplayer/skin/menu_text_table.h"
#include "world/buildings/avatar_rules.h"
#include "world/overrides/overrides.h"
#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"
#include "world/types/unit_types.h"
#include "world/update/unit_create.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kWorker = 3;

// Gives each test an empty world with cleared room settings. A test then chooses the player count
// and kinds through Players, adds units with Make where it needs them, and runs GameTypeSetup.
class GameTypesTest : public testing::Test {
 protected:
  void SetUp() override {
    EmptyWorld(64, 64);
    GameTypeCallsReset();
    gSessionCalls = {};
    gAlliedVictoryMask = 0;
    std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
    std::string table;
    for (int i = 0; i < 200; ++i) table += "menu " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(table));
    for (uint32_t p = 0; p < 8; ++p) {
      // With the masks at 0, the bits found later are those the set-up added. The resources differ
      // by player, so a changed or copied amount can be recognised.
      gPlayerSlots.allianceMask[p] = gPlayerSlots.visionMask[p] = 0;
      gPlayerSlots.resourceA[p] = 500 + p;
    }
    gPlayerSlots.userPlayer = 0;
  }
  void TearDown() override { gMenuTextTable.Free(); }

  // Takes the unit straight from the pool and fills in just a few fields. The bag and the weapon
  // item are nonzero so that a set-up which empties them can be noticed.
  static uint32_t Make(uint32_t owner) {
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    u.type = kWorker;
    u.owner = owner;
    u.life = LIFE_IN_PLAY;
    u.bag[0] = 7;
    u.weaponItem = 9;
    return unit;
  }
  static uint32_t LiveOf(uint32_t owner) {
    uint32_t n = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) n += UnitAt(u).owner == owner;
    return n;
  }
  static void Players(uint32_t n, const std::string& kinds) {
    gScenarioBlock.playerCount = static_cast<int32_t>(n);
    // Each digit is the kind of one slot, and slots past the end of the string get 20, the empty
    // kind. The player count is passed separately and does not follow from the string.
    for (uint32_t p = 0; p < 8; ++p) gRoomSettings.slotKind[p] = p < kinds.size() ? uint8_t(kinds[p] - '0') : 20;
    // The first loop turned 'n' into 110 - 48 = 62, which is replaced here by the empty kind.
    for (uint32_t p = 0; p < 8; ++p)
      if (p < kinds.size() && kinds[p] == 'n') gRoomSettings.slotKind[p] = 20;
  }
};

TEST_F(GameTypesTest, TeamsAreHalvesOfTheMapsPlayers) {
  struct Case {
    uint32_t n;
    uint32_t masks[8];  // each player's alliance mask
  };
  // A team has n / 2 slots. Six players give teams of three, 0x07 and 0x38. Five give teams of
  // two, 0x03 and 0x0C, with slot 4 left over as 0x10; slot 5 lies beyond the count and carries
  // that mask too, but no mask contains slot 5.
  const Case cases[] = {
      {6, {0x07, 0x07, 0x07, 0x38, 0x38, 0x38, 0, 0}},
      {5, {0x03, 0x03, 0x0C, 0x0C, 0x10, 0x10, 0, 0}},  // the odd last player is a team of its own
      {1, {0, 0, 0, 0, 0, 0, 0, 0}},                          // no teams of one slot
  };
  for (const Case& c : cases) {
    SetUp();
    Players(c.n, "00000000");
    GameTypeSetup(0);
    for (uint32_t p = 0; p < 8; ++p) EXPECT_EQ(gPlayerSlots.allianceMask[p], c.masks[p]) << c.n << " players, " << p;
    // One bit for each player: 0x3F for six and 0x1F for five.
    EXPECT_EQ(gAlliedVictoryMask, c.n >= 2 ? (1u << c.n) - 1 : 0u);
  }
}

TEST_F(GameTypesTest, ObserversAndComputersAreAlliedAndComputersNamed) {
  // Slots 1 and 3 are computers and slot 2 is the observer, which is also made the local player.
  Players(4, "0121");
  bool centred = false;
  gPlayerSlots.userPlayer = 2;
  static int32_t at[2];
  // The hook cannot capture, so it leaves the point in a static array. The middle of a 64-cell map
  // is cell 32, at 32 * 32 = 1024 in both directions.
  gSessionCalls.viewCentreOn = [](int32_t x, int32_t y) { at[0] = x, at[1] = y; };
  GameTypeSetup(1);
  centred = at[0] == 32 * 32 && at[1] == 32 * 32;
  EXPECT_TRUE(centred);
  // 4 is the bit of slot 2, and every mask holds it, those of the empty slots included.
  for (uint32_t j = 0; j < 8; ++j) EXPECT_NE(gPlayerSlots.allianceMask[j] & 4u, 0u) << j;
  // 0x0A is 2 + 8, the two computers. Each has itself and the other in its mask, while the human
  // in slot 0 has neither.
  EXPECT_EQ(gPlayerSlots.allianceMask[1] & 0x0A, 0x0Au);
  EXPECT_EQ(gPlayerSlots.allianceMask[3] & 0x0A, 0x0Au);
  EXPECT_EQ(gPlayerSlots.allianceMask[0] & 0x0A, 0u);
  EXPECT_STREQ(gPlayerSlots.names[1], "menu 181 1");
  EXPECT_STREQ(gPlayerSlots.names[3], "menu 181 3");
  // 2 + 4 + 8: the computers and the observer win together, without slot 0.
  EXPECT_EQ(gAlliedVictoryMask, 0x0Eu);
  EXPECT_EQ(gGameTypeCounts.chatDefaults, 1u);
  EXPECT_EQ(gScenarioBlock.winConditions, 4u);
  EXPECT_EQ(gScenarioBlock.defeatConditions, 4u);
}

TEST_F(GameTypesTest, TheMapsForcesKeepOccupiedSlotsUnitsTriggersAndConditionsOthersClearThem) {
  // Slot 2 is empty although the count stays 4. Owner 8 lies beyond the eight player slots.
  Players(4, "01n0");
  for (uint32_t p : {0u, 1u, 2u, 3u, 8u}) Make(p);
  gScenarioBlock.winConditions = 3;
  gScenarioBlock.defeatConditions = 2;
  GameTypeSetup(GAME_TYPE_FORCES);
  EXPECT_EQ(LiveOf(0) + LiveOf(1) + LiveOf(3), 3u);
  EXPECT_EQ(LiveOf(2), 0u);  // an empty slot's units go
  EXPECT_EQ(gScenarioBlock.winConditions, 3u);
  EXPECT_EQ(gScenarioBlock.defeatConditions, 2u);
  EXPECT_EQ(gGameTypeCounts.triggerBlockReset, 0u);

  SetUp();
  Players(4, "0100");
  for (uint32_t p : {0u, 1u, 8u}) Make(p);
  gMapHeaderBlock.upgradeBonus[13][1][5] = 4;
  gMapHeaderBlock.upgradeBonus[14][1][5] = 6;
  GameTypeSetup(0);
  EXPECT_EQ(LiveOf(0) + LiveOf(1), 0u);
  ASSERT_EQ(LiveOf(8), 1u);
  // The players' units are gone, so the head of the list is the unit of owner 8. It stays on the
  // map but loses what it carried.
  EXPECT_EQ(UnitAt(gMapHeaderBlock.unitLive).bag[0], 0);
  EXPECT_EQ(UnitAt(gMapHeaderBlock.unitLive).weaponItem, 0);
  // Slot 5 began with 505, so 500 was written by the set-up and is not left over.
  EXPECT_EQ(gPlayerSlots.resourceA[5], 500u);
  EXPECT_EQ(gGameTypeCounts.triggerBlockReset, 1u);
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[13][1][5], 0);
  EXPECT_EQ(gMapHeaderBlock.upgradeBonus[14][1][5], 6);  // the last four tables stay
  EXPECT_EQ(gUnitAvailabilityTable[7][169], 1);
}

// The avatar kinds put each tribe's avatar hall into its builder's list once;
// every other kind takes it out, so a game after an avatar game has none.
TEST_F(GameTypesTest, AvatarKindsAloneGiveTheBuildersTheirAvatarHalls) {
  // Counts matching entries over the four builders, so 4 means one hall each, and a hall listed
  // twice would give more.
  const auto halls = [] {
    int n = 0;
    for (int t = 0; t < 4; ++t) {
      const UnitTypeRecord& b = gUnitTypes[AVATAR_BUILDERS[t]];
      for (uint32_t i = 0; i < b.buildableCount && i < 16; ++i) n += b.buildableTypes[i] == AVATAR_BUILDINGS[t];
    }
    return n;
  };
  for (int t = 0; t < 4; ++t) {
    // Two ordinary entries come first. The second, 98 + 16 * 2 = 130 for tribe 2, has to survive
    // each adding and removing of a hall.
    gUnitTypes[AVATAR_BUILDERS[t]].buildableCount = 2;
    gUnitTypes[AVATAR_BUILDERS[t]].buildableTypes[0] = 96 + 16 * t;
    gUnitTypes[AVATAR_BUILDERS[t]].buildableTypes[1] = 98 + 16 * t;
  }
  // The kinds run one after another on the same lists, without SetUp between them. The repeated 7
  // must therefore not add a second hall, and the 0 and 1 must remove what the kind before them
  // added.
  const struct {
    uint32_t type;
    int halls;
  } cases[] = {{3, 4}, {4, 4}, {0, 0}, {7, 4}, {7, 4}, {1, 0}, {GAME_TYPE_FORCES, 0}, {6, 0}};
  for (const auto& c : cases) {
    Players(2, "00");
    GameTypeSetup(c.type);
    EXPECT_EQ(halls(), c.halls) << "kind " << c.type;
    EXPECT_EQ(gUnitTypes[AVATAR_BUILDERS[2]].buildableTypes[1], 130) << "kind " << c.type;
  }
}

TEST_F(GameTypesTest, TheRelayPassesEachTeamsBaseInTurnAndALeaverHandsItOn) {
  Players(4, "0000");
  gRoomSettings.relayInterval = 2;
  GameTypeSetup(GAME_TYPE_RELAY);
  // The length is given because the bytes contain zeros. Kind 0 in slots 0 and 2 marks the holders
  // of the two bases, and kind 3 in slots 1 and 3 the members waiting for one.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gRoomSettings.slotKind), 4), std::string("\0\3\0\3", 4));
  EXPECT_EQ(gPlayerSlots.resourceA[1], 0u);
  EXPECT_EQ(gMapHeaderBlock.relayBaseOwner, 0u);
  EXPECT_EQ(gMapHeaderBlock.statusDisplay, 0x40u);
  // The holders' bases: a unit and resources of their own.
  gPlayerSlots.resourceA[0] = 800;
  gPlayerSlots.resourceA[2] = 900;
  const uint32_t base = Make(0);
  gMapHeaderBlock.upgradeState[0][3] = 2;
  uint32_t passedAt = 0;
  // The clock steps once in 22 ticks and one unit of the interval is 30 steps, or 660 ticks, so an
  // interval of 2 ends at 1320. The upper bound stops the loop if the base is never passed, and
  // passedAt then stays 0 and fails the checks below.
  for (uint32_t tick = 1; tick <= 2 * 660 + 30 && passedAt == 0; ++tick) {
    if (tick % 22 == 0) GameClockTick();
    TeamRelayStep();
    if (gRoomSettings.slotKind[1] == 0) passedAt = tick;
    if (passedAt == 0) {
      EXPECT_EQ(gPlayerSlots.resourceA[1], 800u);  // a member sees its team's resources
    }
  }
  EXPECT_GE(passedAt, 2u * 660);
  EXPECT_LE(passedAt, 2u * 660 + 22);
  EXPECT_EQ(UnitAt(base).owner, 1u);
  EXPECT_EQ(gPlayerSlots.resourceA[1], 800u);
  EXPECT_EQ(gMapHeaderBlock.upgradeState[1][3], 2);
  EXPECT_EQ(gMapHeaderBlock.relayBaseOwner, 1u);
  EXPECT_EQ(gRoomSettings.slotKind[3], 0);  // the second half turned too

  // Slot 0 is the only other member of this half, so the kind of a holder and the unit go back to
  // it before slot 1 becomes empty.
  TeamMemberLeft(1);  // holding the base: hands it on, then goes
  EXPECT_EQ(gRoomSettings.slotKind[0], 0);
  EXPECT_EQ(gRoomSettings.slotKind[1], 20);
  EXPECT_EQ(UnitAt(base).owner, 0u);
  TeamMemberLeft(0);  // the last member keeps it
  EXPECT_EQ(gRoomSettings.slotKind[0], 0);
  EXPECT_EQ(UnitAt(base).owner, 0u);
}

// A member without the base keeps its side through its half's holder's
// buildings; a holder, and any player outside a relay, through its own.
TEST_F(GameTypesTest, ARelayMemberIsJudgedByItsHalfsHolder) {
  Players(4, "0000");
  for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(RelayObservedPlayer(p), p) << "no relay yet";
  GameTypeSetup(GAME_TYPE_RELAY);
  // Slots 0 and 2 hold the bases at the start, so 1 is judged by 0 and 3 by 2.
  const uint32_t judged[4] = {0, 0, 2, 2};
  for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(RelayObservedPlayer(p), judged[p]) << p;
  // Passes the base directly, without waiting for the clock, after which slot 0 is judged by slot
  // 1.
  TeamRelayTransfer(0, 1);
  EXPECT_EQ(RelayObservedPlayer(0), 1u);
  EXPECT_EQ(RelayObservedPlayer(1), 1u);
  EXPECT_EQ(RelayObservedPlayer(9), 9u);
}

}  // namespace

namespace {

class RelaySaveTest : public ScenarioGameFixture {};

TEST_F(RelaySaveTest, ARelayGameSavedAndLoadedGoesOnWithTheSameSums) {
  ScenarioRun run;
  run.options.units = 60;
  BuildScenario(run);
  gScenarioBlock.playerCount = 4;
  std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
  for (uint32_t p = 0; p < 8; ++p) gRoomSettings.slotKind[p] = p < 4 ? 0 : 20;
  gRoomSettings.relayInterval = 1;
  GameTypeSetup(GAME_TYPE_RELAY);
  for (uint32_t p = 0; p < 4; ++p) UnitCreate(3, p, 200 + 100 * static_cast<int32_t>(p), 300);
  // Keeps a sum for each tick, so two runs that part for a while and meet again still differ. The
  // clock follows the header's tick and not the loop counter, which keeps its 22-tick rhythm
  // unbroken from one call to the next and across a load.
  auto play = [](uint32_t ticks) {
    std::vector<uint64_t> sums;
    for (uint32_t t = 0; t < ticks; ++t) {
      gMapHeaderBlock.tick += 1;
      if (gMapHeaderBlock.tick % 22 == 0) GameClockTick();
      TeamRelayStep();
      sums.push_back(SharedStateChecksum());
    }
    return sums;
  };
  // An interval of 1 lasts 660 ticks, so the save falls before the first turn. The 900 ticks
  // played after it then include a turn, both before and after loading.
  play(500);
  const uint8_t kinds[8] = {gRoomSettings.slotKind[0], gRoomSettings.slotKind[1], gRoomSettings.slotKind[2],
                            gRoomSettings.slotKind[3]};
  ASSERT_TRUE(SaveGame("relay.sav", "relay")) << MapContainerError();
  const std::vector<uint64_t> first = play(900);
  ScenarioTypes(run.options);
  ASSERT_TRUE(LoadSavedGame("relay.sav", 0)) << MapContainerError();
  // These two come back with the map header, unlike the slot kinds, which have to be put back by
  // hand.
  EXPECT_EQ(gMapHeaderBlock.relayOn, 1u);
  EXPECT_EQ(gMapHeaderBlock.relayInterval, 1u);
  std::memcpy(gRoomSettings.slotKind, kinds, sizeof kinds);  // the room's kinds travel with the room settings
  EXPECT_EQ(play(900), first);
}

}  // namespace
