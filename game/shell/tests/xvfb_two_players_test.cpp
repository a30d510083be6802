// Two players, each with a fenhold process of their own on a private Xvfb
// display and a game folder of their own, driven only by XTest events
// (xdotool) the way two people use the menus: every route from the main menu
// to a game played together. Each route reaches the room on both sides,
// chats there, starts, plays a few ticks and leaves; both processes write
// their tick lines (FEN_TICK_LOG), whose shared checksums must agree tick by
// tick. Every wait has a deadline and says what it waited for; a screen that
// does not come is written beside the test as a PNG.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/tests/xvfb_net_fixture.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobbyd_on_loopback.h"
#include "testsupport/loopback.h"

namespace {

using namespace xvfbnet;

// The windows behind the Connect window (their layouts).
constexpr std::pair<int, int> kNameWindow{360, 240}, kLanWindow{480, 360}, kDirectWindow{440, 330},
    kLoginWindow{440, 400}, kLobbyWindow{800, 600};
// The direct connection window's own address, which is the machine's.
const std::vector<Hidden> kOwnAddress{{148, 46, 412, 72}};

// One player: a folder with the content set and network settings shared by
// both seats, a display, and fenhold on it writing its tick lines.
class Seat {
 public:
  Seat(const testsupport::XTools& x, std::string name, std::string account)
      : x_(x), name_(std::move(name)), account_(std::move(account)) {}

  ::testing::AssertionResult Start(const std::string& settings) {
    PrepareGameFolder(dir_.path(), settings, [this](SetupData& s) {
      std::snprintf(s.lanName, sizeof s.lanName, "%s", name_.c_str());
      std::snprintf(s.directName, sizeof s.directName, "%s", name_.c_str());
      std::snprintf(s.loginName, sizeof s.loginName, "%s", Account().c_str());
    });
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << name_ << ": no game folder";
    // A folder of its own for the maps: a joiner makes its download folder
    // there, which must not land in the content set.
    const fs::path maps = dir_ / "Maps", shared = fs::read_symlink(maps);
    fs::remove(maps);
    fs::create_directory(maps);
    for (const auto& map : fs::directory_iterator(shared))
      if (map.is_regular_file()) fs::create_symlink(map.path(), maps / map.path().filename());
    display_ = std::make_unique<testsupport::PrivateDisplay>(x_.xvfb, "800x600x24", dir_.path());
    if (display_->Name().empty()) return ::testing::AssertionFailure() << name_ << ": Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = display_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["FEN_TICK_LOG"] = (dir_ / "ticks.txt").string();
    Rest();
    game_.emplace(testsupport::BuildPath(FEN_PROGRAM), std::vector<std::string>{}, dir_.path(), environment);
    return ::testing::AssertionSuccess();
  }

  void Xdo(const std::vector<std::string>& args) { display_->Xdo(x_.xdotool, args, dir_.path()); }
  void Rest() { Xdo({"mousemove", std::to_string(testsupport::kPointerRestX), std::to_string(testsupport::kPointerRestY)}); }
  void Click(int x, int y) {
    for (const auto& command : ClickCommands(x, y)) Xdo(command);
  }
  void DoubleClick(int x, int y) {
    for (const auto& command : ClickCommands(x, y, true)) Xdo(command);
  }
  void Key(const std::string& key) { Xdo({"key", key}); }
  void Type(const std::string& text) { Xdo({"type", "--delay", "40", text}); }

  std::optional<RgbImage> Screen() {
    Rest();
    std::optional<RgbImage> grab = display_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::WithoutPointerCorner(testsupport::As16BitPicture(*grab, false));
  }

  // Waits until the `window` at the screen's top-left corner (the whole
  // screen without one) is the golden picture xvfb_`name`, doing `again`
  // every few seconds meanwhile (a key pressed before the window that takes
  // it was there). Without the picture, FEN_UPDATE_GOLDEN=1 writes the screen
  // once it holds still and the walk goes on. A failure names the seat.
  template <class Again>
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window, Again again,
                                     seconds limit = seconds(240), const std::vector<Hidden>& hidden = {}) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadPng(file);
    const bool update = !page && std::getenv("FEN_UPDATE_GOLDEN") != nullptr;
    std::optional<RgbImage> screen, before, whole;
    auto last = std::chrono::steady_clock::now(), still = last;
    testsupport::WaitFor(
        [&] {
          before = std::move(screen);
          whole = Screen();
          if (whole) screen = WithHidden(window ? Crop(*whole, *window) : *whole, hidden);
          // A new picture is a screen that changed from the last one taken
          // and then held still for some seconds.
          if (update && whole && accepted_ && whole->rgb == accepted_->rgb) before.reset();
          if (!before || !screen || before->rgb != screen->rgb) still = std::chrono::steady_clock::now();
          if (std::chrono::steady_clock::now() - last > seconds(3)) {
            again();
            last = std::chrono::steady_clock::now();
          }
          if (update && std::chrono::steady_clock::now() - still > seconds(4)) return true;
          return (page && screen && screen->rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(60));
    if (!game_->Running())
      return ::testing::AssertionFailure() << name_ << "'s fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << name_ << ": no screen grab while waiting for " << name;
    ::testing::AssertionResult matched = testsupport::MatchesGoldenPng("xvfb_" + name, *screen, file);
    accepted_ = whole;
    if (update) return ::testing::AssertionSuccess();
    if (!matched) matched << " (" << name_ << "'s screen)";
    return matched;
  }
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window = {}) {
    return Reaches(name, window, [] {});
  }

  // The tick lines written so far: tick -> the shared checksum.
  std::map<uint32_t, std::string> Ticks() const {
    std::map<uint32_t, std::string> out;
    std::ifstream in(dir_ / "ticks.txt");
    uint32_t tick;
    std::string sync, shared;
    while (in >> tick >> sync >> shared) out[tick] = sync + " " + shared;
    return out;
  }

  // Waits until fenhold has ended; its status, or -1 when it did not end.
  std::pair<int, std::string> Ended(seconds limit = seconds(120)) {
    if (!testsupport::WaitFor([&] { return !game_->Running(); }, limit)) return {-1, "still running"};
    const testsupport::ProgramRun run = game_->Stop();
    return {run.status, run.err};
  }

  const std::string& Name() const { return name_; }
  // The lobby account (lobbyd takes IDs of 4 characters or more).
  const std::string& Account() const { return account_; }
  // What fenhold wrote on its error stream, once it is stopped.
  std::string StopAndTell() { return game_ ? game_->Stop().err : std::string(); }

 private:
  const testsupport::XTools& x_;
  std::string name_, account_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> display_;
  std::optional<testsupport::BackgroundProgram> game_;
  std::optional<RgbImage> accepted_;   // the whole screen of the last picture reached
};

class TwoPlayersPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    // Both seats on this machine: the room listens on a free port, the in-game
    // transport takes any, and the local-network list asks the host's
    // discovery port directly (no broadcast on the loopback).
    roomPort_ = testsupport::TcpListener().port();
    discoveryPort_ = testsupport::UdpEndpoint().port();
  }

  void TearDown() override {
    if (HasFailure())
      for (Seat* seat : {&host_, &guest_}) std::cerr << seat->Name() << "'s fenhold said:\n" << seat->StopAndTell() << "\n";
  }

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

  // In the room both reached by `route`: a line Alice types in the room's
  // chat shows on both sides under her name; her Start begins the game.
  void ChatStartAndPlay(const std::string& route) {
    host_.Click(300, 566);
    host_.Type("hello Bob");
    host_.Key("Return");
    ASSERT_TRUE(guest_.Reaches("two_players_" + route + "_room_guest_chat"));
    ASSERT_TRUE(host_.Reaches("two_players_" + route + "_room_host_chat"));
    host_.Click(650, 560);   // 시작
    PlayTogether();
  }

  // The game runs on both: each has played some ticks, and every tick both
  // played has the same checksums on both.
  void PlayTogether() {
    constexpr size_t kTicks = 40;
    for (Seat* seat : {&host_, &guest_})
      ASSERT_TRUE(testsupport::WaitFor([&] { return seat->Ticks().size() >= kTicks; }, seconds(300)))
          << seat->Name() << "'s game played " << seat->Ticks().size() << " ticks, not " << kTicks;
    ExpectTicksAgree();
  }
  void ExpectTicksAgree() {
    const std::map<uint32_t, std::string> a = host_.Ticks(), b = guest_.Ticks();
    ASSERT_FALSE(a.empty()) << "the host wrote no tick lines";
    ASSERT_FALSE(b.empty()) << "the guest wrote no tick lines";
    size_t compared = 0;
    for (const auto& [tick, sums] : a) {
      const auto other = b.find(tick);
      if (other == b.end()) continue;
      ++compared;
      ASSERT_EQ(sums, other->second) << "the checksums part at tick " << tick;
    }
    EXPECT_GT(compared, 10u) << "too few ticks played on both";
  }

  testsupport::XTools x_;
  uint16_t roomPort_ = 0, discoveryPort_ = 0;
  Seat host_{x_, "Alice", "alice"}, guest_{x_, "Bob", "bobby"};
};

// The local network: both choose it in Connect and give their names; Alice
// creates a game from the list, Bob finds it there and joins.
TEST_F(TwoPlayersPlay, OverTheLocalNetwork) {
  ASSERT_TRUE(BothStart(1));
  for (Seat* seat : {&host_, &guest_}) {
    // The main menu's network game, pressed until Connect shows.
    ASSERT_TRUE(seat->Reaches("connect", kConnectWindow, [seat] { seat->Key("n"); }));
    seat->DoubleClick(324, 103);   // the local network
    ASSERT_TRUE(seat->Reaches("two_players_lan_name_" + seat->Name(), kNameWindow));
    seat->Key("Return");
    ASSERT_TRUE(seat->Reaches("two_players_lan_list_" + seat->Name(), kLanWindow));
  }
  host_.Key("alt+g");
  ASSERT_TRUE(host_.Reaches("two_players_lan_create_game"));
  host_.Click(607, 535);   // 만들기: Ford, a team game
  ASSERT_TRUE(host_.Reaches("two_players_lan_room_host"));
  ASSERT_TRUE(guest_.Reaches("two_players_lan_list_room", kLanWindow));
  guest_.Click(80, 92);    // the room's row (the panel shows the time it was made)
  guest_.Key("alt+j");
  ASSERT_TRUE(guest_.Reaches("two_players_lan_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_lan_room_host_with_guest"));
  ChatStartAndPlay("lan");
}

// A direct connection: both choose it in Connect; Alice hosts from it and
// creates the game, Bob types her address and joins.
TEST_F(TwoPlayersPlay, OverADirectConnection) {
  ASSERT_TRUE(BothStart(1));
  for (Seat* seat : {&host_, &guest_}) {
    ASSERT_TRUE(seat->Reaches("connect", kConnectWindow, [seat] { seat->Key("n"); }));
    seat->DoubleClick(324, 44);   // 1:1 연결
    ASSERT_TRUE(seat->Reaches("two_players_direct_" + seat->Name(), kDirectWindow, [] {}, seconds(240), kOwnAddress));
  }
  host_.Key("alt+h");
  ASSERT_TRUE(host_.Reaches("two_players_direct_create_game"));
  host_.Click(607, 535);   // 만들기: Ford, a team game
  ASSERT_TRUE(host_.Reaches("two_players_direct_room_host"));
  guest_.Click(280, 86);   // the host's address
  guest_.Type("127.0.0.1");
  guest_.Key("alt+j");
  ASSERT_TRUE(guest_.Reaches("two_players_direct_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_direct_room_host_with_guest"));
  ChatStartAndPlay("direct");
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
  host_.Click(607, 535);   // 만들기: Ford, a team game
  ASSERT_TRUE(host_.Reaches("two_players_lobby_room_host"));
  guest_.Click(302, 557);  // 게임 참가
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_join_game"));
  guest_.Click(100, 132);  // alice's Game (the panel shows the time it was made)
  guest_.Click(163, 360);  // 참가
  ASSERT_TRUE(guest_.Reaches("two_players_lobby_room_guest"));
  ASSERT_TRUE(host_.Reaches("two_players_lobby_room_host_with_guest"));
  ChatStartAndPlay("lobby");
}

}  // namespace
