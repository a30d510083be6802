// The minimap of a generated tile set in both pixel layouts: golden pictures
// of a 64 x 128 map with heights, a brush, units, a building, resources and
// the view, and beside them the rules checked pixel by pixel.
#include "world/terrain_edit/minimap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/golden.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "world/testing/empty_world.h"
#include "testsupport/checkout_paths.h"

namespace {

constexpr int kSide = 128;
constexpr int32_t kHut = 100;

// Repeats one 3-bit ground code in all six fields, bits 0 to 17, so a cell averages a single kind
// of ground. Code 2 gives 0x12492 before the passable flag is added. The code must stay within 0
// to 7, or it spills into the next field.
constexpr uint32_t Plain(int code) {
  uint32_t w = 0;
  for (int i = 0; i < 6; ++i) w |= static_cast<uint32_t>(code) << (3 * i);
  return w | TERRAIN_GROUND_PASSABLE;
}

// The parameter picks the pixel layout, true for 555 and false for 565, and every test runs once
// in each. Display, tile set and minimap colours must all be set up with the same value, because
// Expected unpacks the tile averages with that layout's shifts.
class MinimapTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    EmptyWorld(64, 128);
    DisplaySetColourLayout(is555());
    ASSERT_TRUE(TilesetSetTiles(maptest::IndexTileMember(), is555()));
    // A fixed seed keeps the noise, and with it the golden pictures, the same from run to run.
    MinimapNoiseFill(2024);
    MinimapColoursDefault(is555());
    gTerrainPhase = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 64; ++x) {
        // Diagonal bands of six ground codes: cell (63, 127) gets (7 + 7) % 6 = 2.
        uint32_t w = Plain((x / 8 + y / 16) % 6);
        if (x % 13 == 5) w = (w & ~7u) | 3;  // a transition corner
        gMapTerrain[MapCellIndex(x, y)] = w;
      }
    // A plateau of height 7 and a brush cell on it.
    for (int y = 40; y < 60; ++y)
      for (int x = 10; x < 30; ++x) gMapTerrain[MapCellIndex(x, y)] |= 7u << 26;
    // The cell lies inside the plateau, so it checks the brush blend and the height lift together.
    gMapBrushes[MapCellIndex(20, 50)] = 5;
  }
  // Layout, tile set and minimap state are global and would otherwise leak into the next test.
  void TearDown() override {
    FreeTileset();
    DisplaySetColourLayout(false);
    gMinimap = MinimapState{};
  }
  bool is555() const { return GetParam(); }
  testsupport::PixelLayout layout() const {
    return is555() ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  }

  std::vector<uint16_t> Build() {
    // The filler is not 0, so a margin pixel that reads 0 must have been written.
    buffer_.assign(kSide * kSide, 0x1234);
    MinimapBuild(buffer_.data(), 0, 0, kSide, kSide, kSide);
    return buffer_;
  }
  std::vector<uint16_t> Blitted() {
    MinimapBlit();
    return buffer_;
  }
  // The terrain colour of a cell at a pixel, computed here on its own.
  uint16_t Expected(int cx, int cy, int px, int py) const {
    const int rs = is555() ? 10 : 11, gbits = is555() ? 5 : 6;
    const unsigned gmax = (1u << gbits) - 1;
    const uint32_t terrain = gMapTerrain[MapCellIndex(cx, cy)];
    unsigned sum[3] = {};
    for (int i = 0; i < 6; ++i) {
      const uint16_t c = gTileset.averages[TerrainTileBase(TerrainCode(terrain, i)) + TerrainVariant(cx, cy)];
      sum[0] += c >> rs & 31;
      sum[1] += c >> 5 & gmax;
      sum[2] += c & 31;
    }
    unsigned ch[3];
    if (BrushEntryCode(gMapBrushes[MapCellIndex(cx, cy)], 1) != 0) {
      const uint16_t c = gTileset.averages[BrushTile(cx, cy, 1)];
      const unsigned b[3] = {c >> rs & 31u, c >> 5 & gmax, c & 31u};
      // This is the mean of sum / 8 and the brush colour in one shift: a sum of 96 and a brush
      // value of 20 give (96 + 160) >> 4 = 16.
      for (int k = 0; k < 3; ++k) ch[k] = (sum[k] + 8 * b[k]) >> 4;
    } else {
      for (int k = 0; k < 3; ++k) ch[k] = sum[k] >> 3;
    }
    // Height 0 adds nothing and height 7 adds 16.
    const unsigned level = TerrainHeight(terrain), boost = level ? 2 * level + 2 : 0;
    const unsigned n = gMinimapNoise[py * MINIMAP_SIDE + px];
    // A noise value of 8 leaves the channel unchanged. The clamp keeps a bright, lifted channel
    // from running into its neighbour when the pixel is packed.
    const unsigned r = std::min(31u, ((ch[0] + boost) * n) >> 3);
    // Six-bit green has twice the steps of red and blue, so its lift is doubled to keep the hue.
    const unsigned g = std::min(gmax, ((ch[1] + (is555() ? boost : 2 * boost)) * n) >> 3);
    const unsigned b = std::min(31u, ((ch[2] + boost) * n) >> 3);
    return static_cast<uint16_t>(r << rs | g << 5 | b);
  }
  ::testing::AssertionResult Golden(const std::string& name, const std::vector<uint16_t>& pixels) const {
    // The layouts round colours differently, so each has its own picture.
    const std::string file = name + (is555() ? "_555" : "_565");
    return testsupport::MatchesGoldenPng(file, testsupport::FromPixels16(pixels, kSide, kSide, layout()),
                                         testsupport::SourcePath(FEN_TERRAIN_EDIT_GOLDEN_DIR) / (file + ".png"));
  }

  std::vector<uint16_t> buffer_;
};

TEST_P(MinimapTest, ATallMapIsDrawnAtFullScaleCentredWithHeightsAndABrush) {
  Build();
  EXPECT_EQ(gMinimap.scale, 100);
  EXPECT_EQ(gMinimap.drawnWidth, 64);
  EXPECT_EQ(gMinimap.drawnHeight, 128);
  EXPECT_EQ(gMinimap.marginX, 32);
  EXPECT_EQ(gMinimap.marginY, 0);
  const std::vector<uint16_t> out = Blitted();
  // Columns 31 and 96 are the first ones outside the drawn strip of 32 to 95.
  EXPECT_EQ(out[5 * kSide + 31], 0);   // margins are 0
  EXPECT_EQ(out[5 * kSide + 96], 0);
  // The cells are the first and last of the map, one with a transition corner (5 % 13 == 5), a
  // plain plateau cell, the brush cell and the plateau's last corner.
  for (auto [cx, cy] : {std::pair{0, 0}, {5, 9}, {63, 127}, {15, 45}, {20, 50}, {29, 59}})
    EXPECT_EQ(out[cy * kSide + 32 + cx], Expected(cx, cy, 32 + cx, cy)) << cx << "," << cy;
  // From pixel to world position: the margin of 32 comes off and each cell is 32 units wide.
  // MinimapCellX goes the other way, so 671 / 32 = 20, plus the margin, is pixel 52.
  EXPECT_EQ(MinimapScaleX(32 + 20), 20 * 32);
  EXPECT_EQ(MinimapScaleY(50), 50 * 32);
  EXPECT_EQ(MinimapCellX(20 * 32 + 31), 52);
  EXPECT_EQ(MinimapCellY(50 * 32), 50);
  EXPECT_TRUE(Golden("minimap_terrain", out));
}

TEST_P(MinimapTest, UnitsBuildingsResourcesAndTheViewAreMarkedOverTheTerrain) {
  Build();
  gUnitTypes[kHut].gridWidth = 3;
  gUnitTypes[kHut].gridHeight = 2;
  struct Placed {
    uint32_t type, owner;
    int32_t x, y;
  };
  // Positions are in world units: (100, 200) falls in cell (3, 6) and (2000, 4000) in cell (62,
  // 125).
  for (const Placed& p : {Placed{1, 0, 100, 200}, Placed{2, 3, 1000, 3000}, Placed{1, 8, 2000, 4000},
                          Placed{kHut, 1, 40 * 32, 100 * 32}}) {
    UnitRecord& u = UnitAt(UnitAlloc());
    u.type = p.type;
    u.owner = p.owner;
    u.x = p.x;
    u.y = p.y;
  }
  // The kind of object sits in the bits from 8 up, and kind 1 is the one expected to be marked.
  for (int x = 50; x < 54; ++x) gMapObjects[MapCellIndex(x, 20)] = 1u << 8;
  gMapObjects[MapCellIndex(54, 20)] = 3u << 8;  // a decoration is not marked
  MinimapDrawUnits();
  MinimapDrawView(12 * 32, 70 * 32);
  const std::vector<uint16_t> out = Blitted();
  EXPECT_EQ(out[(200 / 32) * kSide + 32 + 100 / 32], gMinimap.unitColour[0]);
  EXPECT_EQ(out[(4000 / 32) * kSide + 32 + 2000 / 32], gMinimap.unitColour[8]);
  // The hut covers its whole 3 x 2 footprint, columns 40 to 42 and rows 100 to 101, in the
  // building colour of owner 1.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[(100 + j) * kSide + 32 + 40 + i], gMinimap.buildingColour[1]);
  EXPECT_EQ(out[20 * kSide + 32 + 53], MINIMAP_RESOURCE_COLOUR);
  EXPECT_NE(out[20 * kSide + 32 + 54], MINIMAP_RESOURCE_COLOUR);
  // The view: 25 x 19 cells of the 800 x 600 view, at scale 100.
  EXPECT_EQ(out[70 * kSide + 32 + 12], MINIMAP_VIEW_COLOUR);
  // 800 / 32 = 25 columns end at 12 + 24, and 600 / 32 = 18.75 rounds up to 19 rows, ending at 70
  // + 18.
  EXPECT_EQ(out[70 * kSide + 32 + 12 + 24], MINIMAP_VIEW_COLOUR);
  EXPECT_EQ(out[(70 + 18) * kSide + 32 + 12], MINIMAP_VIEW_COLOUR);
  EXPECT_NE(out[(70 + 19) * kSide + 32 + 12], MINIMAP_VIEW_COLOUR);
  // One cell in from the corner the terrain shows through, as only the outline is drawn.
  EXPECT_NE(out[71 * kSide + 32 + 13], MINIMAP_VIEW_COLOUR);
  EXPECT_TRUE(Golden("minimap_marked", out));
}

TEST_P(MinimapTest, BrushCodesWithoutATileBlendNothingAndEmptySizesDrawNothing) {
  gMapBrushes[MapCellIndex(3, 3)] = 51;
  gMapBrushes[MapCellIndex(4, 3)] = 62;
  const std::vector<uint16_t> out = Build();
  const std::vector<uint16_t> shown = Blitted();
  // The same two cells are rebuilt without a brush. The noise is unchanged since SetUp, so equal
  // pixels mean the codes added nothing.
  gMapBrushes[MapCellIndex(3, 3)] = gMapBrushes[MapCellIndex(4, 3)] = 0;
  Build();
  const std::vector<uint16_t> plain = Blitted();
  EXPECT_EQ(shown[3 * kSide + 35], plain[3 * kSide + 35]);
  EXPECT_EQ(shown[3 * kSide + 36], plain[3 * kSide + 36]);
  (void)out;
  // A destination narrower than one percent of the map, and a map without cells.
  MinimapBuild(buffer_.data(), 0, 0, kSide, 0, kSide);
  EXPECT_EQ(gMinimap.scale, 0);
  // The map width is a divisor in the scale, so zero is checked on its own.
  gMapProperties.width = 0;
  MinimapBuild(buffer_.data(), 0, 0, kSide, kSide, kSide);
  EXPECT_EQ(gMinimap.scale, 0);
  MinimapDrawUnits();
  MinimapDrawView(0, 0);
  // The buffer still held the plain picture, so all zeros shows that an empty map clears its whole
  // destination.
  const std::vector<uint16_t> empty = Blitted();
  EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint16_t p) { return p == 0; }));
}

TEST_P(MinimapTest, AWideMapIsScaledDownAndCentredVertically) {
  gMapProperties.width = 256;
  gMapProperties.height = 200;
  Build();
  EXPECT_EQ(gMinimap.scale, 50);  // min(128 x 100 / 256, 128 x 100 / 200)
  // 256 and 200 cells at 50 percent give 128 x 100 pixels, leaving (128 - 100) / 2 = 14 rows
  // above.
  EXPECT_EQ(gMinimap.drawnWidth, 128);
  EXPECT_EQ(gMinimap.drawnHeight, 100);
  EXPECT_EQ(gMinimap.marginY, 14);
  // At half scale a pixel spans two cells, or 64 units. Going back, 448 is cell 14, which is pixel
  // 7 below the margin.
  EXPECT_EQ(MinimapScaleX(3), 3 * 64);
  EXPECT_EQ(MinimapCellY(64 * 7), 7 + 14);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MinimapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
