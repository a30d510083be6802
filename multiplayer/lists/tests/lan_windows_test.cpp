// The local-network name window and game list, with sessions of the test's
// own making and a room hosted on loopback: which rooms are listed, the
// selection over a refresh, the paging, the panel's states, the checks before
// a join and a cancelled join; the pictures in both pixel layouts.
#include "multiplayer/lists/lan_game_window.h"
#include "multiplayer/lists/lan_name_window.h"

#include <cstring>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/room_lan_host.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "platform/win/controls/control_messages.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/text/line_fill.h"

namespace {

using namespace plat;
using listtest::Log;

// Serves both as this game's version and as the default version of the offered rooms, so a room
// counts as another version only when a test says so.
constexpr uint32_t kLanTestVersion = 0x01020003;

// What the stubbed enumeration hands out. Tests edit this list and then call Refresh, which stands
// for a room appearing on or leaving the network.
std::vector<NetSessionNode>& Offered() {
  static std::vector<NetSessionNode> sessions;
  return sessions;
}
int gHostReads = 0;

// Builds a session that passes the list's filter by default. The host id is 100 plus the instance,
// so Room(99) gets 199, the one id for which the fixture's host data read fails.
NetSessionNode Room(uint8_t instance, const char* name, uint32_t flags = 0, uint32_t version = kLanTestVersion) {
  NetSessionNode n;
  n.desc.guidInstance.data4[0] = instance;
  n.desc.dwFlags = flags;
  n.desc.dwUser1 = 8;
  std::memcpy(&n.desc.dwUser2, "VORN", 4);
  n.desc.dwUser3 = version;
  n.desc.dwUser4 = 100u + instance;
  n.name = name;
  return n;
}

// Fixture that gives the list windows a single loopback provider and a replaceable session
// service. By default the service is a stub fed from Offered(); tests that need real traffic put
// saved_ back first.
class LanWindowTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    gSetupData = SetupData{};
    SessionHeaderInit(kLanTestVersion);
    std::memcpy(gSessionHeader.name, "me", 3);
    NetProvidersSet(NetGuid{1}, NetGuid{2});
    ASSERT_TRUE(NetPlayInit(&gNetPlayState));
    // Whatever NetPlayInit may have listed is dropped, so the loopback entry is the only
    // connection the windows can find.
    gNetProviderList.clear();
    NetProviderNode ipx;
    ipx.serviceProvider = DPSPGUID_IPX;
    ipx.connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 1);
    gNetProviderList.push_back(ipx);
    Offered().clear();
    gHostReads = 0;
    // Saved before the stubs go in, both for TearDown and for the tests that host a real room.
    saved_ = gLanSessionService;
    // The whole session list is replaced on each enumeration, so rooms removed from Offered()
    // vanish with the next refresh.
    gLanSessionService.enumerate = [](NetPlayState*) { gNetSessionList = Offered(); };
    gLanSessionService.readHostData = [](const DPSESSIONDESC2& d, MapInfo& map) {
      ++gHostReads;
      std::memcpy(map.head.title, "Ridge", 6);
      std::memcpy(map.hostName, "host", 5);
      map.gameType = 1;
      map.screenSize = 2;
      // The map is filled in even when the read fails, so a test of the failing room relies on the
      // return value alone.
      return d.dwUser4 != 199;
    };
  }
  void TearDown() override {
    // A test may have closed either window itself, hence the check for 0. The windows go before
    // the service, the network state and the lists they work with.
    for (HWND w : {IpxGameWindow(), IpxNameWindow()})
      if (w != 0) DestroyWindow(w);
    gLanSessionService = saved_;
    NetPlayShutdown(&gNetPlayState);
    gNetProviderList.clear();
    gNetSessionList.clear();
    NetProvidersSet(NetGuid{}, NetGuid{});
    ListWindowTest::TearDown();
  }
  HWND OpenList() {
    EXPECT_TRUE(IpxGameWindowCreate(main, 0, nullptr));
    return IpxGameWindow();
  }
  HWND Item(int id) { return GetDlgItem(IpxGameWindow(), id); }
  // Reads the rows back from the list control, not from the session list, so the tests see what
  // the window really put there.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    const auto count = SendMessage(Item(kLanList), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::string text(64, '\0');
      TextBuffer buffer{text.data(), text.size()};
      const LRESULT n = SendMessage(Item(kLanList), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buffer));
      // A negative result from LB_GETTEXT becomes an empty string; otherwise the 64-character
      // buffer is cut to the returned length.
      out.push_back(text.substr(0, n > 0 ? static_cast<size_t>(n) : 0));
    }
    return out;
  }
  // Sends the timer message directly, so the refresh has finished when this returns and no test
  // waits for a real tick.
  void Refresh() { SendMessage(IpxGameWindow(), WM_TIMER, kLanTimer, 0); }
  // LB_SETCURSEL sends no LBN_SELCHANGE by itself, so the notification that a click would cause
  // follows by hand.
  void Choose(int row) {
    SendMessage(Item(kLanList), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    Command(IpxGameWindow(), kLanList, LBN_SELCHANGE);
  }

  LanSessionService saved_;
};

TEST_F(LanWindowTest, ListsTheRoomsWithTheirHostAndKeepsTheSelectionOverARefresh) {
  Offered() = {Room(1, "first"), Room(2, "second")};
  // Two rooms that must stay hidden: one with a dwUser1 other than 8, one with no host id.
  NetSessionNode otherGame = Room(3, "other game");
  otherGame.desc.dwUser1 = 7;
  NetSessionNode noHost = Room(4, "no host");
  noHost.desc.dwUser4 = 0;
  Offered().push_back(otherGame);
  Offered().push_back(noHost);
  OpenList();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"first", "second"}));
  Choose(1);
  EXPECT_EQ(LanGameViewNow().info, kLanInfoRead);
  EXPECT_EQ(GetWindowText(Item(kLanGameName)), "second");
  // With "first" gone, "second" moves from row 1 to row 0; the selection has to follow the session
  // and not the row number.
  Offered().erase(Offered().begin());
  Refresh();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"second"}));
  EXPECT_EQ(SendMessage(Item(kLanList), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(LanGameViewNow().info, kLanInfoRead) << "the info state comes back with the selection";
  Offered().clear();
  Refresh();
  EXPECT_EQ(LanGameViewNow().info, kLanInfoNone);
}

// The connection the name window chooses is the one Create Game later hosts
// on: the state keeps its own copy, whatever became of the address handed in
// (the address sanitizer showed the room reading a freed one).
TEST_F(LanWindowTest, TheChosenConnectionOutlivesItsSourceAndARoomHostsOnIt) {
  gNetProviderList[0].connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  // A copy of its own, so the comparison below still has something to read once the provider list
  // is cleared.
  const std::vector<uint8_t> chosen = gNetProviderList[0].connection;
  ASSERT_TRUE(LanConnectionInit(&gNetPlayState));
  // Destroys the address the connection was chosen from; from here on hosting can only use what
  // gNetPlayState holds.
  gNetProviderList.clear();
  EXPECT_EQ(gNetPlayState.connection, chosen);
  MapInfo map{};
  map.head.playerCount = 2;
  PlayerRecord self = gSessionHeader;
  ASSERT_EQ(RoomLanHost(gNetPlayState, "room", "", map, self), DP_OK);
  // self began as a copy of the session header; the connection id is written into it by the
  // hosting call.
  EXPECT_NE(self.connectionId, 0u);
  EXPECT_EQ(gNetPlayState.host.load(), 1);
}

// A room hosted through the session service on loopback, found by the
// list's own listing and its host's map read back through the session.
TEST_F(LanWindowTest, ListsARoomHostedOnLoopbackAndReadsItsHostsMap) {
  // The stubs would answer from Offered(), so the real service returns before any window opens.
  gLanSessionService = saved_;
  NetPlayState host;
  const auto hostAddress = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  ASSERT_EQ(NetPlayInitConnection(hostAddress.data(), static_cast<uint32_t>(hostAddress.size()), &host), DP_OK);
  DPSESSIONDESC2 desc;
  desc.dwFlags = DPSESSION_KEEPALIVE;
  desc.guidApplication = kGameApplicationGuid;
  desc.dwMaxPlayers = 4;
  desc.lpszSessionNameA = "loopback room";
  desc.dwUser1 = 8;
  std::memcpy(&desc.dwUser2, ROOM_MAGIC, 4);
  desc.dwUser3 = kLanTestVersion;
  // The title and game type differ from the stub's "Ridge" and 1, so reading them back proves that
  // the map came from this host.
  MapInfo map{};
  std::memcpy(map.head.title, "Fjord", 6);
  map.gameType = 2;
  ASSERT_EQ(NetPlayHostSession(&desc, "host", &map, sizeof map, 0, &host), DP_OK);
  // The host's discovery port is known only after hosting, so the provider entry is rewritten
  // here, before the list opens.
  gNetProviderList[0].connection =
      MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", NetPlayObject(&host)->DiscoveryPort());

  OpenList();
  // An answer over loopback takes time, so each pass refreshes again until the room is listed.
  EXPECT_TRUE(PumpUntil([&] {
    Refresh();
    return Listed() == std::vector<std::string>{"loopback room"};
  }));
  Choose(0);
  EXPECT_EQ(LanGameViewNow().info, kLanInfoRead);
  EXPECT_STREQ(LanGameViewNow().map.head.title, "Fjord");
  EXPECT_EQ(LanGameViewNow().map.gameType, 2u);
  // The first list is closed so that the second one opens under the changed connection and
  // settings.
  DestroyWindow(IpxGameWindow());

  // The network settings may name where to ask, in place of the listed
  // connection (here a port where nobody answers).
  gNetProviderList[0].connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 1);
  gNetSettings.lanDiscoveryAddress = "127.0.0.1";
  gNetSettings.lanDiscoveryPort = NetPlayObject(&host)->DiscoveryPort();
  OpenList();
  EXPECT_TRUE(PumpUntil([&] {
    Refresh();
    return Listed() == std::vector<std::string>{"loopback room"};
  }));
  // TearDown does not restore the network settings, so they are reset here to keep later tests
  // from asking this port.
  gNetSettings = NetSettings{};

  DestroyWindow(IpxGameWindow());
  // The host is a state local to this test, outside the fixture's clean-up, so its player and its
  // network object are let go here.
  NetPlayDestroyPlayer(&host);
  NetPlayRelease(&host);
}

// A room hosted on loopback whose session says this game's version while
// the room itself runs another: the join is refused with code 7, whose line
// shows both versions split into their parts.
TEST_F(LanWindowTest, ARoomOfAnotherVersionRefusesTheJoinShowingBothVersions) {
  gLanSessionService = saved_;
  const NetRouteConsumer savedConsumer = gLibHooks.IpxGameReceive;
  // Routes incoming room messages to the list during the join; the previous consumer is put back
  // at the end.
  gLibHooks.IpxGameReceive = IpxGameReceive;
  RoomPeerMachine host(kNetModeLanIpx, "host");
  ASSERT_TRUE(host.HostSession(2, kLanTestVersion));
  // Changed only after hosting: the session goes on announcing kLanTestVersion, so the list shows
  // the room as readable and the mismatch surfaces only in the answer to the join.
  host.room.version = 0x00020001;
  gNetProviderList[0].connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", host.DiscoveryPort());
  OpenList();
  ASSERT_TRUE(PumpUntil([&] {
    Refresh();
    return Listed().size() == 1;
  }));
  Choose(0);
  ASSERT_EQ(LanGameViewNow().info, kLanInfoRead);

  // Each version is split with its low part first: 0x01020003 gives 3, 2, 1 and the room's
  // 0x00020001 gives 1, 2, 0.
  const std::string refused = FillLine(MenuText(49), {3, 2, 1, 1, 2, 0});
  Box box;
  bool done = false;
  // Join Game puts up a waiting box, so the steps that follow it are queued beforehand. The second
  // one waits until the box is up and the join is asked for, then sends the tick that acts on it.
  listtest::Await([] { return true; }, [] { Command(IpxGameWindow(), kLanJoin); });
  listtest::Await([] { return gSkinMessageBox.window != 0 && LanGameViewNow().join == kLanJoinAsked; },
                  [] { SendMessage(IpxGameWindow(), WM_TIMER, kLanTimer, 0); });
  // The timer's next ticks try again until the listing has found the room.
  auto lastTick = std::chrono::steady_clock::now();
  listtest::Await(
      [&] {
        host.Poll(0);
        const auto now = std::chrono::steady_clock::now();
        // Ticks are sent only while the join is still in its asked state, and at most one per 100
        // ms, since this condition is evaluated over and over.
        if (LanGameViewNow().join == kLanJoinAsked && now - lastTick > std::chrono::milliseconds(100)) {
          lastTick = now;
          SendMessage(IpxGameWindow(), WM_TIMER, kLanTimer, 0);
        }
        return listtest::BoxShows(refused);
      },
      [&] {
        // Text and colour are copied before the box is ended, as they are read from the shared
        // message box state.
        box = {gSkinMessageBox.text, gSkinMessageBox.colour};
        SkinMessageBoxEnd(0);
        done = true;
      });
  // The host advances only through Poll, so it is called here as well as in the queued condition;
  // otherwise the join request might go unanswered.
  EXPECT_TRUE(PumpUntil([&] {
    host.Poll(0);
    return done;
  }));
  EXPECT_EQ(box.colour, kListJoinRed);
  DestroyWindow(IpxGameWindow());
  // The refused session stays joined with the list as its consumer; the
  // next test starts without it.
  gNetPlayRoute = kNetRouteNone;
  NetPlayDestroyPlayer(&gNetPlayState);
  gNetPlayState.localPlayer = 0;
  gLibHooks.IpxGameReceive = savedConsumer;
}

TEST_F(LanWindowTest, TheBarShowsWhenTheRoomsPassTheRows) {
  OpenList();
  const HWND list = Item(kLanList);
  Rect r;
  GetClientRect(list, &r);
  // Counts the whole rows that fit, so the test holds for whatever item height the layout gives.
  const int32_t rows = r.height() / static_cast<int32_t>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(rows, 1);
  // Exactly as many rooms as rows still need no bar. Two more make its maximum 2, the number of
  // rooms beyond the visible rows.
  for (int32_t i = 0; i < rows; ++i) Offered().push_back(Room(static_cast<uint8_t>(i + 1), "room"));
  Refresh();
  EXPECT_FALSE(LanGameViewNow().page.barShown);
  Offered().push_back(Room(90, "room"));
  Offered().push_back(Room(91, "room"));
  Refresh();
  EXPECT_TRUE(LanGameViewNow().page.barShown);
  EXPECT_EQ(LanGameViewNow().page.barMaximum, 2);
}

// Works through the rooms that cannot be joined, comparing the panel's state and the box that Join
// Game shows for each; none of them may leave a join pending.
TEST_F(LanWindowTest, PanelStatesAndTheChecksBeforeAJoin) {
  Offered() = {Room(1, "open"), Room(2, "locked", DPSESSION_PASSWORDREQUIRED), Room(3, "newer", 0, 0x00050004),
               Room(99, "unreadable")};
  OpenList();
  struct Case {
    int row;
    uint32_t info;
    const char* password;
    uint32_t text;  // the box Join Game shows (0: the waiting box)
  } cases[] = {
      {1, kLanInfoClosed, "", 71},
      {2, kLanInfoVersion, "", 31},
      {3, kLanInfoClosed, "", 71},
  };
  // What is typed there shows as stars.
  EXPECT_NE(GetWindowLongPtr(Item(kLanPassword), GWL_STYLE) & ES_PASSWORD, 0);
  // Row 1 is closed by its password flag and row 3 by the failed read of host 199, so both give
  // box 71; the version mismatch in row 2 gives box 31.
  for (const Case& c : cases) {
    Choose(c.row);
    EXPECT_EQ(LanGameViewNow().info, c.info) << c.row;
    SetWindowText(Item(kLanPassword), c.password);
    const Box box = BoxOf([] { Command(IpxGameWindow(), kLanJoin); });
    EXPECT_EQ(box.text, MenuText(c.text)) << c.row;
    EXPECT_EQ(box.colour, kSkinInfoColour);
    EXPECT_EQ(LanGameViewNow().join, kLanJoinIdle);
  }
  // The loop ended on row 3, straight after row 2 had kept 0x00050004, so a 0 here shows that a
  // new choice replaces the old version.
  EXPECT_EQ(LanGameViewNow().otherVersion, 0u) << "state 3 keeps no version";
  Choose(2);
  EXPECT_EQ(LanGameViewNow().otherVersion, 0x00050004u);
  // Row 0 is readable, so its info state does not stand in the way; this time box 31 comes from
  // the game name field.
  Choose(0);
  SetWindowText(Item(kLanGameName), "");
  EXPECT_EQ(BoxOf([] { Command(IpxGameWindow(), kLanJoin); }).text, MenuText(31));
  // A box the room asks of the list it went back to.
  const Box asked = AskedBox(IpxGameWindow(), "why the room was left", 0x0A0AFA);
  EXPECT_EQ(asked.text, "why the room was left");
  EXPECT_EQ(asked.colour, 0x0A0AFAu);
}

// The Join command only marks the join as asked; the timer tick starts it. Cancelling between the
// two must leave nothing for a later tick to pick up.
TEST_F(LanWindowTest, ACancelBeforeTheTimerActsSendsNothing) {
  Offered() = {Room(1, "open")};
  OpenList();
  Choose(0);
  bool cancelled = false;
  scripted::Later([] { Command(IpxGameWindow(), kLanJoin); }, true);
  // Runs while the waiting box is still open: it checks the box, sends the cancel to the list and
  // then ends the box so that the Join command can return.
  scripted::Later([&] {
    EXPECT_EQ(gSkinMessageBox.text, FillLine(MenuText(33), {"open"}));
    EXPECT_EQ(LanGameViewNow().join, kLanJoinAsked);
    SendMessage(IpxGameWindow(), WM_SKIN_CANCEL, 0, 0);
    SkinMessageBoxEnd(2);
    cancelled = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return cancelled; }));
  scripted::Reset();
  EXPECT_EQ(LanGameViewNow().join, kLanJoinIdle);
  // A tick after the cancel is the real check: with the asked state still set, this would start
  // the join. The player id and the route below show that none was begun.
  Refresh();
  EXPECT_EQ(LanGameViewNow().join, kLanJoinIdle);
  EXPECT_EQ(gNetPlayState.localPlayer.load(), 0u);
  EXPECT_EQ(gNetPlayRoute.load(), kNetRouteNone);
}

// Each step mends the previous fault before making the next, so only one check can fail at a time:
// provider (86), connection (87), then name (89).
TEST_F(LanWindowTest, NameWindowChecksTheProviderTheConnectionAndTheName) {
  std::memcpy(gSetupData.lanName, "", 1);
  ASSERT_TRUE(IpxNameWindowCreate(main, 0, nullptr));
  EXPECT_EQ(GetWindowText(GetDlgItem(IpxNameWindow(), kLanNameEdit)), "system user");
  auto ok = [] { Command(IpxNameWindow(), kLanNameOk); };

  NetProvidersSet(NetGuid{1}, NetGuid{});
  Box box = BoxOf(ok);
  EXPECT_EQ(box.text, MenuText(86));
  EXPECT_EQ(box.colour, kListRed);

  NetProvidersSet(NetGuid{1}, NetGuid{2});
  // Kept so the loopback connection can be put back; the final OK needs it to open the list.
  const auto providers = gNetProviderList;
  gNetProviderList.clear();
  box = BoxOf(ok);
  EXPECT_EQ(box.text, MenuText(87));
  gNetProviderList = providers;

  SetWindowText(GetDlgItem(IpxNameWindow(), kLanNameEdit), "");
  box = BoxOf(ok);
  EXPECT_EQ(box.text, MenuText(89));
  EXPECT_EQ(box.colour, kSkinInfoColour);
  // After the name notice the focus is back in the edit field, ready for typing.
  EXPECT_EQ(GetFocus(), GetDlgItem(IpxNameWindow(), kLanNameEdit));

  SetWindowText(GetDlgItem(IpxNameWindow(), kLanNameEdit), "Nara");
  // Drops the entries of the refused attempts, so the log compared below holds only what the
  // accepted OK did, in order.
  Log().clear();
  ok();
  EXPECT_EQ(IpxNameWindow(), 0u);
  EXPECT_NE(IpxGameWindow(), 0u);
  // The accepted name goes to two places: the setup data and the session header.
  EXPECT_STREQ(gSetupData.lanName, "Nara");
  EXPECT_STREQ(gSessionHeader.name, "Nara");
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "setup written"}));
}

// When the list cannot open after the name is taken, the name window comes
// back with its notice (88) and the name kept.
TEST_F(LanWindowTest, NameWindowComesBackWhenTheListCannotOpen) {
  testsupport::TempGameDir broken;
  {
    // The UI archive with the list's layout (member 359) replaced by a byte.
    ScopedGameFolder in(broken.path());
    const std::string source = (testsupport::BuildPath(FEN_CONTENT_DIR) / content::kUiArchive).string();
    const char byte = 0;
    // Members are copied one by one, with the replacement added at its own position, so the later
    // ones keep their numbers. The loop has no count to go by and ends when a copy fails, which is
    // expected past the last member.
    for (uint32_t member = 0;; ++member) {
      if (member == 359) {
        ASSERT_TRUE(ArchiveAddEntry(content::kUiArchive, "ui359.txt", &byte, 1, 20, ARCHIVE_STORED));
        continue;
      }
      if (!ArchiveAddFromArchive(content::kUiArchive, source, member, ARCHIVE_STORED)) break;
    }
  }
  ASSERT_TRUE(IpxNameWindowCreate(main, 0, nullptr));
  SetWindowText(GetDlgItem(IpxNameWindow(), kLanNameEdit), "Nara");
  // The name window was created before the switch to the broken folder, so only the opening of the
  // list meets the damaged layout.
  ScopedGameFolder in(broken.path());
  const Box box = BoxOf([] { Command(IpxNameWindow(), kLanNameOk); });
  EXPECT_EQ(box.text, MenuText(88));
  EXPECT_EQ(IpxGameWindow(), 0u);
  ASSERT_NE(IpxNameWindow(), 0u);
  EXPECT_EQ(GetWindowText(GetDlgItem(IpxNameWindow(), kLanNameEdit)), "Nara");
  // The failed opening must not leave a local player behind either.
  EXPECT_EQ(gNetPlayState.localPlayer.load(), 0u);
}

// A list that finds no local-network connection leaves no window behind.
TEST_F(LanWindowTest, AListWithoutAConnectionLeavesNoWindow) {
  // Removes the one provider SetUp added, leaving the list no connection to start on.
  gNetProviderList.clear();
  EXPECT_FALSE(IpxGameWindowCreate(main, 0, nullptr));
  EXPECT_EQ(IpxGameWindow(), 0u);
}

// Adds the pixel layout as a parameter to the fixture; each picture test runs once per layout and
// passes it on to the comparison.
class LanPicture : public LanWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(LanPicture, NameWindow) {
  // The layout is selected before the window is created, so everything it draws is in that format.
  DisplaySelectPixelLayout(GetParam());
  std::memcpy(gSetupData.lanName, "Nara", 5);
  ASSERT_TRUE(IpxNameWindowCreate(main, 0, nullptr));
  EXPECT_TRUE(Picture(IpxNameWindow(), "lan_name.txt", GetParam()));
}

TEST_P(LanPicture, ListInEachInfoState) {
  DisplaySelectPixelLayout(GetParam());
  Offered() = {Room(1, "open"), Room(2, "locked", DPSESSION_PASSWORDREQUIRED), Room(3, "newer", 0, 0x00050004),
               Room(4, "foreign")};
  // Room writes the expected magic into each session; overwriting it in the last one turns that
  // room foreign.
  std::memcpy(&Offered()[3].desc.dwUser2, "XXXX", 4);
  OpenList();
  // Entry 0 is the list with nothing chosen, and row n uses entry n + 1. The last two are out of
  // numeric order: row 2, the other version, has lan_list_4 and row 3, the foreign room, has
  // lan_list_3.
  const char* goldens[] = {"lan_list_0.txt", "lan_list_1.txt", "lan_list_2.txt", "lan_list_4.txt", "lan_list_3.txt"};
  EXPECT_TRUE(Picture(IpxGameWindow(), goldens[0], GetParam()));
  for (int row = 0; row < 4; ++row) {
    Choose(row);
    EXPECT_TRUE(Picture(IpxGameWindow(), goldens[row + 1], GetParam())) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LanPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
