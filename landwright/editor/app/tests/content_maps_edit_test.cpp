// The sample maps through the editor: loaded with the editor's resources,
// drawn whole into a 5-5-5 view (golden pictures), painted, saved, and read
// back by the game's own loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "game/session/tests/map_fixture.h"
#include "landwright/editor/app/headless_editor.h"
#include "landwright/editor/app/map_file.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

namespace {

namespace fs = std::filesystem;

class ContentMapsEditTest : public ::testing::Test {
 protected:
  ContentMapsEditTest() {
    for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
      if (entry.path().extension() == ".QVC") fs::create_symlink(entry.path(), dir_ / entry.path().filename().string());
      if (entry.path().filename() == "Maps") fs::copy(entry.path(), dir_ / "Maps");
    }
    std::string error;
    resources_ = editor_.LoadResources(dir_.path(), error);
    EXPECT_TRUE(resources_) << error;
  }
  bool Load(const char* map) { return editor_.Open(map); }
  // The two saved files hold the same members (all but `except`); if not,
  // which differ, and where first.
  ::testing::AssertionResult SameFiles(const char* first, const char* second, size_t except = SIZE_MAX) {
    if (except == SIZE_MAX && testsupport::ReadFileBytes(dir_ / first) == testsupport::ReadFileBytes(dir_ / second))
      return ::testing::AssertionSuccess();
    ::testing::AssertionResult differ = ::testing::AssertionFailure() << first << " and " << second << " differ:";
    const auto a = maptest::ReadMembers(first), b = maptest::ReadMembers(second);
    bool same = a.size() == b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (i == except || a[i].bytes == b[i].bytes) continue;
      same = false;
      size_t k = 0;
      while (k < a[i].bytes.size() && k < b[i].bytes.size() && a[i].bytes[k] == b[i].bytes[k]) ++k;
      differ << " member " << i << " \"" << a[i].name << "\" at byte " << k << ";";
    }
    return same ? ::testing::AssertionSuccess() : differ;
  }
  ::testing::AssertionResult SceneMatches(const char* name) {
    std::fill(editor_.pixels.begin(), editor_.pixels.end(), 0);
    editor_.data.DrawEditorMap();
    const auto image = testsupport::FromPixels16(editor_.pixels, HeadlessEditor::kWidth, HeadlessEditor::kHeight,
                                                 testsupport::PixelLayout::Rgb555);
    return testsupport::MatchesGoldenPng(
        name, image, testsupport::SourcePath(std::string("landwright/editor/app/tests/golden/") + name + ".png"));
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  HeadlessEditor editor_;
  BrushMap& brush_ = editor_.brush;
  HillBrushMap& hill_ = editor_.hill;
  bool resources_ = false;
};

TEST_F(ContentMapsEditTest, SampleMapsDrawWholeAndPaintedCopiesLoadInTheGame) {
  ASSERT_TRUE(resources_);
  const struct {
    const char* map;
    const char* golden;
    int32_t viewX, viewY;
  } maps[] = {{content::kTwoPlayerMap, "ford_scene_555", 96, 128}, {content::kEightPlayerMap, "octagon_scene_555", 3000, 3200}};
  for (const auto& m : maps) {
    SCOPED_TRACE(m.map);
    ASSERT_TRUE(Load(m.map)) << MapFileError();
    EXPECT_FALSE(MapFileBrushRead());  // the samples are written by the game's writer
    gMapHeaderBlock.viewX = m.viewX;
    gMapHeaderBlock.viewY = m.viewY;
    EXPECT_TRUE(SceneMatches(m.golden));

    // A stroke of water across the view, saved, then read by the game.
    BrushVariantSeed(7);
    for (int x = 4; x < 30; ++x) brush_.PaintBrush(x, 40, 6, 5);
    const uint32_t painted = gMapTerrain[MapCellIndex(10, 20)];
    ASSERT_TRUE(SaveMapFile("Maps/Edited.qvk", "Edited")) << MapFileError();
    MapMemberOwnersReset();
    gMapTerrain[MapCellIndex(10, 20)] = 0;
    ASSERT_TRUE(LoadSavedGame("Maps/Edited.qvk", 0)) << MapContainerError();
    EXPECT_EQ(gMapTerrain[MapCellIndex(10, 20)], painted);
    ASSERT_TRUE(Load("Maps/Edited.qvk")) << MapFileError();
    EXPECT_TRUE(MapFileBrushRead());
    EXPECT_TRUE(MapFileHillRead());
  }
}

// The same script of edits run twice over the same map, each time opened as
// the document opens one (over whatever map was open: no reset between), the
// local variant generator seeded alike and the synchronised generator as the
// file holds it, saves the same bytes: nothing the editor writes may come
// from the map open before, uninitialised memory or the clock. Both the
// game's form (lattices derived) and the editor's own (lattices read) are run.
TEST_F(ContentMapsEditTest, AScriptedEditTwiceSavesTheSameBytes) {
  ASSERT_TRUE(resources_);
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{0x01DB000033334444ull}; };
  const auto edit = [&](const char* map, const char* saveAs) {
    if (!Load(map)) return std::string("load: ") + MapFileError();
    editor_.RunScript(11);
    if (!SaveMapFile(saveAs, "Scripted")) return std::string("save: ") + MapFileError();
    return testsupport::ReadFileBytes(dir_ / saveAs);
  };
  editor_.data.ResetMapData();
  const struct {
    const char* map;
    const char* first;
    const char* second;
  } runs[] = {{content::kTwoPlayerMap, "Maps/First.qvk", "Maps/Second.qvk"},
              {"Maps/First.qvk", "Maps/Third.qvk", "Maps/Fourth.qvk"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.map);
    const std::string first = edit(run.map, run.first), second = edit(run.map, run.second);
    ASSERT_GT(first.size(), 1000u) << first;
    EXPECT_NE(first, testsupport::ReadFileBytes(dir_ / run.map));
    EXPECT_TRUE(SameFiles(run.first, run.second));
  }
}

// Raised ground is kept in the hill member: the lattice read back from the
// saved file stands where the editor left it, before any further edit.
TEST_F(ContentMapsEditTest, RaisedHillPointsComeBackFromTheSavedFile) {
  ASSERT_TRUE(resources_);
  ASSERT_TRUE(Load(content::kTwoPlayerMap)) << MapFileError();
  BrushVariantSeed(3);
  hill_.PaintHillLevel(12, 12, 2, 5, false);
  const HillPoint raised = *hill_.HillPointAt(12, 12);
  ASSERT_EQ(HillPointLevel(raised), 2);
  ASSERT_TRUE(SaveMapFile("Maps/Raised.qvk", "Raised")) << MapFileError();
  ASSERT_TRUE(Load(content::kTwoPlayerMap));
  EXPECT_EQ(HillPointLevel(*hill_.HillPointAt(12, 12)), 0);
  ASSERT_TRUE(Load("Maps/Raised.qvk")) << MapFileError();
  EXPECT_TRUE(MapFileHillRead());
  EXPECT_EQ(*hill_.HillPointAt(12, 12), raised);
}

// A new map saves the same bytes whatever map was edited before it.
TEST_F(ContentMapsEditTest, ANewMapAfterAnEditedOneSavesAsAFreshOne) {
  ASSERT_TRUE(resources_);
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{0x01DB000055556666ull}; };
  const auto newMap = [&](const char* saveAs) {
    gMapProperties = MapPropertiesBlock{};  // as the new-map dialog leaves them
    gMapProperties.width = gMapProperties.height = 64;
    editor_.data.ResetMapData();
    if (!SaveMapFile(saveAs, "New")) return std::string("save: ") + MapFileError();
    return testsupport::ReadFileBytes(dir_ / saveAs);
  };
  ASSERT_GT(newMap("Maps/Fresh.qvk").size(), 1000u);
  ASSERT_TRUE(Load(content::kTwoPlayerMap)) << MapFileError();
  BrushVariantSeed(5);
  hill_.PaintHillLevel(40, 100, 2, 5, false);
  for (int x = 100; x < 130; ++x) brush_.PaintBrush(x, 200, 3, 5);
  ASSERT_GT(newMap("Maps/After.qvk").size(), 1000u);
  // The avatar block is cleared by the avatar data's own entry, not the
  // editor's; it is left out here.
  EXPECT_TRUE(SameFiles("Maps/Fresh.qvk", "Maps/After.qvk", MAP_MEMBER_AVATARS));
}

}  // namespace

namespace {

// A click re-tiles the ground around it only, at the map's top rows as in
// the middle: Ford carries no lattice, and the one made from its cells must
// not let the first click settle whole patches of ground far from it.
TEST_F(ContentMapsEditTest, AClickOnFordChangesOnlyTheGroundAroundIt) {
  ASSERT_TRUE(resources_);
  const struct {
    int32_t x, y, code;
  } clicks[] = {{20, 1, 6}, {20, 2, 6}, {40, 3, 2}, {20, 60, 6}, {40, 61, 2}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << "point " << c.x << "," << c.y << " code " << c.code);
    ASSERT_TRUE(Load(content::kTwoPlayerMap)) << MapFileError();
    const std::vector<uint32_t> before(gMapTerrain, gMapTerrain + MAP_LAYER_WORDS);
    brush_.PaintBrush(c.x, c.y, c.code, 3);
    const int32_t cellX = c.x - 6, cellY = c.y / 2 - 3;  // the cell under the point
    for (int32_t y = 0; y < gMapProperties.height; ++y)
      for (int32_t x = 0; x < gMapProperties.width; ++x) {
        const int i = MapCellIndex(x, y);
        if (((before[i] ^ gMapTerrain[i]) & ~(3u << 24)) == 0) continue;  // only its variant drawn anew
        EXPECT_LE(std::abs(x - cellX), 12) << "cell " << x << "," << y;
        EXPECT_LE(std::abs(y - cellY), 8) << "cell " << x << "," << y;
      }
  }
}

// A berry bush placed in the editor is drawn in its map view, as the game
// draws it.
TEST_F(ContentMapsEditTest, APlacedBerryBushIsDrawn) {
  ASSERT_TRUE(resources_);
  ASSERT_TRUE(Load(content::kTwoPlayerMap)) << MapFileError();
  gMapHeaderBlock.viewX = 0;
  gMapHeaderBlock.viewY = 0;
  int32_t cx = -1, cy = -1;
  for (int32_t y = 2; y < 16 && cx < 0; ++y)
    for (int32_t x = 2; x < 20 && cx < 0; ++x)
      if (BerryCellFree(x, y) && BerryCellFree(x + 1, y)) cx = x, cy = y;
  ASSERT_GE(cx, 0) << "no free place for a bush in the view";
  const auto draw = [&] {
    std::fill(editor_.pixels.begin(), editor_.pixels.end(), 0);
    editor_.data.DrawEditorMap();
    return editor_.pixels;
  };
  const std::vector<uint16_t> before = draw();
  PressBerry(cx, cy, 0, 2000);
  ASSERT_TRUE(BerryAt(cx, cy));
  const std::vector<uint16_t> after = draw();
  int changed = 0;
  for (int32_t y = cy * 32 - 32; y < cy * 32 + 64; ++y)
    for (int32_t x = cx * 32 - 32; x < cx * 32 + 96; ++x) {
      const size_t at = static_cast<size_t>(y) * HeadlessEditor::kWidth + static_cast<size_t>(x);
      changed += before[at] != after[at];
    }
  EXPECT_GT(changed, 32) << "the bush at cell " << cx << "," << cy << " is not drawn";
}

// Each player's building shows its own team colours, as in the game (Player
// 1 red, Player 2 blue), also when the resources are loaded before the
// view has set the display up, as the frame does.
TEST(EditorTeamColours, EachPlayersBuildingShowsItsOwnColours) {
  testsupport::TempGameDir dir;
  for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
    if (entry.path().extension() == ".QVC") fs::create_symlink(entry.path(), dir / entry.path().filename().string());
    if (entry.path().filename() == "Maps") fs::copy(entry.path(), dir / "Maps");
  }
  ScopedGameFolder folder(dir.path());
  HeadlessEditor editor;
  gDisplayState.is555 = 0;  // the screen's format before the view exists
  std::string error;
  ASSERT_TRUE(editor.LoadResources(dir.path(), error)) << error;
  ASSERT_TRUE(editor.Open(content::kTwoPlayerMap)) << MapFileError();
  gMapHeaderBlock.viewX = 0;
  gMapHeaderBlock.viewY = 0;
  int32_t at[2][2] = {};
  for (int32_t owner = 0; owner < 2; ++owner) {
    uint32_t placed = 0;
    for (int32_t y = 96; y < 480 && placed == 0; y += 32)
      for (int32_t x = 96 + owner * 320; x < 380 + owner * 320 && placed == 0; x += 32)
        if ((placed = PressUnit(MAIN_BUILDING_TYPE, owner, x, y)) != 0) at[owner][0] = x, at[owner][1] = y;
    ASSERT_NE(placed, 0u) << "no place for Player " << owner + 1 << "'s building";
  }
  std::fill(editor.pixels.begin(), editor.pixels.end(), 0);
  editor.data.DrawEditorMap();
  // Pixels about a building: red (red well above green and blue) or blue
  // (blue well above both).
  const auto count = [&](int owner, bool blue) {
    int n = 0;
    for (int32_t y = std::max(at[owner][1] - 80, 0); y < std::min(at[owner][1] + 80, HeadlessEditor::kHeight); ++y)
      for (int32_t x = std::max(at[owner][0] - 80, 0); x < std::min(at[owner][0] + 80, HeadlessEditor::kWidth); ++x) {
        const uint16_t p = editor.pixels[static_cast<size_t>(y) * HeadlessEditor::kWidth + static_cast<size_t>(x)];
        const int r = p >> 10 & 31, g = p >> 5 & 31, b = p & 31;
        n += blue ? b > std::max(r, g) + 8 : r > std::max(g, b) + 8;
      }
    return n;
  };
  EXPECT_GT(count(0, false), 8) << "Player 1's building shows no red (blue: " << count(0, true) << ")";
  EXPECT_EQ(count(0, true), 0) << "Player 1's building shows blue";
  EXPECT_GT(count(1, true), 8) << "Player 2's building shows no blue";
}

}  // namespace
