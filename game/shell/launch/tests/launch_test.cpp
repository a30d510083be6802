// The command-line launch: the line's fields and refusals, the result file
// byte for byte, and the window side's host, join and failures with the
// network windows faked.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/scenario_block.h"
#include "game/shell/front_end_handover.h"
#include "game/shell/game_version.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_line.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/library_hooks.h"
#include "multiplayer/room/room_session.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "multiplayer/skin/menu_text_table.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/player_setup_block.h"

namespace {

TEST(LaunchLine, FieldsKeepTheirCaseAndTheMapItsBlanks) {
  LaunchFields f;
  // "-map:" runs to the end of the line, so it has to stand last; "-id:" stops at the blank before
  // it.
  LaunchLine r = ParseCommandLine("-net -id:Player7 -map:Two Rivers.qvk", f);
  EXPECT_EQ(r.kind, LaunchLine::kLaunch);
  EXPECT_STREQ(f.id, "Player7");
  EXPECT_STREQ(f.mapFile, "Two Rivers.qvk");
  EXPECT_EQ(f.host, 1);
  EXPECT_EQ(f.launch, 1);

  // The same fields are parsed into again: the parser clears them first, so host falls back from 1
  // to 0 for a join.
  r = ParseCommandLine("-NET -Id:Ann -pass:SeCret -ip:10.0.0.2:7000", f);
  EXPECT_EQ(r.kind, LaunchLine::kLaunch);
  EXPECT_STREQ(f.password, "SeCret");
  EXPECT_STREQ(f.address, "10.0.0.2:7000");
  EXPECT_EQ(f.host, 0);

  // A Hangul ID arrives as UTF-8 and is kept as CP949.
  r = ParseCommandLine("-net -id:\xED\x95\x9C\xEA\xB8\x80 -ip:1.2.3.4", f);
  EXPECT_EQ(r.kind, LaunchLine::kLaunch);
  // Two syllables of three UTF-8 bytes each become two CP949 bytes each, four in all.
  EXPECT_STREQ(f.id, "\xC7\xD1\xB1\xDB");
}

TEST(LaunchLine, WhatIsMissingStartsTheMenusAndWhatDoesNotFitIsRefused) {
  struct Case {
    std::string line;
    LaunchLine::Kind kind;
    std::vector<std::string> said;  // in the message
  };
  // Each value is exactly as long as its field, which leaves no room for the terminator: the
  // fields take 63, 259 and 31 bytes.
  const std::string longId(64, 'a'), longMap(260, 'm'), longAddress(32, '1');
  // The row of 63 letters is the longest ID that fits. The row with 500 letters makes a line of
  // 515 bytes, so the limit of 511 refuses it before any keyword is looked for; the map row, at
  // 276 bytes, passes that check and fails on its own field.
  const Case cases[] = {
      {"", LaunchLine::kMenus, {}},
      {"  ", LaunchLine::kMenus, {}},
      {"--bogus", LaunchLine::kMenus, {"\"--bogus\" is not a launch line", "the menus start"}},
      {"-net -map:Ford.qvk", LaunchLine::kMenus, {"-ID:"}},
      {"-net -id:Ann", LaunchLine::kMenus, {"-MAP:", "-IP:"}},
      {"-net -id:" + longId + " -ip:1.2.3.4", LaunchLine::kRefused, {"-ID:", "63"}},
      {"-net -id:" + std::string(63, 'a') + " -ip:1.2.3.4", LaunchLine::kLaunch, {}},
      {"-net -id:a -pass:" + longId + " -ip:1.2.3.4", LaunchLine::kRefused, {"-PASS:", "63"}},
      {"-net -id:a -map:" + longMap, LaunchLine::kRefused, {"-MAP:", "259"}},
      {"-net -id:a -ip:" + longAddress, LaunchLine::kRefused, {"-IP:", "31"}},
      {"-net -id:a -ip:" + std::string(500, 'x'), LaunchLine::kRefused, {"511"}},
      {"-net -id:\xF0\x9F\x98\x80 -ip:1.2.3.4", LaunchLine::kRefused, {"-ID:", "CP949"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    // Left uninitialised on purpose of the check below: the zeroes found there can come from the
    // parser alone.
    LaunchFields f;
    const LaunchLine r = ParseCommandLine(c.line, f);
    EXPECT_EQ(r.kind, c.kind) << r.message;
    for (const std::string& s : c.said) EXPECT_NE(r.message.find(s), std::string::npos) << r.message;
    if (c.said.empty()) EXPECT_EQ(r.message, "");
    // Several rows store a good ID before a later keyword fails or turns out missing, so this
    // shows that the parser wipes what it had already stored.
    if (c.kind != LaunchLine::kLaunch) {
      EXPECT_EQ(f.launch, 0);
      EXPECT_EQ(f.id[0], '\0');
    }
  }
}

// Puts fakes and known values into the globals that the launch code reads: three players with Ann
// in slot 0, Bob allied and connected, Cid without a connection. The game folder is a temporary
// directory, so "Result.txt" lands there.
class LaunchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gLaunchRoomCalls = {};
    gLaunchNetCalls = {};
    // An unset entry would open the skin's own message box; this one records the text and returns
    // at once.
    gLaunchNetCalls.box = [](const std::string& text) { Boxes().push_back(text); };
    Boxes().clear();
    gGameVersion.store(3u << 24 | 2u << 16 | 1u);
    std::memset(&gPlayerSlots, 0, sizeof gPlayerSlots);
    std::memset(&gLaunchFields, 0, sizeof gLaunchFields);
    std::strcpy(gPlayerSlots.names[0], "Ann");
    std::strcpy(gPlayerSlots.names[1], "Bob");
    std::strcpy(gPlayerSlots.names[2], "Cid");
    gPlayerSlots.tribes[0] = 1;
    // Bits 0 and 1 are Ann herself and Bob, which gives "Allies = Ann Bob ".
    gPlayerSlots.allianceMask[0] = 0b011;
    gScenarioBlock.playerCount = 3;
    gLaunchRoomCalls.connected = [](uint32_t slot) { return slot < 2; };
    // Slot 0 answers 5 while its tribe is 1, so the result shows both names: "Elf, Observer".
    gLaunchRoomCalls.slotChoice = [](uint32_t slot) { return slot == 0 ? 5u : 0u; };
    gLaunchRoomCalls.recordName = [](uint32_t slot) { return std::string(gPlayerSlots.names[slot]); };
    gLaunchRoomCalls.playerCount = [] { return 3u; };
    gLaunchRoomCalls.localNetworkName = [] { return std::string("Ann"); };
    // A launch that ends stores 0 here through ResumeGameFromLaunch, so a 1 left standing tells
    // the tests that the launch is still under way.
    gFrontEndBusy.store(1);
  }
  // The fake box captures nothing, so it reaches the list through this function. The list outlives
  // a test, which is why SetUp empties it.
  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
  }
  // Must be declared before folder_, which is built from its path and is destroyed ahead of it.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(LaunchFixture, TheResultFileReadsByteForByte) {
  // Ann is connected yet reads "EndGame" because she is the local player; Cid reads the same for
  // want of a connection. Result 3 picks the last word of the results table.
  EXPECT_EQ(GameResultText(3, LAUNCH_OK),
            "\nTitle = Vk7 Ver 1-2-3\n\nGameEnd = 0 (no error)\nID = Ann\nTribe = Elf, Observer\n"
            "Allies = Ann Bob \nWins = dissconnect\n\nPlayer 0 = Ann EndGame\nPlayer 1 = Bob Playing\n"
            "Player 2 = Cid EndGame\n\nEND DATA\n");
  // An unset entry answers like a room with no records, so the tribe line ends after the tribe
  // itself.
  gLaunchRoomCalls.slotChoice = nullptr;
  EXPECT_NE(GameResultText(0, LAUNCH_OK).find("Tribe = Elf\nAllies"), std::string::npos);
  const char* reasons[] = {"", "no game play, i'm abort", "game canceled by host", "map file error",
                           "connect cancel/fail - i'm client", "network error"};
  // The text of a failed launch has no "Wins" line, so the result passed does not show, and Cid is
  // left out because just the connected records are listed.
  for (uint32_t reason = 1; reason <= 5; ++reason)
    EXPECT_EQ(GameResultText(2, reason), "\nTitle = Vk7 Ver 1-2-3\n\nGameEnd = " + std::to_string(reason) + " (" +
                                             reasons[reason] + ")\nID = Ann\n\nPlayer 0 = Ann\nPlayer 1 = Bob\n\nEND DATA\n");

  // Written whole, replacing the last one, with nothing left beside it.
  ASSERT_TRUE(WriteGameResult(0, LAUNCH_OK));
  ASSERT_TRUE(WriteGameResult(2, LAUNCH_MAP_ERROR));
  EXPECT_EQ(dir_.Read("Result.txt"), GameResultText(2, LAUNCH_MAP_ERROR));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// Adds the members M0, M1 and so on to one archive, with a new writer for each. A failed ASSERT
// here leaves this helper but not the test that called it.
void WriteMap(const std::string& name, int members) {
  for (int i = 0; i < members; ++i) {
    ArchiveWriter w;
    ASSERT_TRUE(w.BeginEntry("Maps\\" + name, "M" + std::to_string(i), 8, 0));
    ASSERT_TRUE(w.WriteEntryData("data", 4));
    ASSERT_TRUE(w.EndEntry());
  }
}

struct Hosted {
  std::string gameName, password, mapFile, folder;
};
// Global because the fake hostGame captures nothing and needs a place to leave its arguments.
Hosted gHosted;

TEST_F(LaunchFixture, AHostedLaunchOpensTheRoomOrEndsWithTheReason) {
  std::filesystem::create_directories(dir_ / "Maps");
  WriteMap("Two Rivers.qvk", 4);
  // Members 0 to 2 exist, so the check of the first four stops at member 3.
  WriteMap("Short.qvk", 3);
  ASSERT_EQ(ParseCommandLine("-net -id:Player7 -pass:pw -map:Two Rivers.qvk", gLaunchFields).kind, LaunchLine::kLaunch);
  gLaunchNetCalls.localAddress = [](std::string* address) {
    *address = "192.0.2.7";
    return true;
  };
  // Emptied first, so the address found after the launch must have been put there by it.
  gRoomNetSettings.ownAddress.clear();
  gLaunchNetCalls.hostGame = [](const std::string& game, const char* password, const char* map, const std::string& folder) {
    gHosted = {game, password, map, folder};
    return true;
  };
  LaunchNetGame();
  EXPECT_EQ(gHosted.gameName, "Player7's Game");
  EXPECT_EQ(gHosted.password, "pw");
  EXPECT_EQ(gHosted.mapFile, "Two Rivers.qvk");
  EXPECT_EQ(gHosted.folder, "Maps");
  // The room gives the joiners the address found for the game's datagrams.
  EXPECT_EQ(gRoomNetSettings.ownAddress, "192.0.2.7");
  EXPECT_EQ(gFrontEndBusy.load(), 1u);  // the room has the game thread now
  // A hosted launch that started has no outcome yet, so nothing may be written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Result.txt"));

  struct Case {
    const char* map;
    bool address;
    uint32_t reason;
    std::string box;
    std::string problem;  // what the terminal is told about the map
  };
  // The four map errors are found before the address is asked for. The last row names a good map
  // and fails at the address, which is why its map problem is empty.
  const Case cases[] = {
      {"None.qvk", true, LAUNCH_MAP_ERROR, "Map file 'None.qvk' is Error !", "Maps/None.qvk: no such map file"},
      {"Short.qvk", true, LAUNCH_MAP_ERROR, "Map file 'Short.qvk' is Error !",
       "Maps/Short.qvk: not a map (member 3 cannot be read)"},
      {"..\\Maps\\Two Rivers.qvk", true, LAUNCH_MAP_ERROR, "Map file '..\\Maps\\Two Rivers.qvk' is Error !",
       "..\\Maps\\Two Rivers.qvk: a map is named by its file name in Maps alone"},
      {"", true, LAUNCH_MAP_ERROR, "Map file '' is Error !", "-MAP: names no map"},
      {"Two Rivers.qvk", false, LAUNCH_NETWORK_ERROR, MenuText(90), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // Only the map name changes; host stays 1 from the line parsed above, so each launch still
    // takes the hosting path.
    std::strcpy(gLaunchFields.mapFile, c.map);
    // The plus signs turn both lambdas into plain function pointers, which gives the two arms of
    // the conditional one common type.
    gLaunchNetCalls.localAddress = c.address ? +[](std::string*) { return true; } : +[](std::string*) { return false; };
    Boxes().clear();
    // The case before ended its launch and left 0 here, so without this the check after the launch
    // would prove nothing.
    gFrontEndBusy.store(1);
    LaunchNetGame();
    EXPECT_EQ(gFrontEndBusy.load(), 0u);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], c.box);
    // Asked directly, because the box names just the file while the precise reason goes to the
    // terminal.
    EXPECT_EQ(LaunchMapProblem(c.map), c.problem);
    EXPECT_NE(dir_.Read("Result.txt").find("GameEnd = " + std::to_string(c.reason)), std::string::npos);
    EXPECT_EQ(LastGameResultReason(), c.reason) << "the program ends with a failure";
  }
  // No room to host in: a network error, said by the result file only.
  std::strcpy(gLaunchFields.mapFile, "Two Rivers.qvk");
  gLaunchNetCalls.localAddress = [](std::string*) { return true; };
  gLaunchNetCalls.hostGame = nullptr;
  // Earlier launches were counted as well; from zero, the check below sees this one alone.
  gLaunchNetCalls.hostGame.count = 0;
  Boxes().clear();
  LaunchNetGame();
  // Host passes no text to Fail here, so the reason reaches the file but no box.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(gLaunchNetCalls.hostGame.count, 1u);  // asked, though nothing answers
  EXPECT_NE(dir_.Read("Result.txt").find("GameEnd = 5"), std::string::npos);
}

TEST_F(LaunchFixture, AJoinOpensTheConnectionOrSaysItCannotStart) {
  ASSERT_EQ(ParseCommandLine("-net -id:Ann -ip:10.0.0.2", gLaunchFields).kind, LaunchLine::kLaunch);
  // Static so that the fake, which captures nothing, can use them; changing the answer between
  // launches changes the outcome without a new fake.
  static std::string joined;
  static int32_t answer = 0;
  gLaunchNetCalls.joinGame = [](const char* address, const char*) {
    joined = address;
    return answer;
  };
  // A connection under way keeps the launch going: no box, no result yet.
  LaunchNetGame();
  // The answer is still 0, and Join takes a negative one alone as a failure.
  EXPECT_EQ(joined, "10.0.0.2");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(gFrontEndBusy.load(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Result.txt"));
  // One that cannot start says so and ends the launch with its reason.
  answer = -1;
  // -1 is negative but is not kLaunchJoinNoWindow (-2), so this failure shows a box and gives the
  // connection's reason rather than a network error.
  LaunchNetGame();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], MenuText(34));
  EXPECT_EQ(gFrontEndBusy.load(), 0u);
  EXPECT_NE(dir_.Read("Result.txt").find("GameEnd = 4 (connect cancel/fail - i'm client)"), std::string::npos);
  gFrontEndBusy.store(1);
  gLaunchNetCalls.joinGame = nullptr;
  LaunchNetGame();
  // Two launches called the fake; for the third, Join raised the count by hand because the entry
  // was unset. Clearing the entry with nullptr keeps the count.
  EXPECT_EQ(gLaunchNetCalls.joinGame.count, 3u);
  EXPECT_EQ(gFrontEndBusy.load(), 0u);
  EXPECT_NE(dir_.Read("Result.txt").find("GameEnd = 5 (network error)"), std::string::npos);
}

// The game fills every entry a launch and its result file use: a launch
// that hosts puts its ID on the host's slot, and both sides take the room's
// port from the network settings, which no Connect window has loaded.
TEST_F(LaunchFixture, TheGameWiresTheLaunchUnderItsIdWithTheSettingsPorts) {
  // Drops the fixture's fakes, so the entries found set below were filled by the install.
  gLaunchNetCalls = {};
  InstallLibraryHooks();
  EXPECT_TRUE(gLaunchNetCalls.roomReset);
  EXPECT_TRUE(gLaunchNetCalls.hostGame);
  EXPECT_TRUE(gLaunchNetCalls.joinGame);
  EXPECT_TRUE(gLaunchRoomCalls.slotChoice);
  EXPECT_TRUE(gLaunchRoomCalls.connected);
  EXPECT_TRUE(gLaunchRoomCalls.recordName);
  EXPECT_TRUE(gLaunchRoomCalls.playerCount);
  EXPECT_TRUE(gLaunchRoomCalls.localNetworkName);

  const char blank = ' ';
  // The settings are read by member number, so one-blank members fill the places before it and
  // "settings" lands at kNetSettingsMember.
  for (uint32_t member = 0; member < kNetSettingsMember; ++member)
    ASSERT_TRUE(ArchiveAddEntry("VK7_19.QVC", "m" + std::to_string(member), &blank, 1, 20, ARCHIVE_STORED));
  // The room port expected below is the 7002 of entry 45.
  const std::string settings = "41 = \"127.0.0.1\"\r\n45 = \"7002\"\r\n46 = \"7003\"\r\n";
  ASSERT_TRUE(ArchiveAddEntry("VK7_19.QVC", "settings", settings.data(), static_cast<uint32_t>(settings.size()), 20,
                              ARCHIVE_STORED));
  NetConfigReset();
  gRoomNetSettings = RoomNetSettings{};
  // Mode and name start out different from what the reset must leave, so values that merely stayed
  // put would fail the checks.
  gNetMode = kNetModeLanIpx;
  std::strcpy(gSessionHeader.name, "someone else");
  gLaunchNetCalls.roomReset("Alice");
  EXPECT_STREQ(gSessionHeader.name, "Alice");
  EXPECT_EQ(std::string(gSessionHeader.magic, 4), "VORN");
  EXPECT_EQ(gSessionHeader.version, gGameVersion.load());
  EXPECT_EQ(gNetMode, kNetModePeerToPeer);
  EXPECT_EQ(gSessionHeader.netMode, static_cast<uint32_t>(kNetModePeerToPeer));
  // The port has to reach both the window's settings and the room's own copy.
  EXPECT_EQ(gNetSettings.roomPort, 7002);
  EXPECT_EQ(gRoomNetSettings.roomPort, 7002u);
  // The fixture's fake would have said "Ann"; the wired entry gives the name that roomReset just
  // stored.
  EXPECT_EQ(gLaunchRoomCalls.localNetworkName(), "Alice");
  // These globals outlive the test, so the loaded settings and the real calls are cleared for
  // whatever runs next.
  NetConfigReset();
  gRoomNetSettings = RoomNetSettings{};
  gLaunchRoomCalls = {};
  gLaunchNetCalls = {};
}

// The account a login (or a password change, or a new account) stores is the
// player's name in the lobby's rooms, over a name a local-network game left.
TEST_F(LaunchFixture, TheAccountLoggedInIsTheRoomsPlayerName) {
  InstallLibraryHooks();
  // Differs from the account in case alone; EXPECT_STREQ minds case, so a name left in place would
  // be noticed.
  std::strcpy(gSessionHeader.name, "Alice");
  gLoginWindowCalls.storeLobbyId("alice");
  EXPECT_STREQ(gSessionHeader.name, "alice");
  // One call stores the account twice: as the session's player name and in the setup data.
  EXPECT_STREQ(gSetupData.loginName, "alice");
  gLaunchNetCalls = {};
  gLaunchRoomCalls = {};
}

}  // namespace
