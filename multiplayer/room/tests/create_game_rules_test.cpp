/*
 * Checks the rules behind the Create Game window without opening one: default names, the room
 * record built from a map, the refusals, the lobby request's bytes, the map record and the map
 * list. The RoomInfoBuild tests pass a small MapInfo from Map, with a setup from NoForces or one
 * of their own, and compare the result with literal values. Layout numbers are written as sums so
 * that the row height of 27 and the gaps stay visible. The map list test works on real files in a
 * temporary game folder.
 */
#include "multiplayer/room/create_game_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Fields other than the type and player count stay zero, so the map has no title and no path.
MapInfo Map(uint32_t type, uint8_t players) {
  MapInfo m{};
  m.gameType = type;
  m.head.playerCount = players;
  return m;
}

// Members is a mask with one bit a slot, so 0xFF puts all eight slots in force 0.
MapInfoSetup NoForces() {
  MapInfoSetup s;
  s.forces[0].members = 0xFF;
  return s;
}

TEST(CreateGameName, LocalGameTakesItsTextOthersThePlayersNameCutTo19) {
  EXPECT_EQ(CreateGameDefaultName(1, "Brannoch"), "Brannoch's Game");
  // The name has 20 letters, one more than fits, and loses its last.
  EXPECT_EQ(CreateGameDefaultName(0, "Abcdefghijklmnopqrst"), "Abcdefghijklmnopqrs");
  // Compared by length with whatever MenuText returns, so no text table has to be loaded here.
  EXPECT_EQ(CreateGameDefaultName(ROOM_MODE_LOCAL, "Brannoch").size(), std::strlen(MenuText(177)));
}

TEST(RoomInfoBuild, TwoHalvesForTypeZero) {
  const RoomInfo r = RoomInfoBuild(Map(0, 6), "Evening", "pw", 1, 4, NoForces());
  EXPECT_EQ(r.slotCount, 6u);
  EXPECT_EQ(r.groupCount, 2u);
  EXPECT_EQ(r.groupY[0], 94u);
  // The first half's three rows start at 134 and take 81 pixels; with the gap of 5 the second
  // heading lands at 220.
  EXPECT_EQ(r.groupY[1], 134u + 5 + 3 * 27);
  // The speed goes in as 4 and is held as the bar's 15 - 4 = 11, which BuildRoomSetup turns back
  // into 4.
  EXPECT_EQ(r.speedBar, 11u);
  // All eight slots are checked although the room has six: slots 6 and 7 carry the second group
  // and the same defaults.
  for (uint32_t s = 0; s < 8; ++s) {
    EXPECT_EQ(r.slotGroup[s], s < 3 ? 0u : 1u) << s;
    EXPECT_EQ(r.slotState[s], uint32_t{ROOM_SLOT_OPEN});
    EXPECT_EQ(r.allowedStates[s], 0xFu);
    EXPECT_EQ(r.tribe[s], 4u);
    EXPECT_EQ(r.allowedTribes[s], 0x1Fu);
  }
  EXPECT_STREQ(r.password, "pw");
}

TEST(RoomInfoBuild, LocalGameOffersTheFirstSlotToThePlayerAndComputersElsewhere) {
  const RoomInfo r = RoomInfoBuild(Map(1, 4), "Skirmish", "", ROOM_MODE_LOCAL, 15, NoForces());
  EXPECT_EQ(r.groupCount, 1u);
  EXPECT_STREQ(r.groupCaption[0], "Skirmish");
  // 0xD is the full mask 0xF without bit 1. The slots after the first also lose bit 0, which
  // leaves 0xC.
  EXPECT_EQ(r.allowedStates[0], 0xDu);
  EXPECT_EQ(r.slotState[1], uint32_t{ROOM_SLOT_COMPUTER});
  EXPECT_EQ(r.allowedStates[1], 0xCu);
}

TEST(RoomInfoBuild, TypeEightHasHalvesWithoutComputers) {
  const RoomInfo r = RoomInfoBuild(Map(8, 4), "Relay", "", 1, 10, NoForces());
  EXPECT_EQ(r.groupCount, 2u);
  // 0x7 is type 0's 0xF without bit 3, and it holds for all eight slots though the map has four
  // players.
  for (uint32_t s = 0; s < 8; ++s) EXPECT_EQ(r.allowedStates[s], 0x7u) << s;
}

TEST(RoomInfoBuild, TypeSixAddsObserverSlotsUpToEight) {
  // Four players leave four observer slots. A map for eight is cut to seven playing slots, so that
  // one observer slot remains.
  for (const uint8_t players : {uint8_t{4}, uint8_t{8}}) {
    const RoomInfo r = RoomInfoBuild(Map(6, players), "Watch", "", 1, 10, NoForces());
    const uint32_t playing = players > 7 ? 7 : players;
    EXPECT_EQ(r.slotCount, 8u);
    // The observers' heading follows the playing rows: 134 + 5 + 4 * 27 = 247 for four players and
    // 328 for seven.
    EXPECT_EQ(r.groupY[1], 134u + 5 + playing * 27);
    EXPECT_EQ(r.groupColour[1], 0x00FAFAu);
    for (uint32_t s = 0; s < 8; ++s) {
      EXPECT_EQ(r.slotGroup[s], s < playing ? 0u : 1u) << int{players} << " " << s;
      EXPECT_EQ(r.allowedStates[s], s < playing ? 0xFu : 0x7u);
    }
  }
}

TEST(RoomInfoBuild, TypeFiveGroupsByForceAndTakesControllersAndTribesFromTheMap) {
  MapInfoSetup setup;
  // Force 0 owns nothing: the groups that do are 1 and 2, counted as two.
  setup.forces[0] = roomtest::Force("Empty", 0);
  // The masks give slots 0 and 1 to force 1 and slots 2 and 3 to force 2.
  setup.forces[1] = roomtest::Force("Hills", 0x3);
  setup.forces[2] = roomtest::Force("Marsh", 0xC);
  setup.players.types[0] = 1;  // a computer of the map
  // A tribe of 2 fixes slot 1 to it, leaving just bit 2 allowed, while the 4 given to slot 0
  // leaves all five choices open.
  setup.players.tribes[1] = 2;
  setup.players.tribes[0] = 4;
  const RoomInfo r = RoomInfoBuild(Map(5, 4), "Forces", "", 1, 10, setup);
  EXPECT_EQ(r.groupCount, 2u);
  // Slot 0 is the map's computer, so the receiver is slot 1.
  EXPECT_EQ(r.receiverSlot, 1u);
  EXPECT_EQ(r.slotGroup[0], 1u);
  EXPECT_EQ(r.slotGroup[3], 2u);
  // The empty force 0 takes no space, so group 1 has the first heading's place. The next one
  // follows 40 pixels and two rows lower, at 188.
  EXPECT_EQ(r.groupY[1], 94u);
  EXPECT_EQ(r.groupY[2], 94u + 40 + 2 * 27);
  EXPECT_STREQ(r.groupCaption[2], "Marsh");
  EXPECT_EQ(r.slotState[0], uint32_t{ROOM_SLOT_COMPUTER});
  EXPECT_EQ(r.allowedStates[0], uint32_t{ROOM_ALLOW_COMPUTER});
  EXPECT_EQ(r.allowedStates[1], 0x7u);
  EXPECT_EQ(r.tribe[1], 2u);
  EXPECT_EQ(r.allowedTribes[1], 1u << 2);
  EXPECT_EQ(r.allowedTribes[0], 0x1Fu);
}

TEST(RoomInfoBuild, NameAndPasswordAreCut) {
  // The name keeps 19 characters and the password 9, each one short of what is passed.
  const RoomInfo r = RoomInfoBuild(Map(1, 2), "Abcdefghijklmnopqrst", "0123456789", 1, 10, NoForces());
  EXPECT_STREQ(r.name, "Abcdefghijklmnopqrs");
  EXPECT_STREQ(r.password, "012345678");
}

TEST(CreateGameCheck, RefusalsByModeAndType) {
  using A = CreateGameAction;
  // A text of 0 means the verdict carries no message number.
  struct Case {
    uint32_t mode, type;
    A action;
    uint32_t text;
  };
  const Case cases[] = {
      {1, 8, A::kHost, 0},         {3, 8, A::kRefuse, 105},   {ROOM_MODE_LOCAL, 8, A::kRefuse, 105},
      {1, 2, A::kRefuse, 105},     {1, 7, A::kRefuse, 105},   {3, 0, A::kHost, 0},
      {ROOM_MODE_LOCAL, 5, A::kHost, 0}, {0, 1, A::kLobbyRequest, 0}, {4, 1, A::kNothing, 0},
  };
  for (const Case& c : cases) {
    const CreateGameVerdict v = CreateGameCheck({true, "Room", c.mode, c.type, 0, 0, 0});
    EXPECT_EQ(v.action, c.action) << c.mode << " " << c.type;
    EXPECT_EQ(v.text, c.text) << c.mode << " " << c.type;
  }
  // The first field being false is answered with text 57 despite the good name, and an empty name
  // with 58.
  EXPECT_EQ(CreateGameCheck({false, "Room", 1, 0}).text, 57u);
  EXPECT_EQ(CreateGameCheck({true, "", 1, 0}).text, 58u);
  // Ranked types in the lobby modes: counters first, then the map flag.
  EXPECT_EQ(CreateGameCheck({true, "R", 0, 2, 2, 9, 50}).text, 0u);
  EXPECT_EQ(CreateGameCheck({true, "R", 0, 2, 2, 9, 50}).action, A::kRefuse);
  // The counter of 10 is enough here, so the refusal comes from the 1 before it; the next line
  // passes with a 2.
  EXPECT_EQ(CreateGameCheck({true, "R", 2, 2, 1, 10, 0}).text, 101u);
  EXPECT_EQ(CreateGameCheck({true, "R", 2, 2, 2, 10, 0}).action, A::kLobbyRequest);
  EXPECT_EQ(CreateGameCheck({true, "R", 0, 4, 2, 50, 9}).action, A::kRefuse);
  EXPECT_EQ(CreateGameCheck({true, "R", 0, 4, 2, 0, 10}).action, A::kLobbyRequest);
}

TEST(CreateGameLobbyRequest, FieldsAtTheirOffsets) {
  MapInfo map = Map(3, 4);
  std::snprintf(map.head.title, sizeof map.head.title, "Octagon");
  const std::string q = CreateGameLobbyRequest("My room", "secret", 0x7F000001, 6112, map);
  ASSERT_EQ(q.size(), 1033u);
  const auto u32 = [&q](size_t at) {
    uint32_t v;
    std::memcpy(&v, q.data() + at, 4);
    return v;
  };
  EXPECT_EQ(u32(0), 3u);
  EXPECT_EQ(u32(4), 25u);
  // The packet states its own whole length, the same 1033 as the string's size.
  EXPECT_EQ(u32(8), 1033u);
  EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(q.data()), q.size()));
  // The name starts after 13 bytes of header. Name and password take 128 bytes each, which puts
  // the password at 141 and the next field at 269.
  EXPECT_STREQ(q.data() + 13, "My room");
  EXPECT_STREQ(q.data() + 141, "secret");
  // From 269 the bytes follow sockaddr_in: family 2, then the port with its high byte first (6112
  // >> 8 is 23), then the address.
  EXPECT_EQ(static_cast<uint8_t>(q[269]), 2);
  EXPECT_EQ(static_cast<uint8_t>(q[271]), 6112 >> 8);
  EXPECT_EQ(static_cast<uint8_t>(q[273]), 127);
  // The map record starts at 301, with its title 8 bytes in and its game type 680 bytes in.
  EXPECT_STREQ(q.data() + 301 + 8, "Octagon");
  EXPECT_EQ(u32(301 + 680), 3u);
}

TEST(MapInfoBuild, PathBelowTheRootAndTheChoices) {
  MapFileInfo f{};
  f.head.tileSet = 1;
  std::snprintf(f.path, sizeof f.path, "Maps\\Duel\\octagon.qvk");
  f.fileSize = 4096;
  const MapInfo m = MapInfoBuild(f, "Maps", {5, 0, "Brannoch", CreateGameTimeText(21, 7)});
  // The root folder is taken off the path, but the backslash after it stays.
  EXPECT_STREQ(m.path, "\\Duel\\octagon.qvk");
  EXPECT_EQ(m.fileSize, 4096u);
  EXPECT_EQ(m.gameType, 5u);
  EXPECT_STREQ(m.hostName, "Brannoch");
  // Hour 21 becomes 9 PM and the minute is padded to two digits. Hours 0 and 12 are both written
  // as 12.
  EXPECT_STREQ(m.createdAt, "9:07 PM");
  EXPECT_EQ(CreateGameTimeText(0, 30), "12:30 AM");
  EXPECT_EQ(CreateGameTimeText(12, 0), "12:00 PM");
}

TEST(MapListFill, FoldersFirstMapsByContainmentAndUpOnlyBelowTheRoot) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  dir.Write("Maps/b.qvk", "x");
  // Listed below, because ".qvk" only has to occur somewhere in the name, in any case. The text
  // file and the name starting with a dot are left out.
  dir.Write("Maps/A.QVK.bak", "x");
  dir.Write("Maps/notes.txt", "x");
  dir.Write("Maps/.hidden.qvk", "x");
  dir.Write("Maps/zDuel/two.qvk", "x");
  dir.Write("Maps/Clan/three.Qvk", "x");
  std::vector<std::string> texts;
  for (const MapListItem& i : MapListFill("Maps", "Maps")) texts.push_back(i.text);
  EXPECT_EQ(texts, (std::vector<std::string>{" Clan", " zDuel", "A.QVK.bak", "b.qvk"}));

  const std::vector<MapListItem> inner = MapListFill("Maps\\zDuel", "Maps");
  // One entry is the map and the other leads up. The listing of the root above has no such entry.
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0].text, " ..");
  EXPECT_EQ(MapListOpenFolder("Maps\\zDuel", inner[0]), "Maps");
  // The shown text has a leading space that marks a folder; the path is built from the name
  // without it.
  EXPECT_EQ(MapListOpenFolder("Maps", {" Clan", "Clan", true}), "Maps\\Clan");
}

}  // namespace
