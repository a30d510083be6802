// The sample maps through the editor: loaded with the editor's resources,
// drawn whole into a 5-5-5 view (golden pictures), painted, saved, and read
// back by the game's own loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "landwright/editor/app/editor_data.h"
#include "landwright/editor/app/editor_hooks.h"
#include "landwright/editor/app/map_file.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "landwright/editor/mapdata/lattice_load.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 800, kHeight = 600;

class ContentMapsEditTest : public ::testing::Test {
 protected:
  ContentMapsEditTest() {
    for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR))) {
      if (entry.path().extension() == ".QVC") fs::create_symlink(entry.path(), dir_ / entry.path().filename().string());
      if (entry.path().filename() == "Maps") fs::copy(entry.path(), dir_ / "Maps");
    }
    brush_.LinkHill(&hill_);
    hill_.LinkBrush(&brush_);
    LandwrightHooksInstall();
    gMapProperties = MapPropertiesBlock{};
    gMapProperties.width = gMapProperties.height = 128;
    data_.SetupEditorDisplay(pixels_.data(), kWidth, kHeight);
    std::string error;
    resources_ = data_.LoadEditorResources(dir_.path(), error);
    EXPECT_TRUE(resources_) << error;
  }
  ~ContentMapsEditTest() override {
    MapContainerHooksReset();
    MapMemberOwnersReset();
  }
  bool Load(const char* map) {
    if (!LoadMapFile(map, 0)) return false;
    BrushLatticesAfterLoad(brush_, hill_, gMapProperties.width, gMapProperties.height, MapFileBrushRead(),
                           MapFileHillRead());
    return true;
  }
  ::testing::AssertionResult SceneMatches(const char* name) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    data_.DrawEditorMap();
    const auto image = testsupport::FromPixels16(pixels_, kWidth, kHeight, testsupport::PixelLayout::Rgb555);
    return testsupport::MatchesGoldenPng(
        name, image, testsupport::SourcePath(std::string("landwright/editor/app/tests/golden/") + name + ".png"));
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  BrushMap brush_;
  HillBrushMap hill_;
  EditorData data_{brush_, hill_};
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kWidth * kHeight);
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

}  // namespace
