// fenhold on a private Xvfb display for the network windows' walks: a game
// folder with the content set, a setup file of a player who has seen the
// opening movies, a UI archive whose network settings point at the test's
// lobby server, and fenhold started on the display. The helpers drive it by
// XTest events (xdotool) and compare its screen with golden pictures. Skips,
// saying why, when Xvfb or xdotool is missing or the server cannot start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/setup/setup_data.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/png_reader.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/screen_grab.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace xvfbnet {

namespace fs = std::filesystem;
using std::chrono::seconds;
using testsupport::RgbImage;

constexpr uint32_t kSettingsMember = 339;

// The top-left `size` of a screen.
inline RgbImage Crop(const RgbImage& screen, std::pair<int, int> size) {
  RgbImage out;
  out.width = std::min(size.first, screen.width);
  out.height = std::min(size.second, screen.height);
  for (int y = 0; y < out.height; ++y) {
    const auto row = screen.rgb.begin() + static_cast<ptrdiff_t>(y) * screen.width * 3;
    out.rgb.insert(out.rgb.end(), row, row + out.width * 3);
  }
  return out;
}

// A rectangle of the screen a comparison leaves out.
using Hidden = testsupport::ScreenBox;
using testsupport::Without;

// The Connect, login, lobby and Change Lobby windows' sizes (their layouts).
constexpr std::pair<int, int> kConnectWindow{440, 420}, kLoginWindow{440, 400}, kLobbyWindow{800, 600},
    kChangeLobbyWindow{400, 360};

// The xdotool commands of one click, or of a double click, at (x, y).
inline std::vector<std::vector<std::string>> ClickCommands(int x, int y, bool twice = false) {
  std::vector<std::string> click{"click", "1"};
  if (twice) click = {"click", "--repeat", "2", "--delay", "80", "1"};
  return {{"mousemove", std::to_string(x), std::to_string(y)}, click};
}

// A game folder for a walk: the content set's archives and maps linked in,
// a setup file of a player who has seen the opening movies (login "player",
// then what `fill` adds), and a UI archive whose network settings are
// `settings` ("N = \"value\"\r\n" lines).
template <class Fill>
void PrepareGameFolder(const fs::path& folder, const std::string& settings, Fill fill) {
  const fs::path content = testsupport::BuildPath(FEN_CONTENT_DIR);
  for (const auto& entry : fs::directory_iterator(content))
    if ((entry.path().extension() == ".QVC" && entry.path().filename() != "VK7_19.QVC") ||
        entry.path().filename() == "Maps")
      fs::create_symlink(entry.path(), folder / entry.path().filename().string());
  ScopedGameFolder scoped(folder);
  SetupDataReset();
  gSetupData.runCount = 3;   // no opening movies
  std::snprintf(gSetupData.loginName, sizeof gSetupData.loginName, "player");
  fill(gSetupData);
  ASSERT_TRUE(SetupDataWrite());
  SetupDataReset();
  const std::string source = (content / "VK7_19.QVC").string();
  uint32_t member = 0;
  for (;; ++member) {
    if (member == kSettingsMember) {
      ASSERT_TRUE(ArchiveAddEntry("VK7_19.QVC", "ui339.txt", settings.data(), static_cast<uint32_t>(settings.size()),
                                  20, ARCHIVE_STORED));
      continue;
    }
    if (!ArchiveAddFromArchive("VK7_19.QVC", source, member, ARCHIVE_STORED)) break;
  }
  ASSERT_GT(member, kSettingsMember) << "the UI archive lost members";
}

class XvfbNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found())
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    const std::string settings = "41 = \"127.0.0.1\"\r\n40 = \"Scripted lobby\"\r\n42 = \"" +
                                 std::to_string(LobbyPort()) + "\"\r\n46 = \"0\"\r\n" + ExtraSettings();
    ASSERT_NO_FATAL_FAILURE(PrepareGameFolder(dir_.path(), settings, [this](SetupData& s) { FillSetup(s); }));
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
  virtual uint16_t LobbyPort() const = 0;
  // What a test adds to the setup file before fenhold reads it.
  virtual void FillSetup(SetupData&) {}
  // Lines a test adds to the network settings ("N = \"value\"\r\n" each).
  virtual std::string ExtraSettings() const { return {}; }

  void Xdo(const std::vector<std::string>& args) { server_->Xdo(x_.xdotool, args, dir_.path()); }
  void Click(int x, int y) {
    for (const auto& command : ClickCommands(x, y)) Xdo(command);
  }
  void DoubleClick(int x, int y) {
    for (const auto& command : ClickCommands(x, y, true)) Xdo(command);
  }

  std::optional<RgbImage> Screen() {
    std::optional<RgbImage> grab = Grab();
    if (grab) grab = testsupport::WithoutPointerCorner(std::move(*grab));
    return grab;
  }
  // The same with the corner as grabbed.
  std::optional<RgbImage> Grab() {
    Xdo({"mousemove", std::to_string(testsupport::kPointerRestX), std::to_string(testsupport::kPointerRestY)});
    std::optional<RgbImage> grab = server_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  }

  // Waits until the screen is the golden picture `name` (5-6-5); without the
  // picture (FEN_UPDATE_GOLDEN=1 makes it) the screen of some seconds later.
  // With `window` the comparison keeps only the window's own rectangle at
  // the top-left corner: what the game's screen shows around it is left out;
  // so are the `hidden` rectangles (what changes with the date).
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window = {},
                                     seconds limit = seconds(240), const std::vector<Hidden>& hidden = {}) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadGoldenScreen(file);
    std::optional<RgbImage> screen;
    testsupport::WaitFor(
        [&] {
          if (std::optional<RgbImage> grab = Grab())
            screen = Without(window ? Crop(*grab, *window) : std::move(*grab), hidden);
          return (page && screen && testsupport::WithoutPointerCorner(*screen).rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(45));
    if (!game_->Running()) return ::testing::AssertionFailure() << "fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << "no screen grab while waiting for " << name;
    return testsupport::MatchesGoldenScreen("xvfb_" + name, *screen, file);
  }

  // The main menu after boot, kept in `menu` as it showed: the screen once
  // it is the menu's golden picture. Two grabs alike are no sign of it: on a
  // busy machine the loading picture before it holds still that long. A
  // failure says whether fenhold ended first or what the screen showed.
  ::testing::AssertionResult MainMenu(std::optional<RgbImage>& menu) {
    if (::testing::AssertionResult shown = Reaches("main_menu", {}, seconds(240), {testsupport::kMainMenuCentreEdge});
        !shown)
      return shown;
    menu = testsupport::ReadGoldenScreen(testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / "xvfb_main_menu_565.png");
    return ::testing::AssertionSuccess();
  }

  // Waits until the screen is `menu` again; whether it came (the screen
  // seen last is written to `name`.png when it did not).
  ::testing::AssertionResult Back(const RgbImage& menu, const std::string& name, seconds limit = seconds(120)) {
    std::optional<RgbImage> screen;
    if (testsupport::WaitFor(
            [&] {
              screen = Screen();
              return screen && Without(*screen, {testsupport::kMainMenuCentreEdge}).rgb == menu.rgb;
            },
            limit))
      return ::testing::AssertionSuccess();
    const fs::path file = testsupport::ArtifactDir() / (name + ".png");
    fs::create_directories(file.parent_path());
    return ::testing::AssertionFailure() << "the main menu did not come back; the screen is in "
                                         << (screen && testsupport::WritePng(file, *screen) ? file.string() : "no file");
  }

  // From the Connect window: its Cancel goes back to the main menu as it
  // was (`name`.png shows the screen when it does not), and q ends fenhold
  // with status 0.
  void CancelConnectAndQuit(const RgbImage& menu, const std::string& name) {
    Click(280, 360);   // Cancel
    ASSERT_TRUE(Back(menu, name));
    Xdo({"key", "q"});
    const auto [status, err] = Ended();
    EXPECT_EQ(status, 0) << err;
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
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<testsupport::BackgroundProgram> game_;
};

}  // namespace xvfbnet
