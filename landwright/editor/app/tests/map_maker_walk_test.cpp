// A map maker's first map, walked on private displays with real input:
// landwright's File New (first once with each default terrain, whose name
// the map view must show), terrain painted, the start locations and a unit of
// each of two players placed, the second player made a computer and a
// trigger added in the scenario sheet, Save As into the game's Maps folder;
// the game's loader finds all of it, and the wizard's sentences for that
// trigger say what it does. Then fenhold hosts a local game on that
// map as the map's own settings (game type 5) and plays it with the placed
// units of both players on the screen. Skips, saying why, without Xvfb,
// xwininfo or xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/session/map_container.h"
#include "game/shell/setup/setup_data.h"
#include "landwright/scenario/tests/sheet_walk.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
#include "testsupport/png_reader.h"
#include "testsupport/png_writer.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/screen_grab.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testsupport::RgbImage;

// Where the editor's map view shows map pixel (0, 0) on its 1024 x 768
// screen, and the presses of the walk in screen pixels: a sand stroke, each
// player's unit and start location (the main building's footprint beside
// the units, not under them).
constexpr int kViewX = 1, kViewY = 50;
constexpr int kPaintX = 200, kPaintY = 450;
constexpr int kUnitX[2] = {330, 450}, kUnitY = 300;
constexpr int kStartX[2] = {300, 500}, kStartY = 150;

// The game's 800 x 600 screen: where the Create Game window's first map
// line, its Create button and the room's Start button lie, and where the
// pointer rests during a game (on the panel: at the screen's edge it would
// scroll the view). The game's view shows map pixel (0, 0) at its top-left
// corner and ends above the panel.
constexpr int kMapListX = 40, kMapListFirstY = 170, kCreateX = 608, kCreateY = 536, kStartButtonX = 650,
              kStartButtonY = 560;
// Its game type box.
constexpr int kGameRestX = 600, kGameRestY = 460, kGameViewBottom = 440;
// The minimap's top-left corner for a 64 x 64 map, a pixel a cell.
constexpr int kMinimapLeft = 355, kMinimapTop = 496;

struct Box {
  int left, top, right, bottom;
};

// A box of the editor's map view that no tool window covers.
constexpr Box kViewPatch = {150, 380, 350, 520};

struct Mean {
  int r, g, b;
};
Mean MeanColour(const RgbImage& s, const Box& b) {
  int64_t sum[3] = {0, 0, 0}, n = 0;
  for (int y = std::max(b.top, 0); y < std::min(b.bottom, s.height); ++y)
    for (int x = std::max(b.left, 0); x < std::min(b.right, s.width); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += s.rgb[(static_cast<size_t>(y) * s.width + x) * 3 + c];
  if (n == 0) return {0, 0, 0};
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

// The New map dialog's default terrains in its list's order, and what each
// name promises to the eye in the map view: soil brown, sand light and
// yellow, grass green, dirty soil a dark brown, dry grass dull, tall grass a
// dark green, water blue.
struct TerrainLook {
  const char* name;
  bool (*looks)(const Mean&);
};
constexpr TerrainLook kTerrainLooks[7] = {
    {"soil", [](const Mean& m) { return m.r > m.g && m.g > m.b && m.r < 180; }},
    {"sand", [](const Mean& m) { return m.r > m.g && m.g > m.b && m.r >= 180; }},
    {"grass", [](const Mean& m) { return m.g > m.r + 40 && m.g > m.b + 40 && m.g >= 110; }},
    {"dirty soil", [](const Mean& m) { return m.r > m.g && m.g > m.b && m.r < 130; }},
    {"dry grass", [](const Mean& m) { return std::abs(m.r - m.g) < 30 && std::abs(m.g - m.b) < 30; }},
    {"tall grass", [](const Mean& m) { return m.g > m.r + 30 && m.g > m.b + 30 && m.g < 110; }},
    {"water", [](const Mean& m) { return m.b > m.r + 30 && m.b > m.g; }},
};

// The keys that choose default terrain `terrain` in the open New map dialog:
// from the title edit back over the height list to the terrain list.
std::vector<std::string> DefaultTerrainKeys(int terrain) {
  std::vector<std::string> keys = {"alt+t", "shift+Tab", "shift+Tab", "Home"};
  for (int i = 0; i < terrain; ++i) keys.emplace_back("Down");
  keys.emplace_back("alt+t");
  return keys;
}

// A sentence the wizard shows that only numbers its code ("Condition 0",
// "Action 1: [Text]") tells the map maker nothing.
bool Placeholder(const std::string& sentence) {
  return sentence.empty() || sentence.starts_with("Condition ") || sentence.starts_with("Action ");
}

// The team colours the two players' units show on grass: Player 1's red
// (red well above green and blue), Player 2's blue (blue well above both).
enum class Team { kRed, kBlue };
int TeamPixels(const RgbImage& s, const Box& b, Team team) {
  int n = 0;
  for (int y = std::max(b.top, 0); y < std::min(b.bottom, s.height); ++y)
    for (int x = std::max(b.left, 0); x < std::min(b.right, s.width); ++x) {
      const uint8_t* p = &s.rgb[(static_cast<size_t>(y) * s.width + x) * 3];
      n += team == Team::kRed ? p[0] > std::max(p[1], p[2]) + 60 : p[2] > std::max(p[0], p[1]) + 60;
    }
  return n;
}

std::string Saved(const RgbImage& screen, const char* name) {
  fs::create_directories(testsupport::ArtifactDir());
  testsupport::WritePng(testsupport::ArtifactDir() / name, screen);
  return (testsupport::ArtifactDir() / name).string();
}

class MapMakerWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
    // A Maps folder of the game's own, holding only the new map.
    fs::remove(dir_ / "Maps");
    fs::create_directory(dir_ / "Maps");
  }

  void Click(const testsupport::DisplayedProgram& shown, int x, int y) {
    shown.Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    std::this_thread::sleep_for(milliseconds(300));
  }

  testsupport::TempGameDir dir_;
};

TEST_F(MapMakerWalk, ANewMapMadeInTheEditorIsPlayedWithItsUnits) {
  {
    testsupport::DisplayedProgram shown(dir_.path(), "1024x768x24");
    if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
    shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {});
    ASSERT_TRUE(shown.Viewable("Untitled - Landwright")) << shown.Stop().err;
    ASSERT_TRUE(shown.SplashGone()) << shown.Stop().err;
    // File New with each default terrain: the map view shows what its name
    // says.
    for (int terrain = 0; terrain < 7; ++terrain) {
      SCOPED_TRACE(kTerrainLooks[terrain].name);
      ASSERT_TRUE(shown.Keys("Untitled - Landwright", {"ctrl+n"}));
      ASSERT_TRUE(shown.Viewable("New map")) << shown.Stop().err;
      std::vector<std::string> keys = DefaultTerrainKeys(terrain);
      keys.emplace_back("Return");
      ASSERT_TRUE(shown.Keys("New map", keys));
      ASSERT_TRUE(shown.Gone("New map")) << shown.Stop().err;
      std::optional<RgbImage> view;
      const bool looks = testsupport::WaitFor(
          [&] {
            view = shown.Grab();
            return view && kTerrainLooks[terrain].looks(MeanColour(*view, kViewPatch));
          },
          seconds(20));
      ASSERT_TRUE(view);
      const Mean m = MeanColour(*view, kViewPatch);
      EXPECT_TRUE(looks) << "a new map of " << kTerrainLooks[terrain].name << " shows the colour " << m.r << ", "
                         << m.g << ", " << m.b << "; the screen is "
                         << Saved(*view, (std::string("walk_terrain_") + std::to_string(terrain) + ".png").c_str());
    }
    // File New: 64 x 64, forest, soil, titled.
    ASSERT_TRUE(shown.Keys("Untitled - Landwright", {"ctrl+n"}));
    ASSERT_TRUE(shown.Viewable("New map")) << shown.Stop().err;
    std::vector<std::string> keys = DefaultTerrainKeys(0);
    for (const char* k : {"alt+f", "alt+6", "alt+t"}) keys.emplace_back(k);
    for (const std::string& k : sheet_walk::Typed("walk")) keys.push_back(k);
    keys.emplace_back("Return");
    ASSERT_TRUE(shown.Keys("New map", keys));
    ASSERT_TRUE(shown.Gone("New map")) << shown.Stop().err;

    // Grass, the third terrain piece of the brush bar, painted by a press.
    const auto [bx, by] = shown.WindowCorner("Brush");
    ASSERT_GE(bx, 0);
    Click(shown, bx + 120, by + 160);
    Click(shown, kPaintX, kPaintY);
    ASSERT_TRUE(shown.Viewable("Untitled* - Landwright")) << shown.Stop().err;
    // Player 1 (two work types down from Terrain): its first unit; then its
    // start location (the third entry of the list two controls on).
    ASSERT_TRUE(shown.Keys("Brush", {"Down", "Down"}));
    std::this_thread::sleep_for(milliseconds(300));
    Click(shown, kUnitX[0], kUnitY);
    ASSERT_TRUE(shown.Keys("Brush", {"Tab", "Tab", "Down", "Down"}));
    std::this_thread::sleep_for(milliseconds(300));
    Click(shown, kStartX[0], kStartY);
    // Player 2 (back to the work types, one down): the same.
    ASSERT_TRUE(shown.Keys("Brush", {"shift+Tab", "shift+Tab", "Down"}));
    std::this_thread::sleep_for(milliseconds(300));
    Click(shown, kUnitX[1], kUnitY);
    ASSERT_TRUE(shown.Keys("Brush", {"Tab", "Tab", "Down", "Down"}));
    std::this_thread::sleep_for(milliseconds(300));
    Click(shown, kStartX[1], kStartY);

    // The scenario sheet: Player 2's controller a computer (its row's third
    // control after its radio button; the first player's radio checked
    // again), then a trigger from the wizard on the last page; OK.
    ASSERT_TRUE(shown.Keys("Untitled* - Landwright", {"alt+Return"}));
    ASSERT_TRUE(shown.Viewable("Scenario properties")) << shown.Stop().err;
    ASSERT_TRUE(shown.KeysEachSeen("Scenario properties", {"ctrl+Tab"}));
    ASSERT_TRUE(shown.Keys("Scenario properties", {"alt+2", "Tab", "Tab", "Tab", "Down", "alt+1"}));
    ASSERT_TRUE(sheet_walk::AddTriggerByWizard(shown, 1)) << shown.Stop().err;
    ASSERT_TRUE(shown.Keys("Scenario properties", {"Return"}));
    ASSERT_TRUE(shown.Gone("Scenario properties")) << shown.Stop().err;

    // Save asks for a name: the map goes into the Maps folder.
    ASSERT_TRUE(shown.Keys("Untitled* - Landwright", {"ctrl+s"}));
    ASSERT_TRUE(shown.Viewable("Save As")) << shown.Stop().err;
    keys = sheet_walk::Typed("Maps");
    for (const char* k : {"slash", "w", "a", "l", "k", "Return"}) keys.emplace_back(k);
    ASSERT_TRUE(shown.Keys("Save As", keys));
    ASSERT_TRUE(shown.Viewable("walk.qvk - Landwright")) << shown.Stop().err;
    const testsupport::ProgramRun run = shown.Stop();
    EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;
  }

  // The game's loader: both units, both start locations, the computer, the
  // trigger.
  int32_t unitX[2] = {-1, -1}, unitY[2] = {-1, -1};
  {
    ScopedGameFolder folder(dir_.path());
    ASSERT_TRUE(fs::exists(dir_ / "Maps" / "walk.qvk"));
    ASSERT_TRUE(LoadItemTable());
    ASSERT_TRUE(LoadSavedGame("Maps/walk.qvk", 0)) << MapContainerError();
    EXPECT_EQ(plat::FieldText(gMapProperties.title), "walk");
    int units = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++units) {
      const UnitRecord& r = UnitAt(u);
      ASSERT_LT(r.owner, 2u);
      unitX[r.owner] = r.x;
      unitY[r.owner] = r.y;
    }
    EXPECT_EQ(units, 2);
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(unitX[p], kUnitX[p] - kViewX) << "player " << p + 1;
      EXPECT_EQ(unitY[p], kUnitY - kViewY) << "player " << p + 1;
      EXPECT_EQ(gPlayerSlots.startLocations[p].x, (kStartX[p] - kViewX) / 32 * 32) << "player " << p + 1;
      EXPECT_EQ(gPlayerSlots.startLocations[p].y, (kStartY - kViewY) / 32 * 32) << "player " << p + 1;
    }
    EXPECT_EQ(gPlayerSlots.types[0], 0);
    EXPECT_EQ(gPlayerSlots.types[1], 1);
    TriggerBlockReset();
    ASSERT_TRUE(TriggerBlockLoad((dir_ / "Maps" / "walk.qvk").string(), TRIGGER_MEMBER_INDEX));
    int triggers = 0;
    for (const TriggerRecord& r : gTriggerBlock.triggers) {
      if (r.inUse == 0) continue;
      ++triggers;
      // The sentences the wizard showed for this trigger's codes.
      const std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(content::kTextArchive, content::kEditorTextsMember, 1);
      ASSERT_NE(text, nullptr);
      TextList texts;
      ASSERT_TRUE(texts.LoadText(reinterpret_cast<const char*>(text.get())));
      const std::string condition = texts.GetItem(1200 + static_cast<uint32_t>(r.condition.code));
      const std::string action = texts.GetItem(1300 + static_cast<uint32_t>(r.action.code));
      EXPECT_FALSE(Placeholder(condition)) << "condition " << r.condition.code << ": " << condition;
      EXPECT_FALSE(Placeholder(action)) << "action " << r.action.code << ": " << action;
    }
    EXPECT_EQ(triggers, 1);
    TriggerBlockReset();
    // Not the first start: no opening movies.
    SetupDataReset();
    gSetupData.runCount = 3;
    ASSERT_TRUE(SetupDataWrite());
    SetupDataReset();
  }

  // fenhold: the menus, a local game on the map with its own settings (the
  // fifth game type), the room's Start.
  const testsupport::XTools x = testsupport::FindXTools();
  ASSERT_TRUE(x.Found());
  testsupport::PrivateDisplay server(x.xvfb, "800x600x24", dir_.path());
  ASSERT_FALSE(server.Name().empty()) << "Xvfb could not start a display";
  testsupport::ProgramEnvironment environment = server.QtEnvironment(dir_.path());
  environment["SDL_AUDIODRIVER"] = "dummy";
  testsupport::BackgroundProgram game(testsupport::BuildPath(FEN_PROGRAM), {}, dir_.path(), environment);
  const auto xdo = [&](const std::vector<std::string>& args) { server.Xdo(x.xdotool, args, dir_.path()); };
  const auto click = [&](int cx, int cy) { xdo({"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"}); };
  const auto screen = [&](int restX, int restY) -> std::optional<RgbImage> {
    xdo({"mousemove", std::to_string(restX), std::to_string(restY)});
    std::optional<RgbImage> grab = server.Grab();
    if (!grab) return std::nullopt;
    return testsupport::As16BitPicture(*grab, false);
  };
  // Waits until the screen is the shell's golden picture `name`, the parts
  // `blank` left out.
  const auto reaches = [&](const char* name, const std::vector<testsupport::ScreenBox>& blank = {}) {
    const fs::path file = testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / (std::string("xvfb_") + name + "_565.png");
    const std::optional<RgbImage> page = testsupport::ReadPng(file);
    return page && testsupport::WaitFor(
                       [&] {
                         std::optional<RgbImage> s = screen(testsupport::kPointerRestX, testsupport::kPointerRestY);
                         return !game.Running() ||
                                (s && testsupport::WithoutPointerCorner(testsupport::Without(std::move(*s), blank)).rgb ==
                                          page->rgb);
                       },
                       seconds(240)) &&
           game.Running();
  };
  // Waits until the screen differs from `before`, then a little for the
  // window that came to take input.
  const auto leaves = [&](const RgbImage& before) {
    std::optional<RgbImage> s;
    const bool left = testsupport::WaitFor(
        [&] {
          s = screen(testsupport::kPointerRestX, testsupport::kPointerRestY);
          return !game.Running() || (s && s->rgb != before.rgb && !testsupport::OneColour(*s));
        },
        seconds(240));
    std::this_thread::sleep_for(seconds(1));
    return left && game.Running();
  };
  ASSERT_TRUE(reaches("main_menu", {testsupport::kMainMenuCentreEdge})) << game.Stop().err;
  xdo({"key", "s"});
  ASSERT_TRUE(reaches("single_player")) << game.Stop().err;
  std::optional<RgbImage> before = screen(testsupport::kPointerRestX, testsupport::kPointerRestY);
  ASSERT_TRUE(before);
  xdo({"key", "g"});
  ASSERT_TRUE(leaves(*before)) << "no Create Game window: " << game.Stop().err;
  // The only map, then the game type: Alt+T and four steps down from the
  // one offered first (free-for-all) to the map's own settings; Create.
  click(kMapListX, kMapListFirstY);
  std::this_thread::sleep_for(seconds(1));
  xdo({"key", "alt+t"});
  std::this_thread::sleep_for(seconds(1));
  for (int i = 0; i < 4; ++i) xdo({"key", "Down"});
  std::this_thread::sleep_for(seconds(1));
  before = screen(testsupport::kPointerRestX, testsupport::kPointerRestY);
  ASSERT_TRUE(before);
  click(kCreateX, kCreateY);
  ASSERT_TRUE(leaves(*before)) << "no room after Create: " << game.Stop().err;
  before = screen(testsupport::kPointerRestX, testsupport::kPointerRestY);
  ASSERT_TRUE(before);
  click(kStartButtonX, kStartButtonY);
  ASSERT_TRUE(leaves(*before)) << "no game after the room's Start: " << game.Stop().err;

  // A click on the minimap where the units stand brings them into view
  // (the game's view starts elsewhere).
  click(kMinimapLeft + (unitX[0] + unitX[1]) / 2 / 32, kMinimapTop + unitY[0] / 32);

  // The placed units where the map has them, in their players' colours, on
  // grass that has neither. They are
  // enemies and close in on each other: they are looked for between and
  // about their places.
  const Box units = {unitX[0] - 32, unitY[0] - 40, unitX[1] + 32, std::min(unitY[0] + 32, kGameViewBottom)};
  const Box grass = {unitX[0] - 32, unitY[0] - 150, unitX[1] + 32, unitY[0] - 90};
  std::optional<RgbImage> shown;
  const bool seen = testsupport::WaitFor(
      [&] {
        shown = screen(kGameRestX, kGameRestY);
        return shown && TeamPixels(*shown, units, Team::kRed) >= 8 && TeamPixels(*shown, units, Team::kBlue) >= 8;
      },
      seconds(60));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(seen) << "the placed units are not on the screen (" << TeamPixels(*shown, units, Team::kRed) << " red and "
                    << TeamPixels(*shown, units, Team::kBlue) << " blue pixels about them); the screen is "
                    << Saved(*shown, "walk_game.png");
  EXPECT_EQ(TeamPixels(*shown, grass, Team::kRed) + TeamPixels(*shown, grass, Team::kBlue), 0)
      << "the screen is " << Saved(*shown, "walk_game.png");
  EXPECT_TRUE(game.Running());
  game.Stop();
}

}  // namespace
