// fenhold on a private Xvfb display driven by XTest events (xdotool), from
// its main menu into network play: the Connect window, then the login over
// the lobby connection to a scripted lobby server on the loopback, which
// greets it and takes its login; the lobby opens and greets the server, its
// Quit goes back to the Connect window, whose Cancel returns to the main
// menu as it was. The windows are compared with their golden
// pictures. Skips,
// saying why, when Xvfb, xdotool or xwd is missing or the server cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/loopback.h"
#include "testsupport/png_reader.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/xwd_reader.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
// Asio's system headers come after the window system's own names.
#include "online/lobby/tests/lobbyd_on_loopback.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using testsupport::RgbImage;

constexpr uint32_t kSettingsMember = 339;

// The scripted lobby server: greets the game as soon as it connects, answers
// the version check with "no update", and accepts the first login.
class ScriptedLobby {
 public:
  void Start() {
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedLobby() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint16_t port() const { return listener_.port(); }
  std::atomic<bool> loggedIn{false};
  std::atomic<bool> entered{false};   // the lobby's greeting came
  std::string id, password;   // of the login, once it came

 private:
  void Serve() {
    std::optional<testsupport::Socket> accepted;
    while (!stop_ && !(accepted = listener_.Accept(500))) {
    }
    if (!accepted) return;
    testsupport::Socket& game = *accepted;
    game.SendAll(LobbyBuildTextReply(kLobbyNotice, "Welcome to the scripted lobby"));
    std::string waiting;
    while (!stop_) {
      const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size()};
      const LobbyCut cut = LobbyCutRequest(bytes);
      if (cut.status == LobbyCut::kBad) return;
      if (cut.status == LobbyCut::kPacket) {
        const std::span<const uint8_t> packet = bytes.first(cut.size);
        const uint32_t type = LobbyPacketView(packet).type();
        if (type == kLobbyVersion) game.SendAll(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, ""));
        if (type == kLobbyLogin) {
          id = LobbyReadText(packet, 13);
          password = LobbyReadText(packet, 141);
          game.SendAll(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult));
          loggedIn = true;
        }
        if (type == kLobbyEnter) entered = true;
        waiting.erase(0, cut.size);
        continue;
      }
      if (auto byte = game.ReceiveExactly(1, 500)) waiting += *byte;
    }
  }

  testsupport::TcpListener listener_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The top-left `size` of a screen.
RgbImage Crop(const RgbImage& screen, std::pair<int, int> size) {
  RgbImage out;
  out.width = std::min(size.first, screen.width);
  out.height = std::min(size.second, screen.height);
  for (int y = 0; y < out.height; ++y) {
    const auto row = screen.rgb.begin() + static_cast<ptrdiff_t>(y) * screen.width * 3;
    out.rgb.insert(out.rgb.end(), row, row + out.width * 3);
  }
  return out;
}

// The Connect, login, lobby and Change Lobby windows' sizes (their layouts).
constexpr std::pair<int, int> kConnectWindow{440, 420}, kLoginWindow{440, 400}, kLobbyWindow{800, 600},
    kChangeLobbyWindow{400, 360};

class XvfbNetLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found())
      GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed (scripts/install-deps.sh)";
    const fs::path content = testsupport::BuildPath(FEN_CONTENT_DIR);
    for (const auto& entry : fs::directory_iterator(content))
      if ((entry.path().extension() == ".QVC" && entry.path().filename() != "VK7_19.QVC") ||
          entry.path().filename() == "Maps")
        fs::create_symlink(entry.path(), dir_ / entry.path().filename().string());
    {
      ScopedGameFolder folder(dir_.path());
      SetupDataReset();
      gSetupData.runCount = 3;   // no opening movies
      std::snprintf(gSetupData.loginName, sizeof gSetupData.loginName, "player");
      ASSERT_TRUE(SetupDataWrite());
      SetupDataReset();
      // The UI archive with settings that point at the scripted lobby.
      const std::string source = (content / "VK7_19.QVC").string();
      uint32_t member = 0;
      for (;; ++member) {
        if (member == kSettingsMember) {
          const std::string settings = "41 = \"127.0.0.1\"\r\n40 = \"Scripted lobby\"\r\n42 = \"" +
                                       std::to_string(LobbyPort()) + "\"\r\n46 = \"0\"\r\n";
          ASSERT_TRUE(ArchiveAddEntry("VK7_19.QVC", "ui339.txt", settings.data(),
                                      static_cast<uint32_t>(settings.size()), 20, ARCHIVE_STORED));
          continue;
        }
        if (!ArchiveAddFromArchive("VK7_19.QVC", source, member, ARCHIVE_STORED)) break;
      }
      ASSERT_GT(member, kSettingsMember) << "the UI archive lost members";
    }
    lobby_.Start();
    server_ = std::make_unique<testsupport::PrivateDisplay>(x_.xvfb, "800x600x24", dir_.path());
    if (server_->Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = server_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    // The pointer starts in its corner: at the screen's centre it would rest
    // on a menu button while the menu first draws.
    Xdo({"mousemove", std::to_string(testsupport::kPointerRestX), std::to_string(testsupport::kPointerRestY)});
    game_.emplace(testsupport::BuildPath(FEN_PROGRAM), std::vector<std::string>{}, dir_.path(), environment);
  }

  // Where the settings point the game's lobby connection.
  virtual uint16_t LobbyPort() const { return lobby_.port(); }

  void Xdo(const std::vector<std::string>& args) { server_->Xdo(x_.xdotool, args, dir_.path()); }
  void Click(int x, int y) {
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});
  }

  std::optional<RgbImage> Screen() {
    Xdo({"mousemove", std::to_string(testsupport::kPointerRestX), std::to_string(testsupport::kPointerRestY)});
    std::optional<RgbImage> grab = server_->Grab(x_.xwd, dir_.path());
    if (!grab) return std::nullopt;
    return testsupport::WithoutPointerCorner(testsupport::As16BitPicture(*grab, false));
  }

  // Waits until the screen is the golden picture `name` (5-6-5); without the
  // picture (FEN_UPDATE_GOLDEN=1 makes it) the screen of some seconds later.
  // With `window` the comparison keeps only the window's own rectangle at
  // the top-left corner: what the game's screen shows around it is left out.
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window = {},
                                     seconds limit = seconds(240)) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadPng(file);
    std::optional<RgbImage> screen;
    testsupport::WaitFor(
        [&] {
          if (std::optional<RgbImage> grab = Screen()) screen = window ? Crop(*grab, *window) : std::move(*grab);
          return (page && screen && screen->rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(45));
    if (!game_->Running()) return ::testing::AssertionFailure() << "fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << "no screen grab while waiting for " << name;
    return testsupport::MatchesGoldenPng("xvfb_" + name, *screen, file);
  }

  // The screen once it has something on it and two grabs in a row agree
  // (the main menu after boot); nothing when fenhold ended first.
  std::optional<RgbImage> Settled(seconds limit = seconds(240)) {
    std::optional<RgbImage> last, settled;
    testsupport::WaitFor(
        [&] {
          std::optional<RgbImage> grab = Screen();
          if (grab && last && grab->rgb == last->rgb && !testsupport::OneColour(*grab)) settled = grab;
          last = std::move(grab);
          return settled.has_value() || !game_->Running();
        },
        limit);
    return settled;
  }

  // Waits until fenhold has ended; its status (-1 when it did not end), and
  // what it wrote on its error stream.
  std::pair<int, std::string> Ended(seconds limit = seconds(180)) {
    if (!testsupport::WaitFor([&] { return !game_->Running(); }, limit)) return {-1, "still running"};
    const auto result = game_->Stop();
    return {result.status, result.err};
  }

  testsupport::XTools x_;
  testsupport::TempGameDir dir_;
  ScriptedLobby lobby_;
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<testsupport::BackgroundProgram> game_;
};

TEST_F(XvfbNetLoginTest, ConnectLoginAndBackToTheMenu) {
  // The main menu as it settled (its own golden belongs to the front end's test).
  const std::optional<RgbImage> menu = Settled();
  ASSERT_TRUE(menu.has_value()) << "no main menu";
  Xdo({"key", "n"});
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  // A double click on the lobby server's button goes on at once.
  Xdo({"mousemove", "115", "44"});
  Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(Reaches("login_greeted", kLoginWindow));
  Xdo({"type", "--delay", "60", "secret"});
  Click(68, 364);   // OK
  ASSERT_TRUE(testsupport::WaitFor([&] { return lobby_.loggedIn.load(); }, seconds(60))) << "no login came";
  EXPECT_EQ(lobby_.id, "player");
  EXPECT_EQ(lobby_.password, "secret");
  // The lobby opens and greets the server; its Quit comes back to Connect.
  ASSERT_TRUE(testsupport::WaitFor([&] { return lobby_.entered.load(); }, seconds(60))) << "the lobby did not greet";
  ASSERT_TRUE(Reaches("lobby", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  Click(280, 360);   // Cancel
  std::optional<RgbImage> screen;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        screen = Screen();
        return screen && screen->rgb == menu->rgb;
      },
      seconds(120)))
      << "the main menu did not come back; the screen is in "
      << (testsupport::WritePng("xvfb_net_menu_back.png", *screen) ? "xvfb_net_menu_back.png" : "no file");
  Xdo({"key", "q"});
  const auto [status, err] = Ended();
  EXPECT_EQ(status, 0) << err;
}

// The same walk against lobbyd itself on the loopback: it greets the login,
// which logs in to an account made beforehand; the lobby opens with the
// player in it, and lobbyd's own record shows the user entered.
class XvfbLobbydLoginTest : public XvfbNetLoginTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(lobbyd_.Start(&error)) << error;
    // The account the player logs in to, made as a game makes it.
    {
      auto maker = testsupport::ConnectLoopback(lobbyd_.LobbyPort());
      ASSERT_TRUE(maker);
      const std::string stream = LobbyLoginStream("player");
      maker->SendAll(stream.substr(0, stream.size() - 21));   // without entering the lobby
      const auto made = LobbyReadUntil(*maker, kLobbyAccountResult);
      ASSERT_TRUE(made) << "lobbyd made no account";
      ASSERT_EQ(LobbyWordAt(*made, 13), 0u) << "lobbyd refused the account";
    }
    XvfbNetLoginTest::SetUp();
  }
  uint16_t LobbyPort() const override { return lobbyd_.LobbyPort(); }

  LobbydOnLoopback lobbyd_;
};

TEST_F(XvfbLobbydLoginTest, LoginToTheLobbyAndBack) {
  const std::optional<RgbImage> menu = Settled();
  ASSERT_TRUE(menu.has_value()) << "no main menu";
  Xdo({"key", "n"});
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  // The lobby server's button chosen, then OK (the scripted walk goes on by
  // a double click, which a loaded display server may stretch into two).
  Click(115, 44);
  Click(160, 360);
  ASSERT_TRUE(Reaches("lobbyd_login_greeted", kLoginWindow));
  Xdo({"type", "--delay", "60", "pass1"});
  Click(68, 364);   // OK
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  // Each tab of the lobby, then back to the first (its button keeps the focus).
  const struct {
    int x;
    const char* picture;
  } tabs[] = {{155, "lobbyd_lobby_friends"}, {248, "lobbyd_lobby_guild"}, {340, "lobbyd_lobby_own"}, {65, "lobbyd_lobby_main_tab"}};
  for (const auto& tab : tabs) {
    Click(tab.x, 518);
    ASSERT_TRUE(Reaches(tab.picture, kLobbyWindow));
  }
  // Change Lobby opens over the lobby; its Cancel gives the whole lobby back,
  // with nothing of the closed window left on it.
  Click(75, 557);
  ASSERT_TRUE(Reaches("lobbyd_change_lobby", kChangeLobbyWindow));
  Click(262, 320);   // Cancel
  ASSERT_TRUE(Reaches("lobbyd_lobby", kLobbyWindow));
  Click(730, 558);   // Quit
  ASSERT_TRUE(Reaches("connect", kConnectWindow));
  Click(280, 360);   // Cancel
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        const std::optional<RgbImage> screen = Screen();
        return screen && screen->rgb == menu->rgb;
      },
      seconds(120)))
      << "the main menu did not come back";
  Xdo({"key", "q"});
  const auto [status, err] = Ended();
  EXPECT_EQ(status, 0) << err;
}

}  // namespace
