// One player of the walks that drive several fenhold processes: a game
// folder of its own with the content set and the shared network settings, a
// private display, and fenhold on it writing its tick lines; the seat clicks,
// types and compares its screen with golden pictures as a player sees it.
#pragma once

#include <csignal>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "game/shell/tests/xvfb_net_fixture.h"
#include "testsupport/loopback.h"
#include "testsupport/png_writer.h"

namespace xvfbnet {

// Everything of the screen but `keep`, as parts a comparison leaves out.
inline std::vector<Hidden> Outside(const Hidden& keep) {
  return {{0, 0, 800, keep.top}, {0, keep.bottom, 800, 600}, {0, keep.top, keep.left, keep.bottom},
          {keep.right, keep.top, 800, keep.bottom}};
}

// More windows behind the Connect window (their layouts).
constexpr std::pair<int, int> kNameWindow{360, 240}, kLanWindow{480, 360}, kDirectWindow{440, 330},
    kRankWindow{520, 470};

// The screen's white pixels, all else black: the message lines as they show
// over whatever ground the view holds.
inline RgbImage WhiteOnly(RgbImage screen) {
  for (size_t i = 0; i + 2 < screen.rgb.size(); i += 3)
    if (std::min({screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2]}) < 0xE0) screen.rgb[i] = screen.rgb[i + 1] = screen.rgb[i + 2] = 0;
  return screen;
}

// The pixels of `box` of a screen.
inline std::vector<uint8_t> Only(const RgbImage& screen, const Hidden& box) {
  std::vector<uint8_t> out;
  for (int y = box.top; y < box.bottom && y < screen.height; ++y)
    for (int x = box.left; x < box.right && x < screen.width; ++x)
      for (int c = 0; c < 3; ++c) out.push_back(screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3 + c]);
  return out;
}

// In the game: the view above the panel, the panel's portraits of a
// selection, the minimap, the in-game menu's pages and the outcome's box;
// the result screen's elapsed game time and the players' figures and bars
// (its names, outcome and replay offer are what a walk compares).
constexpr Hidden kView{0, 20, 800, 420}, kPortraits{12, 510, 140, 595}, kMinimap{329, 474, 444, 588},
    kGamePage{252, 62, 550, 360}, kOutcomeBox{204, 132, 598, 268}, kElapsedTime{440, 0, 800, 34},
    kResultFigures{148, 60, 800, 160};

// The middle of the local player's units on the minimap (its dots are bright
// green), or none.
inline std::optional<std::pair<int, int>> OwnUnitsOnMinimap(const RgbImage& s) {
  long sx = 0, sy = 0, n = 0;
  for (int y = kMinimap.top; y < kMinimap.bottom; ++y)
    for (int x = kMinimap.left; x < kMinimap.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 3;
      if (s.rgb[i] < 16 && s.rgb[i + 1] > 200 && s.rgb[i + 2] < 32) sx += x, sy += y, ++n;
    }
  if (n == 0) return std::nullopt;
  return std::pair{static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

// The white outline of the view on the minimap: the box around its pixels,
// or none.
inline std::optional<Hidden> ViewOnMinimap(const RgbImage& s) {
  Hidden box{kMinimap.right, kMinimap.bottom, kMinimap.left, kMinimap.top};
  for (int y = kMinimap.top; y < kMinimap.bottom; ++y)
    for (int x = kMinimap.left; x < kMinimap.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 3;
      if (std::min({s.rgb[i], s.rgb[i + 1], s.rgb[i + 2]}) < 0xF0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  if (box.left >= box.right) return std::nullopt;
  return box;
}

// One player: a folder with the content set and network settings shared by
// both seats, a display, and fenhold on it writing its tick lines.
class Seat {
 public:
  Seat(const testsupport::XTools& x, std::string name, std::string account)
      : x_(x), name_(std::move(name)), account_(std::move(account)) {}

  // `arguments`: fenhold's command line (none: it starts at its menus);
  // `addMaps` writes maps of the walk's own into the folder's Maps.
  ::testing::AssertionResult Start(const std::string& settings, const std::vector<std::string>& arguments = {},
                                   const std::function<void(const fs::path& folder)>& addMaps = {}) {
    PrepareGameFolder(dir_.path(), settings, [this](SetupData& s) {
      std::snprintf(s.lanName, sizeof s.lanName, "%s", name_.c_str());
      std::snprintf(s.directName, sizeof s.directName, "%s", name_.c_str());
      std::snprintf(s.loginName, sizeof s.loginName, "%s", Account().c_str());
      s.gameSpeed = 0;   // the room starts at the fastest speed: the surrender comes soonest
    });
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << name_ << ": no game folder";
    // A folder of its own for the maps: a joiner makes its download folder
    // there, which must not land in the content set. The maps are copies: a
    // map named on the command line may not lead out of the game folder.
    const fs::path maps = dir_ / "Maps", shared = fs::read_symlink(maps);
    fs::remove(maps);
    fs::create_directory(maps);
    for (const auto& map : fs::directory_iterator(shared))
      if (map.is_regular_file()) fs::copy_file(map.path(), maps / map.path().filename());
    if (addMaps) addMaps(dir_.path());
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << name_ << ": no maps of the walk";
    display_ = std::make_unique<testsupport::PrivateDisplay>(x_.xvfb, "800x600x24", dir_.path());
    if (display_->Name().empty()) return ::testing::AssertionFailure() << name_ << ": Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = display_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["FEN_TICK_LOG"] = (dir_ / "ticks.txt").string();
    Rest();
    game_.emplace(testsupport::BuildPath(FEN_PROGRAM), arguments, dir_.path(), environment);
    return ::testing::AssertionSuccess();
  }

  void Xdo(const std::vector<std::string>& args) { display_->Xdo(x_.xdotool, args, dir_.path()); }
  void Rest() { Xdo({"mousemove", std::to_string(rest_.first), std::to_string(rest_.second)}); }
  // In a game the pointer rests on the panel: in the screen's corner it
  // would scroll the view.
  void InGame(bool playing) {
    rest_ = playing ? std::pair{600, 460} : std::pair{testsupport::kPointerRestX, testsupport::kPointerRestY};
    Rest();
  }
  void Click(int x, int y) {
    for (const auto& command : ClickCommands(x, y)) Xdo(command);
  }
  // Opens the list whose arrow is at `arrow` and, once it shows (the screen
  // around `item` changed), clicks its line at `item`.
  void Choose(std::pair<int, int> arrow, std::pair<int, int> item) {
    const Hidden around{item.first - 40, item.second - 6, item.first + 40, item.second + 6};
    const std::optional<RgbImage> before = Screen();
    ASSERT_TRUE(before);
    Click(arrow.first, arrow.second);
    ASSERT_TRUE(Changes(*before, around)) << name_ << "'s list did not open; the screen is " << Saved("list");
    Click(item.first, item.second);
  }
  // The pixels of `box` (in rows) that change by themselves: those that
  // differ from `from` on some screen taken over `span`.
  std::vector<bool> Restless(const RgbImage& from, const Hidden& box, seconds span) {
    const std::vector<uint8_t> first = Only(from, box);
    std::vector<bool> out(first.size() / 3, false);
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      if (const std::optional<RgbImage> now = Screen()) {
        const std::vector<uint8_t> b = Only(*now, box);
        for (size_t p = 0; p < out.size(); ++p)
          out[p] = out[p] || b[3 * p] != first[3 * p] || b[3 * p + 1] != first[3 * p + 1] || b[3 * p + 2] != first[3 * p + 2];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return out;
  }
  // Waits until `box` of the screen differs from `before`'s; the screen then.
  std::optional<RgbImage> Changes(const RgbImage& before, const Hidden& box) {
    std::optional<RgbImage> now;
    if (!testsupport::WaitFor([&] { return (now = Screen()) && Only(*now, box) != Only(before, box); }, seconds(60)))
      return std::nullopt;
    return now;
  }
  // A click on the minimap where the seat's units show takes the view to
  // them (the minimap's outline of the view takes them in).
  void ViewToOwnUnits() {
    std::optional<RgbImage> before;
    std::optional<std::pair<int, int>> units;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          before = Screen();
          return before && (units = OwnUnitsOnMinimap(*before));
        },
        seconds(60)))
        << name_ << "'s minimap shows no own units; the screen is " << Saved("start");
    Click(units->first, units->second);
    Rest();
    std::optional<Hidden> view;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const std::optional<RgbImage> moved = Screen();
          view = moved ? ViewOnMinimap(*moved) : std::nullopt;
          return view && view->left <= units->first && units->first < view->right && view->top <= units->second &&
                 units->second < view->bottom;
        },
        seconds(60)))
        << name_ << "'s view did not move to its units at " << units->first << "," << units->second
        << " of the minimap; the screen is " << Saved("start");
  }
  // A box dragged over the whole view above the panel: it selects the
  // seat's units there.
  void BoxOverTheView() {
    Xdo({"mousemove", "10", "30", "mousedown", "1", "mousemove", "400", "240", "mousemove", "790", "425", "mouseup",
         "1"});
  }
  // Moves the pointer from its rest to (x, y) in the game's view and waits
  // until the game has drawn its cursor there (what is below and right of
  // the point changed): an order takes its target from what the pointer was
  // over when the game last drew.
  void PointAt(int x, int y) {
    const Hidden under{x, y, x + 16, y + 20};
    const std::optional<RgbImage> before = Grab();
    ASSERT_TRUE(before) << name_ << ": no screen grab";
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const std::optional<RgbImage> grab = display_->Grab();
          return grab && Only(testsupport::As16BitPicture(*grab, false), under) != Only(*before, under);
        },
        seconds(60)))
        << name_ << "'s game did not draw its cursor at " << x << "," << y << "; the screen is " << Saved("pointer");
  }
  void Key(const std::string& key) { Xdo({"key", key}); }
  void Type(const std::string& text) { Xdo({"type", "--delay", "40", text}); }

  // The screen as grabbed with the pointer at rest, and the same with the
  // pointer's corner left out, as the walk compares screens.
  std::optional<RgbImage> Grab() {
    Rest();
    std::optional<RgbImage> grab = display_->Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  }
  std::optional<RgbImage> Screen() {
    std::optional<RgbImage> grab = Grab();
    if (grab) grab = testsupport::WithoutPointerCorner(std::move(*grab));
    return grab;
  }

  // The screen written beside the test as `what`; where it went.
  std::string Saved(const std::string& what) {
    const std::optional<RgbImage> screen = Screen();
    const fs::path file = testsupport::ArtifactDir() / (name_ + "_" + what + ".png");
    fs::create_directories(file.parent_path());
    if (!screen || !testsupport::WritePng(file, *screen)) return "not grabbed";
    return file.string();
  }

  // Waits until the `window` at the screen's top-left corner (the whole
  // screen without one) is the golden picture xvfb_`name`, doing `again`
  // every few seconds meanwhile (a key pressed before the window that takes
  // it was there). Without the picture, FEN_UPDATE_GOLDEN=1 writes the screen
  // once it holds still and the walk goes on, but the test fails: a new
  // picture is looked at before it is committed. A failure names the seat.
  template <class Again>
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window, Again again,
                                     seconds limit = seconds(240), const std::vector<Hidden>& hidden = {},
                                     bool whiteOnly = false) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("xvfb_" + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadGoldenScreen(file);
    const bool update = !page && testsupport::GoldenUpdateRequested();
    std::optional<RgbImage> screen, before, whole;
    auto last = std::chrono::steady_clock::now(), still = last;
    testsupport::WaitFor(
        [&] {
          before = std::move(screen);
          whole = Grab();
          if (whole) screen = Without(window ? Crop(*whole, *window) : *whole, hidden);
          if (screen && whiteOnly) screen = WhiteOnly(std::move(*screen));
          // A new picture is a screen that changed from the last one taken
          // and then held still for some seconds.
          if (update && whole && accepted_ && whole->rgb == accepted_->rgb) before.reset();
          if (!before || !screen || before->rgb != screen->rgb) still = std::chrono::steady_clock::now();
          if (std::chrono::steady_clock::now() - last > seconds(3)) {
            again();
            last = std::chrono::steady_clock::now();
          }
          if (update && std::chrono::steady_clock::now() - still > seconds(4)) return true;
          return (page && screen && testsupport::WithoutPointerCorner(*screen).rgb == page->rgb) || !game_->Running();
        },
        page ? limit : seconds(60));
    if (!game_->Running())
      return ::testing::AssertionFailure() << name_ << "'s fenhold ended before " << name << ": " << game_->Stop().err;
    if (!screen) return ::testing::AssertionFailure() << name_ << ": no screen grab while waiting for " << name;
    ::testing::AssertionResult matched = testsupport::MatchesGoldenScreen("xvfb_" + name, *screen, file);
    accepted_ = whole;
    if (!matched) {
      matched << " (" << name_ << "'s screen";
      // The whole screen too: what covers a compared part shows there.
      if (whole && !hidden.empty() && testsupport::WritePng(testsupport::ArtifactDir() / ("xvfb_" + name + "-whole.png"), *whole))
        matched << ", whole in xvfb_" << name << "-whole.png";
      matched << ")";
    }
    if (update) {
      ADD_FAILURE() << matched.message() << ": a new picture, to be looked at before it is committed";
      return ::testing::AssertionSuccess();
    }
    return matched;
  }
  ::testing::AssertionResult Reaches(const std::string& name, std::optional<std::pair<int, int>> window = {}) {
    return Reaches(name, window, [] {});
  }

  // The last tick written so far (0 before the first).
  uint32_t LastTick() const {
    const std::map<uint32_t, std::string> ticks = Ticks();
    return ticks.empty() ? 0 : ticks.rbegin()->first;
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
  // Ends fenhold at once, as a machine that fails would (kill -9).
  void Kill() {
    if (game_) game_->Stop(SIGKILL);
  }
  // The seat's game folder.
  const fs::path& Folder() const { return dir_.path(); }
  bool Running() { return game_ && game_->Running(); }

 private:
  const testsupport::XTools& x_;
  std::string name_, account_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> display_;
  std::optional<testsupport::BackgroundProgram> game_;
  std::optional<RgbImage> accepted_;   // the whole screen of the last picture reached
  std::pair<int, int> rest_{testsupport::kPointerRestX, testsupport::kPointerRestY};
};

// The walks' fixture: skips without the X tools, takes a free port for the
// room and one for the local-network discovery (the seats share this
// machine, so the list asks the host's discovery port directly: no
// broadcast on the loopback), and shows what each seat's fenhold said when
// the walk failed.
class SeatsWalk : public ::testing::Test {
 protected:
  explicit SeatsWalk(std::vector<Seat*> seats) : seats_(std::move(seats)) {}
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    roomPort_ = testsupport::TcpListener().port();
    discoveryPort_ = testsupport::UdpEndpoint().port();
  }
  void TearDown() override {
    if (HasFailure())
      for (Seat* seat : seats_) std::cerr << seat->Name() << "'s fenhold said:\n" << seat->StopAndTell() << "\n";
  }

  // In a room of two: Alice takes the elves and Bob, on the row below, the
  // tyranos from their tribe lists (not random: the pages and the result
  // screen are the tribe's own).
  void ChooseTribes() {
    ASSERT_NO_FATAL_FAILURE(host_.Choose({345, 146}, {302, 186}));    // Alice's tribe list, its 엘프
    ASSERT_NO_FATAL_FAILURE(guest_.Choose({345, 173}, {302, 232}));   // Bob's tribe list, its 티라노
  }

  testsupport::XTools x_;
  uint16_t roomPort_ = 0, discoveryPort_ = 0;
  Seat host_{x_, "Alice", "alice"}, guest_{x_, "Bob", "bobby"};

 private:
  std::vector<Seat*> seats_;
};

}  // namespace xvfbnet
