// Two players, each with a fenhold process of their own on a private Xvfb
// display and a game folder of their own, driven only by XTest events
// (xdotool) the way two people use the menus: every route from the main menu
// to a game played together. Each route reaches the room on both sides,
// chats there, starts at the fastest speed, plays until a surrender counts
// (the game's tick 1800) and one player surrenders; both see the outcome and
// come back to the window their route began from, and over the lobby the
// result reaches the rank list. Both processes write their tick lines
// (FEN_TICK_LOG), whose shared checksums must agree tick by tick. Every wait
// has a deadline and says what it waited for; a screen that does not come is
// written beside the test as a PNG.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/tests/xvfb_seat.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobbyd_on_loopback.h"
#include "testsupport/loopback.h"
#include "testsupport/png_writer.h"

namespace {

using namespace xvfbnet;

// A network game's leave counts as a surrender from this tick on; before it
// the game ends void.
constexpr uint32_t kSurrenderTick = 1800;
// In the game: where the message lines show.
constexpr Hidden kMessageLines{0, 340, 400, 400};

// The direct connection window's own address, which is the machine's.
const std::vector<Hidden> kOwnAddress{{148, 46, 412, 72}};

class TwoPlayersPlay : public SeatsWalk {
 protected:
  TwoPlayersPlay() : SeatsWalk({&host_, &guest_}) {}

  std::string Settings(uint16_t lobbyPort) const {
    return "40 = \"Test lobby\"\r\n41 = \"127.0.0.1\"\r\n42 = \"" + std::to_string(lobbyPort) + "\"\r\n45 = \"" +
           std::to_string(roomPort_) + "\"\r\n46 = \"0\"\r\n50 = \"127.0.0.1\"\r\n51 = \"" +
           std::to_string(discoveryPort_) + "\"\r\n";
  }

  ::testing::AssertionResult BothStart(uint16_t lobbyPort) {
    for (Seat* seat : {&host_, &guest_})
      if (::testing::AssertionResult started = seat->Start(Settings(lobbyPort)); !started) return started;
    return ::testing::AssertionSuccess();
  }

  // The window a route's players come back to after a game: its picture's
  // part of the screen and what of it is left out.
  struct Home {
    std::pair<int, int> window;
    std::vector<Hidden> hidden;
  };

  // In the room both reached by `route`: a line Alice types in the room's
  // chat shows on both sides under her name; Alice takes the elves and Bob
  // the tyranos from their tribe lists, and her Start begins the game.
  void ChatStartAndPlay(const std::string& route, const Home& home) {
    host_.Click(300, 566);
    host_.Type("hello Bob");
    host_.Key("Return");
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_room_guest_chat"));
    ASSERT_TRUE(host_.Reaches("two_players_" + route + "_room_host_chat"));
    ASSERT_NO_FATAL_FAILURE(ChooseTribes());
    ASSERT_TRUE(host_.Reaches("two_players_" + route + "_room_tribes_Alice"));
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_room_tribes_Bob"));
    host_.Click(650, 560);   // 시작
    PlayTogether(route, home);
  }

  // The game runs on both: each has played some ticks; a chat line typed in
  // each shows in the other under its sender's name; each seat orders its
  // start workers off; once a leave counts as a surrender Bob surrenders by
  // the in-game menu, and both see the outcome (his defeat, her victory) and
  // the result screen, then come back to `home`. Every tick both played has
  // the same checksums on both.
  void PlayTogether(const std::string& route, const Home& home) {
    constexpr size_t kTicks = 40;
    for (Seat* seat : {&host_, &guest_}) seat->InGame(true);
    for (Seat* seat : {&host_, &guest_})
      ASSERT_TRUE(testsupport::WaitFor([&] { return seat->Ticks().size() >= kTicks; }, seconds(300)))
          << seat->Name() << "'s game played " << seat->Ticks().size() << " ticks, not " << kTicks;
    host_.Key("Return");
    host_.Type("gl hf");
    host_.Key("Return");
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_game_chat_Bob", {}, [] {}, seconds(240), Outside(kMessageLines), true));
    // Bob answers once Alice's own line has gone from her screen.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const std::optional<RgbImage> screen = host_.Screen();
          if (!screen) return false;
          const std::vector<uint8_t> lines = Only(WhiteOnly(*screen), kMessageLines);
          return std::all_of(lines.begin(), lines.end(), [](uint8_t c) { return c == 0; });
        },
        seconds(30)))
        << "Alice's own line stayed on her screen; it is " << host_.Saved("own_line");
    guest_.Key("Return");
    guest_.Type("thanks");
    guest_.Key("Return");
    ASSERT_TRUE(host_.Reaches("two_players_" + route + "_game_chat_Alice", {}, [] {}, seconds(240), Outside(kMessageLines), true));
    for (Seat* seat : {&host_, &guest_}) ASSERT_NO_FATAL_FAILURE(OrderWorkersOff(*seat));
    // Bob surrenders by F10's menu and its quit page once the game lets a
    // leave count.
    ASSERT_TRUE(testsupport::WaitFor([&] { return guest_.LastTick() > kSurrenderTick; }, seconds(300)))
        << "Bob's game played to tick " << guest_.LastTick() << ", not past " << kSurrenderTick;
    guest_.Key("F10");
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_game_menu_Bob", {}, [] {}, seconds(240), Outside(kGamePage)));
    guest_.Key("q");
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_quit_page_Bob", {}, [this] { guest_.Key("q"); }, seconds(240),
                               Outside(kGamePage)));
    // From the tick the leave is carried out the two games part by design:
    // the others give Bob's slot up while his own game keeps him and only
    // waits for their answers; every tick before it must agree.
    const uint32_t beforeLeave = guest_.Ticks().rbegin()->first;
    guest_.Click(400, 197);   // 항복
    // Both are told the outcome; its OK leads to the result screen. (A click
    // the quit page took before it was ready is given again, but only while
    // that page still shows: the outcome's box opens where it was.)
    const std::optional<RgbImage> quitPage = testsupport::ReadGoldenScreen(
        testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_two_players_" + route + "_quit_page_Bob_565.png"));
    ASSERT_TRUE(quitPage);
    const auto stillQuitting = [&] {
      const std::optional<RgbImage> s = guest_.Screen();
      return s && Only(*s, kGamePage) == Only(*quitPage, kGamePage);
    };
    for (Seat* seat : {&guest_, &host_})
      ASSERT_TRUE(seat->Reaches("two_players_" + route + "_outcome_" + seat->Name(), {},
                                [&, seat] { if (seat == &guest_ && stillQuitting()) guest_.Click(400, 197); },
                                seconds(240), Outside(kOutcomeBox)));
    for (Seat* seat : {&guest_, &host_})
      ASSERT_TRUE(seat->Reaches("two_players_" + route + "_result_" + seat->Name(), {},
                                [seat] { seat->Click(400, 310); },   // 확인
                                seconds(240), {kElapsedTime, kResultFigures}));
    for (Seat* seat : {&host_, &guest_}) seat->InGame(false);
    ExpectTicksAgree(beforeLeave);
    // 계속 on the replay offer: back to the route's window, Bob first.
    for (Seat* seat : {&guest_, &host_}) {
      seat->Key("c");
      ASSERT_TRUE(seat->Reaches("two_players_" + route + "_after_" + seat->Name(), home.window, [] {}, seconds(240),
                                home.hidden));
    }
  }

  // The view taken to the seat's units; a box over the view selects the
  // start workers (their portraits fill the panel) and a right click on the
  // ground up and left of them sends them off: the view changes where it
  // otherwise holds still.
  void OrderWorkersOff(Seat& seat) {
    ASSERT_NO_FATAL_FAILURE(seat.ViewToOwnUnits());
    std::optional<RgbImage> before = seat.Screen();
    ASSERT_TRUE(before);
    seat.BoxOverTheView();
    const std::optional<RgbImage> selected = seat.Changes(*before, kPortraits);
    ASSERT_TRUE(selected) << seat.Name() << "'s box selected nothing; the screen is " << seat.Saved("selected");
    // What of the view changes by itself meanwhile (the water, the units'
    // idle motions) proves nothing; the walk changes the ground the workers
    // leave and reach.
    const std::vector<bool> restless = seat.Restless(*selected, kView, seconds(6));
    const auto steady = [&](const RgbImage& now) {
      const std::vector<uint8_t> a = Only(now, kView), b = Only(*selected, kView);
      int changed = 0;
      for (size_t p = 0; p < restless.size(); ++p)
        changed += !restless[p] && (a[3 * p] != b[3 * p] || a[3 * p + 1] != b[3 * p + 1] || a[3 * p + 2] != b[3 * p + 2]);
      return changed;
    };
    // The order is clicked once the game has drawn the pointer on the ground.
    ASSERT_NO_FATAL_FAILURE(seat.PointAt(200, 150));
    seat.Xdo({"click", "3"});
    constexpr int kWalkedPixels = 400;
    int changed = 0;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const std::optional<RgbImage> walked = seat.Screen();
          return walked && (changed = steady(*walked)) >= kWalkedPixels;
        },
        seconds(60)))
        << seat.Name() << "'s workers did not walk: " << changed << " pixels of the view that hold still changed; the screen is "
        << seat.Saved("walked");
  }

  void ExpectTicksAgree(uint32_t last) {
    const std::map<uint32_t, std::string> a = host_.Ticks(), b = guest_.Ticks();
    ASSERT_FALSE(a.empty()) << "the host wrote no tick lines";
    ASSERT_FALSE(b.empty()) << "the guest wrote no tick lines";
    size_t compared = 0;
    for (const auto& [tick, sums] : a) {
      const auto other = b.find(tick);
      if (other == b.end() || tick > last) continue;
      ++compared;
      ASSERT_EQ(sums, other->second) << "the checksums part at tick " << tick << "; Alice played to tick "
                                     << a.rbegin()->first << ", Bob to tick " << b.rbegin()->first;
    }
    EXPECT_GT(compared, 10u) << "too few ticks played on both";
  }

};

// The local network: both choose it in Connect and give their names; Alice
// creates a game from the list, Bob finds it there and joins.
TEST_F(TwoPlayersPlay, OverTheLocalNetwork) {
  ASSERT_TRUE(BothStart(1));
  for (Seat* seat : {&host_, &guest_}) {
    // The main menu's network game, pressed until Connect shows.
    ASSERT_TRUE(seat->Reaches("connect", kConnectWindow, [seat] { seat->Key("n"); }));
    seat->Click(324, 103);   // the local network, then OK (a loaded display
    seat->Click(160, 360);   // server may stretch a double click into two)
    ASSERT_TRUE(seat->Reaches("two_players_lan_name_" + seat->Name(), kNameWindow));
    seat->Key("Return");
    ASSERT_TRUE(seat->Reaches("two_players_lan_list_" + seat->Name(), kLanWindow));
  }
  host_.Key("alt+g");
  ASSERT_TRUE(host_.Reaches("two_players_lan_create_game"));
  host_.Click(607, 535);   // 만들기: Ford, a free-for-all
  ASSERT_TRUE(host_.Reaches("two_players_lan_room_host"));
  ASSERT_TRUE(guest_.Reaches("two_players_lan_list_room", kLanWindow));
  guest_.Click(80, 92);    // the room's row (the panel shows the time it was made)
  guest_.Key("alt+j");
  ASSERT_TRUE(guest_.Reaches("two_players_lan_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_lan_room_host_with_guest"));
  ChatStartAndPlay("lan", {kLanWindow, {}});
}

// A direct connection: both choose it in Connect; Alice hosts from it and
// creates the game, Bob types her address and joins.
TEST_F(TwoPlayersPlay, OverADirectConnection) {
  ASSERT_TRUE(BothStart(1));
  for (Seat* seat : {&host_, &guest_}) {
    ASSERT_TRUE(seat->Reaches("connect", kConnectWindow, [seat] { seat->Key("n"); }));
    seat->Click(324, 44);    // 1:1 연결, then OK
    seat->Click(160, 360);
    ASSERT_TRUE(seat->Reaches("two_players_direct_" + seat->Name(), kDirectWindow, [] {}, seconds(240), kOwnAddress));
  }
  host_.Key("alt+h");
  ASSERT_TRUE(host_.Reaches("two_players_direct_create_game"));
  host_.Click(607, 535);   // 만들기: Ford, a free-for-all
  ASSERT_TRUE(host_.Reaches("two_players_direct_room_host"));
  guest_.Click(280, 86);   // the host's address
  guest_.Type("127.0.0.1");
  guest_.Key("alt+j");
  ASSERT_TRUE(guest_.Reaches("two_players_direct_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_direct_room_host_with_guest"));
  ChatStartAndPlay("direct", {kDirectWindow, kOwnAddress});
}

// The lobby: lobbyd runs in the test with the catalogue the content set
// ships, and both accounts made on it as the game makes them; both log in,
// Alice greets Bob in the lobby's chat, creates a game there, and Bob joins
// it from the lobby's game list.
TEST_F(TwoPlayersPlay, OverTheLobby) {
  std::string error;
  std::optional<LobbyCatalogue> catalogue =
      LobbyCatalogueLoad((testsupport::BuildPath(FEN_CONTENT_DIR) / "lobby_catalogue.txt").string(), &error);
  ASSERT_TRUE(catalogue) << error;
  LobbydOnLoopback lobbyd(*catalogue);
  ASSERT_TRUE(lobbyd.Start(&error)) << error;
  for (Seat* seat : {&host_, &guest_}) {
    const std::string refused = LobbyMakeAccount(lobbyd.LobbyPort(), seat->Account());
    ASSERT_TRUE(refused.empty()) << seat->Account() << ": " << refused;
  }
  ASSERT_TRUE(BothStart(lobbyd.LobbyPort()));
  for (Seat* seat : {&host_, &guest_}) {
    ASSERT_TRUE(seat->Reaches("connect", kConnectWindow, [seat] { seat->Key("n"); }));
    seat->Click(115, 44);    // the lobby server
    seat->Click(160, 360);   // OK
    ASSERT_TRUE(seat->Reaches("two_players_lobby_login_" + seat->Name(), kLoginWindow));
    seat->Type("pass1");
    seat->Click(68, 364);    // OK
    ASSERT_TRUE(seat->Reaches("two_players_lobby_" + seat->Name(), kLobbyWindow));
  }
  host_.Click(250, 480);
  host_.Type("hi Bob");
  host_.Key("Return");
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_chat_Bob", kLobbyWindow));
  host_.Click(188, 557);   // 게임 만들기
  ASSERT_TRUE(host_.Reaches("two_players_lobby_create_game"));
  host_.Click(607, 535);   // 만들기: Ford, a free-for-all
  ASSERT_TRUE(host_.Reaches("two_players_lobby_room_host"));
  guest_.Click(302, 557);  // 게임 참가
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_join_game"));
  guest_.Click(100, 132);  // alice's Game (the panel shows the time it was made)
  guest_.Click(163, 360);  // 참가
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_lobby_room_host_with_guest"));
  ChatStartAndPlay("lobby", {kLobbyWindow, {}});
  // Back in the lobby, Bob's rank list counts Alice's win and his loss; he
  // closes it, quits the lobby and logs in again, then quits once more.
  // Connect's Cancel leads him to the main menu, which takes his keys: its
  // Quit ends fenhold.
  guest_.Click(530, 557);   // 순위
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_ranks", kRankWindow));
  guest_.Key("alt+c");
  const auto quitLobby = [this] {
    guest_.Click(730, 558);   // 나가기 (again while the lobby still shows)
    return guest_.Reaches("connect", kConnectWindow, [this] { guest_.Click(730, 558); });
  };
  ASSERT_TRUE(quitLobby());
  guest_.Click(115, 44);    // the lobby server
  guest_.Click(160, 360);   // OK
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_login_Bob", kLoginWindow));
  guest_.Type("pass1");
  guest_.Click(68, 364);    // OK
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_again_Bob", kLobbyWindow));
  ASSERT_TRUE(quitLobby());
  guest_.Click(280, 360);   // 취소
  ASSERT_TRUE(guest_.Reaches("two_players_menu_Bob"));
  guest_.Key("q");
  const auto [status, err] = guest_.Ended();
  EXPECT_EQ(status, 0) << err;
}

}  // namespace
