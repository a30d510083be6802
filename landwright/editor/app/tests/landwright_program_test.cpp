// landwright as a user starts it: the command line without a display, and the
// editor on a private X display with the sample content, driven by real input.
// The display part skips, saying why, when Xvfb, xwininfo or xdotool is not
// installed (scripts/install-deps.sh installs them) or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/session/map_container.h"
#include "platform/records/packed.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/displayed_program.h"
#include "testsupport/golden.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/units/unit_pool.h"

namespace {

using testsupport::ProgramRun;

using testsupport::kNoDisplay;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LandwrightProgram, HelpAWrongCommandLineAndNoDisplayAreAnsweredOnTheTerminal) {
  testsupport::TempGameDir dir;
  const auto run = [&](std::vector<std::string> arguments) {
    return testsupport::RunProgram(testsupport::BuildPath(FEN_LANDWRIGHT), arguments, dir.path(), kNoDisplay);
  };
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(help.out.starts_with("usage: landwright [map.qvk]\n")) << help.out;
  const ProgramRun two = run({"a.qvk", "b.qvk"});
  EXPECT_EQ(two.status, 2);
  EXPECT_TRUE(Has(two.err, "landwright: takes one map file at most: b.qvk")) << two.err;
  // An unknown option is a wrong command line, not a map that cannot be read,
  // in the editor and in its command-line form.
  const ProgramRun option = run({"--bogus"});
  EXPECT_EQ(option.status, 2);
  EXPECT_TRUE(Has(option.err, "landwright: unknown option --bogus")) << option.err;
  const ProgramRun edit = testsupport::RunProgram(testsupport::BuildPath(FEN_LANDWRIGHT_EDIT), {"--bogus", "a.qvk", "b.qvk"},
                                                  dir.path(), kNoDisplay);
  EXPECT_EQ(edit.status, 2);
  EXPECT_TRUE(Has(edit.err, "fen_landwright_edit: unknown option --bogus")) << edit.err;
  EXPECT_TRUE(Has(edit.err, "usage: ")) << edit.err;
  const ProgramRun bare = run({"Maps/Ford.qvk"});
  EXPECT_EQ(bare.status, 1);
  EXPECT_TRUE(Has(bare.err, "landwright: needs a display")) << bare.err;
  EXPECT_EQ(bare.out, "");
}

TEST(LandwrightProgram, OpensANamedMapAndAClickInItMarksItModified) {
  testsupport::TempGameDir dir;
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir.path());
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {"Maps/Ford.qvk"});
  ASSERT_TRUE(shown.Viewable("Ford.qvk - Landwright")) << shown.Stop().err;
  // The splash over the frame takes the first click made while it shows.
  ASSERT_TRUE(shown.SplashGone()) << shown.Stop().err;
  const std::string window = shown.Xdo({"search", "--name", "Ford.qvk - Landwright"}).out;
  ASSERT_FALSE(window.empty());
  const std::string id = window.substr(0, window.find('\n'));
  // A press in the map paints terrain with the first brush.
  shown.Xdo({"mousemove", "--window", id, "300", "300", "click", "1"});
  EXPECT_TRUE(shown.Viewable("Ford.qvk* - Landwright")) << shown.Stop().err;
  const ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;
}

// File New on a private display, as a user does it: the new-map dialog filled
// by keys (64 x 64, forest, a title), OK, the empty map shown; a terrain
// piece chosen and painted and a Player 1 unit placed by mouse; Save As by
// name. The game's loader then finds the map with that unit and those cells.
TEST(LandwrightProgram, FileNewPaintAUnitAndSaveAsGiveAMapTheGameLoads) {
  testsupport::TempGameDir dir;
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir.path());
  testsupport::DisplayedProgram shown(dir.path(), "1024x768x24");
  if (!shown.SkipReason().empty()) GTEST_SKIP() << shown.SkipReason();
  shown.Start(testsupport::BuildPath(FEN_LANDWRIGHT), {});
  const std::string frame = "Untitled - Landwright";
  ASSERT_TRUE(shown.Viewable(frame)) << shown.Stop().err;
  // The splash over the frame takes the first key made while it shows.
  ASSERT_TRUE(shown.SplashGone()) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys(frame, {"ctrl+n"}));
  ASSERT_TRUE(shown.Viewable("New map")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("New map", {"alt+f", "alt+6", "alt+t", "w", "a", "l", "k", "Return"}));
  ASSERT_TRUE(testsupport::WaitFor([&] { return shown.Xdo({"search", "--name", "^New map$"}).out.empty(); },
                                   std::chrono::seconds(60)))
      << "the New map dialog did not close within 60 s of OK";
  ASSERT_TRUE(shown.Viewable(frame)) << shown.Stop().err;

  // The new map as the screen shows it (the pointer rests off the windows).
  shown.Xdo({"mousemove", "1023", "767"});
  const std::filesystem::path golden = testsupport::SourcePath("landwright/editor/app/tests/golden/xvfb_file_new.png");
  // The frame may still be painting: the grab waits for the picture.
  const std::optional<testsupport::RgbImage> screen = shown.GrabSettled({}, golden);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(testsupport::MatchesGoldenPng("xvfb_file_new", *screen, golden));

  // The eighth terrain piece of the brush bar (three buttons a row), then a
  // press in the map paints it.
  const auto [bx, by] = shown.WindowCorner("Brush");
  ASSERT_GE(bx, 0);
  shown.Xdo({"mousemove", std::to_string(bx + 74), std::to_string(by + 233), "click", "1"});
  const int paintX = 420, paintY = 420, unitX = 580, unitY = 500;
  shown.Xdo({"mousemove", std::to_string(paintX), std::to_string(paintY), "click", "1"});
  ASSERT_TRUE(shown.Viewable("Untitled* - Landwright")) << shown.Stop().err;
  // Player 1 from the work types (two steps down from Terrain), its first
  // unit placed by a press.
  ASSERT_TRUE(shown.Keys("Brush", {"Down", "Down"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  shown.Xdo({"mousemove", std::to_string(unitX), std::to_string(unitY), "click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Save of a map without a name asks for one.
  ASSERT_TRUE(shown.Keys("Untitled* - Landwright", {"ctrl+s"}));
  ASSERT_TRUE(shown.Viewable("Save As")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Save As", {"w", "a", "l", "k", "e", "d", "Return"}));
  // No player has a start location: the save warns, then writes the map.
  ASSERT_TRUE(shown.Viewable("Landwright")) << shown.Stop().err;
  ASSERT_TRUE(shown.Keys("Landwright", {"Return"}));
  ASSERT_TRUE(shown.Viewable("walked.qvk - Landwright")) << shown.Stop().err;
  const ProgramRun run = shown.Stop();
  EXPECT_EQ(run.status, 128 + 15) << "landwright ended by itself:\n" << run.err;

  // The game loads the item table before any map: items lying on the map
  // are checked against it.
  ScopedGameFolder folder(dir.path());
  ASSERT_TRUE(LoadItemTable());
  ASSERT_TRUE(LoadSavedGame("walked.qvk", 0)) << MapContainerError();
  EXPECT_EQ(gMapProperties.width, 64u);
  EXPECT_EQ(gMapProperties.height, 64u);
  EXPECT_EQ(gMapProperties.tileSet, 0u);
  EXPECT_EQ(plat::FieldText(gMapProperties.title), "walk");
  std::vector<const UnitRecord*> units;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) units.push_back(&UnitAt(u));
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]->type, 0u);
  EXPECT_EQ(units[0]->owner, 0u);
  // The painted cell lies where the paint press was, counted from the unit's
  // press; it differs from a cell nobody touched.
  const int cellX = (units[0]->x + paintX - unitX) / MAP_CELL_PIXELS;
  const int cellY = (units[0]->y + paintY - unitY) / MAP_CELL_PIXELS;
  ASSERT_GE(cellX, 0);
  ASSERT_GE(cellY, 0);
  EXPECT_NE(gMapTerrain[cellY * MAP_MAX_CELLS + cellX] & 0x3FFFF, gMapTerrain[60 * MAP_MAX_CELLS + 60] & 0x3FFFF);
}

}  // namespace
