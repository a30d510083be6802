/*
 * Draws the building footprint preview and the order marker on a small display and compares the
 * screen with stored pictures. The fixture joins the units and map of SelectionWorld with a
 * RenderDisplay, and each test runs once per 16-bit pixel layout, chosen by the bool parameter.
 * Cases that must draw nothing are compared with the untouched screen instead of a picture.
 */
#include <filesystem>

#include "game/input/selection/placement_preview.h"
#include "game/input/selection/tests/selection_fixture.h"
#include "game/render/tests/render_fixture.h"
#include "game/ui/interface_sprites.h"
#include "world/map/map_layers.h"
#include "world/update/unit_placement.h"

namespace selection_test {
namespace {

constexpr int kWidth = 192, kHeight = 128;
constexpr uint32_t kBarracks = 110;

class PreviewMarker : public SelectionWorld, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SelectionWorld::SetUp();
    InterfaceSpritesReset();
    display_.Open(kWidth, kHeight, GetParam());
    gUnitTypes[kBarracks].unitKind = UNIT_KIND_BUILDING;
    gUnitTypes[kBarracks].gridWidth = 3;
    gUnitTypes[kBarracks].gridHeight = 2;
    // Each cell starts buildable and in sight, so a cell can turn red only through what the test
    // changes.
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
      gMapTerrain[i] = TERRAIN_BUILDABLE;
      gFogGrid2[i] = FOG_EXPLORED | FOG_VISIBLE;
    }
  }
  void TearDown() override {
    display_.Close();
    InterfaceSpritesReset();
    SelectionWorld::TearDown();
  }
  std::string Layout() const { return GetParam() ? "Rgb555" : "Rgb565"; }
  ::testing::AssertionResult ScreenMatches(const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(FEN_SELECTION_GOLDEN_DIR) / (name + "_" + Layout() + ".png");
    return testsupport::MatchesGoldenPng(name, display_.Image(), golden);
  }

  render_test::RenderDisplay display_;
};

TEST_P(PreviewMarker, FootprintCellsBlueWhereTheSiteTakesThemRedElsewhere) {
  const uint32_t builder = Add(kWorker, kMe, 100, 100);
  gPrimaryUnit = builder;
  gTargetingMode = TARGETING_PLACE_BUILDING;
  // The placement holds the type less 96, so 110 is stored as 14.
  gPlaceBuilding = kBarracks - 96;
  // Map column 63 is the last: the view shows it at screen x 128-159.
  gViewX = 61 * 32 - 64 + 5;
  gViewY = 7;
  // One blocked cell inside the footprint; the soldier added next stands on another, cell (61, 1).
  gMapTerrain[MapCellIndex(62, 2)] = 0;  // not buildable
  const uint32_t standing = Add(kSoldier, kFoe, 61 * 32 + 10, 1 * 32 + 10);
  // The pointer over cell (61, 1): cells 61-63 of rows 1-2, and 64 is off the map.
  Pointer(61 * 32 + 3 - gViewX, 1 * 32 + 30 - gViewY);
  // Widened from 3 to 4 so that the footprint reaches column 64, one past the edge of the map.
  gUnitTypes[kBarracks].gridWidth = 4;
  PlacementPreviewDraw();
  EXPECT_TRUE(ScreenMatches("placement_preview"));
  (void)standing;
  // Not over the panel, not without the mode; no footprint, no tint.
  display_.Fill(render_test::kBackground);
  gSelectionLayoutCalls.overInterfacePanel = [](int32_t, int32_t) { return true; };
  PlacementPreviewDraw();
  gSelectionLayoutCalls.overInterfacePanel = nullptr;
  gTargetingMode = 0;
  PlacementPreviewDraw();
  gTargetingMode = TARGETING_PLACE_BUILDING;
  gUnitTypes[kBarracks].gridWidth = 0;
  PlacementPreviewDraw();
  gPlaceBuilding = 200;
  PlacementPreviewDraw();
  // Covers all four draws since the fill: pointer over the panel, no mode, width 0, and placement
  // 200, which has no footprint. A single tinted pixel from any of them fails the check.
  EXPECT_EQ(display_.Screen(), std::vector<uint16_t>(display_.Screen().size(), render_test::kBackground));
  // The placing ability builds type 125.
  gTargetingMode = TARGETING_PLACING_ABILITY;
  PlacementPreviewDraw();
  // Drawing in this mode sets the placement itself: 125 - 96 is 29.
  EXPECT_EQ(gPlaceBuilding, 29u);
}

TEST_P(PreviewMarker, MarkerShowsFramesZeroTwoFourSixThenNothing) {
  for (int f = 0; f < 8; ++f) {
    // Each frame has its own shade, from 20 to 195, and one dot more than the last, so the picture
    // shows which frames were drawn. A step of 13 in a row of 12 runs down the diagonal.
    std::vector<uint8_t> picture(12 * 12, static_cast<uint8_t>(20 + 25 * f));
    for (int i = 0; i <= f; ++i) picture[i * 13] = 200;  // f + 1 dots on the diagonal
    const int32_t sprite = render_test::RenderDisplay::Load(blit_test::TestSprite(12, 12, picture, -6, -6, -6, -6));
    // Only the first sprite is recorded, so the other frames must be loaded right after it and in
    // order.
    if (f == 0) gInterfaceSprites.orderMarkers = sprite;
  }
  gViewX = 100;
  gViewY = 50;
  OrderMarkerStart(100 + 16, 50 + 16);
  // Two draws more than there are visible frames, to show that nothing follows frame 6. Moving the
  // view by 30 keeps the 12 pixel pictures apart.
  for (int drawn = 0; drawn < 6; ++drawn) {
    clock_->Advance(1);
    OrderMarkerDraw();
    gViewX -= 30;  // each drawn frame at its own place on the screen
  }
  EXPECT_GE(gOrderMarker.frame, 8u);
  EXPECT_TRUE(ScreenMatches("order_marker"));
  // Stopped: nothing more.
  OrderMarkerStart(10, 10);
  OrderMarkerStop();
  // 15 lies past the eight frames, so a stopped marker draws like a finished one.
  EXPECT_EQ(gOrderMarker.frame, 15u);
  const std::vector<uint16_t> before = display_.Screen();
  OrderMarkerDraw();
  EXPECT_EQ(display_.Screen(), before);
  // Within the same millisecond the frame holds.
  OrderMarkerStart(10, 10);
  OrderMarkerDraw();
  OrderMarkerDraw();
  // The clock has not advanced since the start, so two draws leave the marker on its first frame.
  EXPECT_EQ(gOrderMarker.frame, 0u);
}

// The suffixes match Layout(), which also ends the names of the stored pictures.
INSTANTIATE_TEST_SUITE_P(Layouts, PreviewMarker, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
}  // namespace selection_test
