/*
 * Drives CreateGameWindow through its public methods and watches the effects through replaced
 * callbacks. SetUp puts lambdas into gRoomWindowCalls, and those for message boxes, lobby packets
 * and the game start add a line to said_, which the tests compare. A temporary game folder
 * supplies two readable maps and one the window does not accept. Successful creation is checked on
 * the room that RoomWindowCurrent returns, which TearDown closes again.
 */
#include "multiplayer/room/create_game_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "multiplayer/skin/menu_text_table.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Points at the running test's said_, since the lambdas in SetUp capture nothing and could not
// reach the fixture otherwise.
std::vector<std::string>* gSaid = nullptr;

class CreateGameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string lines;
    // Text n reads "Mn", so a line such as "box:M105" shows which text number the window chose.
    for (int n = 0; n < 300; ++n) lines += "M" + std::to_string(n) + "\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(lines));
    gSaid = &said_;
    gRoomWindowCalls = {};
    gRoomWindowCalls.box = [](uint32_t, const std::string& t) { gSaid->push_back("box:" + t); };
    gRoomWindowCalls.lobbySend = [](const std::string& p) {
      uint32_t type;
      // The packet's type is its second 32-bit word. The recorded line holds the type and the
      // size, as in "lobby:25:1033".
      std::memcpy(&type, p.data() + 4, 4);
      gSaid->push_back("lobby:" + std::to_string(type) + ":" + std::to_string(p.size()));
      return true;
    };
    gRoomWindowCalls.tcpServerInit = [] { return true; };
    gRoomWindowCalls.resumeGameFromRoom = [] { gSaid->push_back("resume"); };
    gSessionHeader = {};
    std::snprintf(gSessionHeader.name, sizeof gSessionHeader.name, "Brannoch");
    dir_.Write("Maps/Duel/octagon.qvk", roomtest::MapFileBytes({}));
    dir_.Write("Maps/ford.qvk", roomtest::MapFileBytes({}));
    // A default map apart from its version, so the version alone makes it invalid.
    roomtest::MapSpec bad;
    bad.version = 150;
    dir_.Write("Maps/old.qvk", roomtest::MapFileBytes(bad));
  }
  void TearDown() override {
    // The room closes while the callbacks are still in place.
    RoomWindowClose();
    gRoomWindowCalls = {};
    gMenuTextTable.Free();
  }

  testsupport::TempGameDir dir_;
  // Declared after dir_ because it is built from that folder's path; it is also destroyed before
  // it.
  ScopedGameFolder folder_{dir_.path()};
  std::vector<std::string> said_;
};

// The first window offers a free-for-all; the game it creates is fixed at
// 800 x 600 (its screen-size box stays hidden); the type chosen last is
// offered again by the next window.
TEST_F(CreateGameWindowTest, OffersAFreeForAllAt800x600FirstAndThenTheTypeChosenLast) {
  {
    // The inner scopes end each window before the next opens, so the type offered again has to
    // outlive the window object.
    CreateGameWindow w;
    w.Open(ROOM_MODE_LOCAL, "Brannoch");
    EXPECT_EQ(w.GameType(), 1u);
    w.Select(1);
    w.Create();
    RoomWindow* room = RoomWindowCurrent();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Model().map.gameType, 1u);
    EXPECT_EQ(room->Model().map.screenSize, 2u);
    RoomWindowClose();
  }
  {
    CreateGameWindow w;
    w.Open(ROOM_MODE_LOCAL, "Brannoch");
    w.GameTypeChosen(6);
  }
  CreateGameWindow again;
  again.Open(ROOM_MODE_LOCAL, "Brannoch");
  EXPECT_EQ(again.GameType(), 6u);
  // Sets the remembered type back to 1, as it would otherwise carry over into later tests in the
  // same process.
  again.GameTypeChosen(1);
}

TEST_F(CreateGameWindowTest, BrowsesFoldersAndReadsTheChosenMap) {
  CreateGameWindow w;
  w.Open(1, "Brannoch");
  EXPECT_EQ(w.Name(), "Brannoch's Game");
  // The folder Duel comes first, then ford.qvk and old.qvk; the map inside Duel is not listed at
  // this level.
  ASSERT_EQ(w.Items().size(), 3u);
  EXPECT_EQ(w.Items()[0].text, " Duel");
  EXPECT_FALSE(w.MapValid());  // a folder is selected
  w.Select(1);
  EXPECT_TRUE(w.MapValid());
  EXPECT_STREQ(w.MapFile().path, "Maps\\ford.qvk");
  w.Select(2);
  EXPECT_FALSE(w.MapValid());  // version 150
  w.Select(0);
  // Opening the folder leaves its first entry selected, the one leading up, so the Create below is
  // refused.
  w.OpenSelected();
  EXPECT_EQ(w.Folder(), "Maps\\Duel");
  EXPECT_EQ(w.Items()[0].text, " ..");
  w.Create();
  EXPECT_EQ(said_.back(), "box:M57");  // the ".." entry is no map
}

TEST_F(CreateGameWindowTest, RefusalsAndTheLobbyRequest) {
  CreateGameWindow w;
  w.Open(3, "Brannoch");
  w.Select(1);
  w.GameTypeChosen(8);
  w.Create();
  EXPECT_EQ(said_.back(), "box:M105");
  // A type this mode accepts, so that the next refusal can come from the empty name alone.
  w.GameTypeChosen(1);
  w.SetName("");
  w.Create();
  EXPECT_EQ(said_.back(), "box:M58");

  said_.clear();
  CreateGameWindow lobby;
  lobby.Open(0, "Brannoch");
  // Opening in mode 0 already sends three requests, before a map is selected or a game created.
  EXPECT_EQ(said_, (std::vector<std::string>{"lobby:69:77", "lobby:61:45", "lobby:99:77"}));
  lobby.Select(1);
  lobby.GameTypeChosen(1);
  lobby.Create();
  EXPECT_EQ(said_.back(), "lobby:25:1033");
  // The lobby's answers fill the counters; a refusal shows its text.
  std::string reply(33, '\0');
  // The header words are 3, the reply's type and its whole length of 33. The values follow from
  // byte 13, so the 7 is the second counter.
  const uint32_t head[3] = {3, kLobbyCountersAReply, 33};
  std::memcpy(reply.data(), head, sizeof head);
  const int32_t a[3] = {4, 7, 9};
  std::memcpy(reply.data() + 13, a, sizeof a);
  EXPECT_TRUE(lobby.OnLobbyReply(std::span(reinterpret_cast<const uint8_t*>(reply.data()), reply.size())));
  EXPECT_EQ(gSessionHeader.countersA[1], 7);
  const uint32_t refused[4] = {3, kLobbyCreateGameResult, 17, 0};
  // The four words make 16 bytes and the added zero byte completes the 17 the header states. The
  // result in the last bytes is zero, which the window answers with text 59.
  std::string no(reinterpret_cast<const char*>(refused), 16);
  no.push_back('\0');
  EXPECT_TRUE(lobby.OnLobbyReply(std::span(reinterpret_cast<const uint8_t*>(no.data()), no.size())));
  EXPECT_EQ(said_.back(), "box:M59");
}

TEST_F(CreateGameWindowTest, ALocalGameOpensTheRoomAsHost) {
  CreateGameWindow w;
  w.Open(ROOM_MODE_LOCAL, "Brannoch");
  // A local game is named by text 177 and not after the player.
  EXPECT_EQ(w.Name(), "M177");
  w.Select(1);
  w.GameTypeChosen(1);
  w.Create();
  RoomWindow* room = RoomWindowCurrent();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->Model().Host());
  EXPECT_EQ(room->Model().info.slotCount, 4u);
  EXPECT_STREQ(room->Model().map.path, "\\ford.qvk");
  EXPECT_FALSE(w.IsOpen());
  // Its start hands the room's settings and players to the game start.
  room->StartPressed();
  EXPECT_EQ(said_.back(), "resume");
  EXPECT_EQ(gRoomSettings.slotKind[0], ROOM_KIND_HUMAN);
  EXPECT_EQ(gRoomSettings.slotKind[1], ROOM_KIND_COMPUTER);
  // The room's map path begins below the root; the settings get it with "Maps" put back in front.
  EXPECT_STREQ(gRoomSettings.mapPath, "Maps\\ford.qvk");
  EXPECT_EQ(RoomWindowLocalSlot(), 0);
  EXPECT_STREQ(RoomWindowPlayerName(0), "Brannoch");
  // Slot 9 lies beyond the eight slots and gives an empty name.
  EXPECT_STREQ(RoomWindowPlayerName(9), "");
}

TEST_F(CreateGameWindowTest, TheLaunchHostsANamedMapOfTheFolderOnly) {
  EXPECT_TRUE(CreateGameHostLaunch("Launched", "pw", "ford.qvk", "Maps"));
  ASSERT_NE(RoomWindowCurrent(), nullptr);
  EXPECT_STREQ(RoomWindowCurrent()->Model().info.name, "Launched");
  EXPECT_EQ(RoomWindowCurrent()->Model().mode, 1u);
  // A map inside a subfolder is refused though the file exists, and so are the parent entry and
  // the map of version 150.
  EXPECT_FALSE(CreateGameHostLaunch("Launched", "", "Duel\\octagon.qvk", "Maps"));
  EXPECT_FALSE(CreateGameHostLaunch("Launched", "", "..", "Maps"));
  EXPECT_FALSE(CreateGameHostLaunch("Launched", "", "old.qvk", "Maps"));
}

}  // namespace
