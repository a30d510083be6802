// The Connect window's choices: modes, OK in each mode, unavailable
// providers, double clicks, a taken port, and where the network menu opens.
#include "multiplayer/windows/connect_choice.h"

#include <gtest/gtest.h>

#include "multiplayer/room/room_session.h"
#include "multiplayer/windows/locale_country.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"

namespace {

bool gPortFree = true;

// The port check ignores the address and port it is given and answers with the flag alone.
const ConnectCalls kCalls{
    .localAddress = [](std::string* dotted) {
      *dotted = "192.168.1.5";
      return true;
    },
    .udpPortFree = [](const std::string&, uint16_t) { return gPortFree; },
};

class ConnectChoiceTest : public ::testing::Test {
 protected:
  // The settings come in as text, port included, so a test that expects the number 7003 also
  // covers its conversion. Company lobby is the starting mode, so a test that needs another one
  // has to choose it.
  void SetUp() override {
    NetConfigReset();
    ASSERT_TRUE(NetConfigLoadText("40 = \"Fenhold net\"\r\n41 = \"127.0.0.1\"\r\n46 = \"7003\"\r\n"));
    NetGuid tcp{};
    tcp[0] = 1;
    NetProvidersSet(tcp, NetGuid{});   // no IPX on this machine
    gNetMode = kNetModeCompanyLobby;
    gPortFree = true;
  }
  void TearDown() override {
    // Settings, providers and mode are globals that outlive the fixture, so they are put back for
    // the tests that follow.
    NetConfigReset();
    NetProvidersSet(NetGuid{}, NetGuid{});
    gNetMode = 0;
  }
};

TEST_F(ConnectChoiceTest, AnUnavailableModeShowsItsImageBothWaysAndOkDoesNothing) {
  // Image 6 is expected both before and after the click: choosing the mode redraws the window but
  // leaves the unavailable picture in place.
  EXPECT_EQ(ConnectImageShown(kNetModeLanIpx), 6);
  EXPECT_EQ(ConnectCommandDo(kConnectIpx, 0, kCalls).kind, ConnectOutcome::kRedraw);
  EXPECT_EQ(ConnectImageShown(kNetModeLanIpx), 6);
  // The choice has moved to IPX, so the lobby button shows its unchosen image, 2; while chosen it
  // shows 1.
  EXPECT_EQ(ConnectImageShown(kNetModeCompanyLobby), 2);
  const ConnectOutcome ok = ConnectCommandDo(kConnectOk, 0, kCalls);
  EXPECT_EQ(ok.kind, ConnectOutcome::kNothing);
  // The sound belongs to pressing OK, not to getting anywhere, so it is reported even with an
  // outcome of nothing.
  EXPECT_TRUE(ok.sound);
  // The session header carries the chosen mode although OK led nowhere.
  EXPECT_EQ(gSessionHeader.netMode, 3u);
}

TEST_F(ConnectChoiceTest, OkByModeAndDoubleClick) {
  struct Case {
    uint16_t button;
    ConnectOutcome::Kind kind;
  } cases[] = {
      {kConnectCompany, ConnectOutcome::kOpenLogin},
      {kConnectPeer, ConnectOutcome::kOpenPeer},
      {kConnectFree, ConnectOutcome::kOpenServerList},
  };
  // The cases run on one fixture without a reset, so each starts from the mode the previous one
  // left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(ConnectCommandDo(c.button, 0, kCalls).kind, ConnectOutcome::kRedraw) << "a single click only chooses";
    EXPECT_EQ(ConnectImageShown(gNetMode), ConnectImagesOf(gNetMode).chosen);
    // The second argument is the button's notification: 0 was the plain click above, and the
    // double click chooses and confirms in one call.
    const ConnectOutcome twice = ConnectCommandDo(c.button, kConnectDoubleClick, kCalls);
    EXPECT_EQ(twice.kind, c.kind);
    EXPECT_FALSE(twice.sound) << "only the OK button sounds";
  }
  EXPECT_EQ(gServerName, "Fenhold net");
  EXPECT_EQ(gServerAddress, "127.0.0.1");
  EXPECT_EQ(gRoomNetSettings.ownAddress, "192.168.1.5");
}

TEST_F(ConnectChoiceTest, ATakenPortKeepsTheWindowWithTheNumber) {
  // Taken before OK, because choosing a mode does not ask about the port; OK does.
  gPortFree = false;
  ConnectCommandDo(kConnectPeer, 0, kCalls);
  const ConnectOutcome ok = ConnectCommandDo(kConnectOk, 0, kCalls);
  EXPECT_EQ(ok.kind, ConnectOutcome::kPortTaken);
  EXPECT_EQ(ok.port, 7003);
  EXPECT_TRUE(gPortUnavailable);
  gPortFree = true;
  // The mode is still chosen after the refusal, so a second OK is enough once the port is free,
  // and it also clears the flag.
  EXPECT_EQ(ConnectCommandDo(kConnectOk, 0, kCalls).kind, ConnectOutcome::kOpenPeer);
  EXPECT_FALSE(gPortUnavailable);
}

TEST_F(ConnectChoiceTest, OpeningTurnsALocalRoomIntoTheLobbyAndRetriesMissingSettings) {
  gNetMode = kNetModeLocalRoom;
  // Drops what SetUp loaded, so that opening finds no settings and has to try again.
  NetConfigReset();
  ConnectOpen();   // the test's archive has no settings member: they stay unloaded
  EXPECT_EQ(gNetMode, kNetModeCompanyLobby);
  EXPECT_EQ(ConnectImageShown(kNetModeCompanyLobby), 1);
  EXPECT_FALSE(gNetSettingsLoaded);
  EXPECT_TRUE(NetConfigLoadText("41 = \"x\"\r\n")) << "a later opening loads them";
}

// These sit outside the test because the entries below are lambdas without captures, which can
// reach variables of this scope but not the test's locals.
int32_t gLastResult = 0;
uint32_t gBusy = 0;

// The menus open the Connect window unless the player comes back from a game
// (result 1): then the window of the mode, or nothing for a local room.
TEST(NetMenu, OpensByTheLastResultAndMode) {
  struct Case {
    int32_t result, mode;
    NetMenuTarget target;
  } cases[] = {
      {0, kNetModeLanIpx, NetMenuTarget::kConnect},      {2, kNetModeCompanyLobby, NetMenuTarget::kConnect},
      {1, kNetModeCompanyLobby, NetMenuTarget::kLobby},  {1, kNetModeFreeServer, NetMenuTarget::kLobby},
      {1, kNetModePeerToPeer, NetMenuTarget::kPeer},     {1, kNetModeLanIpx, NetMenuTarget::kLanList},
      {1, kNetModeLocalRoom, NetMenuTarget::kNothing},
  };
  for (const Case& c : cases) {
    // A fresh table for each case sets the call counts back to 0; otherwise the second case would
    // already see two openings of the Connect window.
    gNetMenuCalls = NetMenuCalls{};
    gNetMenuCalls.frontEndResult = [] { return gLastResult; };
    gNetMenuCalls.setFrontEndBusy = [](uint32_t busy) { gBusy = busy; };
    gLastResult = c.result;
    gNetMode = c.mode;
    NetMenuOpen();
    // The target's enum value is used as an index here, so the order must match NetMenuTarget. The
    // last 0 is the slot for kNothing, which has no entry to count.
    const uint32_t opened[] = {gNetMenuCalls.openConnect.count, gNetMenuCalls.openLobby.count,
                               gNetMenuCalls.openPeer.count, gNetMenuCalls.openLanList.count, 0};
    // The sum catches a second window opened beside the right one, which the indexed check alone
    // would miss.
    const uint32_t total = opened[0] + opened[1] + opened[2] + opened[3];
    EXPECT_EQ(total, c.target == NetMenuTarget::kNothing ? 0u : 1u) << c.result << " " << c.mode;
    EXPECT_EQ(opened[static_cast<int>(c.target)], c.target == NetMenuTarget::kNothing ? 0u : 1u)
        << c.result << " " << c.mode;
    // The front end is marked busy even in the case that opens no window.
    EXPECT_EQ(gBusy, 1u);
  }
  // Runs against the table of the last case, so the single resumeGame call counted below comes
  // from the closing.
  NetMenuClose();
  EXPECT_EQ(gBusy, 0u);
  EXPECT_EQ(gNetMenuCalls.resumeGame.count, 1u);
  gNetMenuCalls = NetMenuCalls{};
  gNetMode = 0;
}

// The part after the dot is dropped and a lower-case territory is accepted. A territory without a
// known name comes back as its code (MZ), while a missing one or one that is not two letters (1X)
// gives an empty name.
TEST(LocaleCountry, TerritoryOfTheLocale) {
  struct Case {
    const char* locale;
    const char* country;
  } cases[] = {
      {"ko_KR.UTF-8", "Korea"}, {"en_us", "United States"}, {"pt_MZ.UTF-8", "MZ"},
      {"C", ""}, {"POSIX", ""}, {"en_", ""}, {"en_1X", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleCountryName(c.locale), c.country) << c.locale;
}

}  // namespace
