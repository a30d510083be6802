// The terrain of a view drawn from a generated tile set whose tiles show
// their numbers, in both pixel layouts: golden pictures, and beside them the
// pixels that the blending rules fix, computed here on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/golden.h"
#include "w95_lib/services/cycle_stopwatch.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_draw.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tests/index_tileset.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"
#include "testsupport/checkout_paths.h"

namespace {

constexpr uint16_t kFill = 0x0841;  // a dark grey in both layouts

// A terrain word from the six codes (pair 1 first, second; pair 2; pair 3),
// a transition shape and variant.
constexpr uint32_t Terrain(int a, int b, int c, int d, int e, int f, int shape = 0, int variant = 0) {
  return static_cast<uint32_t>(a | b << 3 | c << 6 | d << 9 | e << 12 | f << 15 | shape << 18 | variant << 24);
}
constexpr uint32_t Plain(int code) { return Terrain(code, code, code, code, code, code); }
constexpr uint32_t Entry(int entry, int code, int mark = 0) {
  return static_cast<uint32_t>(code | mark << 6) << (8 * (entry - 1));
}

class TerrainDrawTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    MapLayersClear();
    gTerrainPhase = 0;
    gMapProperties.width = 8;
    gMapProperties.height = 8;
    ASSERT_TRUE(TilesetSetTiles(maptest::IndexTileMember(), is555()));
  }
  void TearDown() override {
    FreeTileset();
    MapLayersClear();
    gMapProperties = MapPropertiesBlock{};
    gTerrainPhase = 0;
  }
  bool is555() const { return GetParam(); }

  std::vector<uint16_t> Render(int width, int height, int32_t viewX, int32_t viewY) const {
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, kFill);
    DrawVisibleTilesTo({pixels.data(), width, width, height}, viewX, viewY);
    return pixels;
  }
  ::testing::AssertionResult Golden(const std::string& name, const std::vector<uint16_t>& pixels, int width, int height) const {
    const auto layout = is555() ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
    const std::string file = name + (is555() ? "_555" : "_565");
    return testsupport::MatchesGoldenPng(file, testsupport::FromPixels16(pixels, width, height, layout),
                                         testsupport::SourcePath(FEN_MAP_GOLDEN_DIR) / (file + ".png"));
  }

  // The Part's blend, channel by channel, written out on its own.
  uint16_t Mix(uint16_t h, uint16_t l, unsigned q) const {
    const int rs = is555() ? 10 : 11;
    const unsigned gm = is555() ? 31 : 63;
    auto ch = [q](unsigned hv, unsigned lv) { return (hv * (q + 1)) / 32 + (lv * (31 - q)) / 32; };
    return static_cast<uint16_t>(ch(h >> rs & 31, l >> rs & 31) << rs | ch(h >> 5 & gm, l >> 5 & gm) << 5 |
                                 ch(h & 31, l & 31));
  }
  static const uint16_t* Tile(int t) { return TilesetTile(t); }
};

TEST_P(TerrainDrawTest, PlainCellAndTransitionCell) {
  gMapTerrain[MapCellIndex(0, 0)] = Plain(2);
  gMapTerrain[MapCellIndex(1, 0)] = Terrain(2, 2, 2, 3, 2, 2);
  const auto out = Render(64, 32, 0, 0);
  EXPECT_TRUE(Golden("plain_and_transition", out, 64, 32));
  // The plain cell is texture 0 of code 2, as stored.
  for (int r = 0; r < 32; ++r) EXPECT_EQ(std::memcmp(&out[r * 64], Tile(400) + r * 32, 64), 0) << r;
  // Column 32 is the transition's group at mask column 0: pair 2 at weight 31
  // shows code 3's texture 1; column 36 mixes codes 3 and 2 at weight 10.
  EXPECT_EQ(TransitionMaskTile(1, 0), 3133);
  EXPECT_EQ(out[32], Tile(601)[0]);
  EXPECT_EQ(out[5 * 64 + 37], Mix(Tile(601)[5 * 32 + 5], Tile(401)[5 * 32 + 5], 10));
}

// Per mask column: the pair (1-3) and weight a group leader or single pixel
// takes in index_tileset.h's mask.
struct Choice {
  int pair;
  unsigned q;
};

TEST_P(TerrainDrawTest, TransitionRowsInGroupsAndSinglePixels) {
  gMapTerrain[0] = Terrain(0, 1, 2, 3, 4, 5);
  const uint16_t* tex[6];
  for (int i = 0; i < 6; ++i) tex[i] = Tile(i * 200);
  auto expect = [&](uint16_t actual, int r, int c, Choice ch) {
    EXPECT_EQ(actual, Mix(tex[2 * ch.pair - 1][r * 32 + c], tex[2 * ch.pair - 2][r * 32 + c], ch.q)) << r << "," << c;
  };
  // Unclipped: eight groups led by columns 0, 4, ..., 28.
  const Choice groups[8] = {{2, 31}, {2, 10}, {3, 31}, {3, 16}, {1, 31}, {1, 3}, {1, 0}, {3, 5}};
  const auto whole = Render(32, 32, 0, 0);
  for (int r = 0; r < 32; r += 7)
    for (int c = 0; c < 32; ++c) expect(whole[r * 32 + c], r, c, groups[c / 4]);

  // Cut to 30 on the left: columns 2 and 3 one by one, then groups from 4.
  const auto left = Render(30, 32, 2, 0);
  // Cut to 30 on the right: columns 0 and 1 one by one (green over red and
  // blue; red over blue, where a group takes blue), then groups from column 2.
  const auto right = Render(30, 32, 0, 0);
  for (int r = 0; r < 32; r += 5) {
    expect(left[r * 30 + 0], r, 2, {2, 25});
    expect(left[r * 30 + 1], r, 3, {3, 12});
    for (int c = 4; c < 32; ++c) expect(left[r * 30 + c - 2], r, c, groups[c / 4]);
    expect(right[r * 30 + 0], r, 0, {2, 31});
    expect(right[r * 30 + 1], r, 1, {1, 20});
    for (int c = 2; c < 6; ++c) expect(right[r * 30 + c], r, c, {2, 25});
    for (int c = 6; c < 10; ++c) expect(right[r * 30 + c], r, c, {1, 27});
  }
  std::vector<uint16_t> sheet(32 * 96, kFill);
  for (int r = 0; r < 32; ++r) {
    std::memcpy(&sheet[r * 96], &whole[r * 32], 64);
    std::memcpy(&sheet[r * 96 + 32], &left[r * 30], 60);
    std::memcpy(&sheet[r * 96 + 64], &right[r * 30], 60);
  }
  EXPECT_TRUE(Golden("transition_groups", sheet, 96, 32));
}

TEST_P(TerrainDrawTest, EveryEdgeClippedAndNothingOffTheMap) {
  gMapProperties.width = 4;
  gMapProperties.height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      gMapTerrain[MapCellIndex(x, y)] = (x + y) % 2 ? Terrain(x % 6, 4, 1, y, 5, 5, x + y) : Plain((x + 2 * y) % 6);
  gMapBrushes[MapCellIndex(1, 1)] = Entry(1, 20);
  gMapBrushes[MapCellIndex(2, 2)] = Entry(1, 35);
  EXPECT_TRUE(Golden("edges_clipped", Render(90, 70, 5, 9), 90, 70));

  // The map is 4 x 3 cells: around it the buffer keeps its fill, and cells
  // of the layers beyond the width and height are never drawn.
  gMapTerrain[MapCellIndex(4, 0)] = Plain(1);
  gMapTerrain[MapCellIndex(0, 3)] = Plain(1);
  const auto around = Render(200, 150, -20, -10);
  EXPECT_TRUE(Golden("off_map", around, 200, 150));
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool onMap = x >= 20 && x < 20 + 128 && y >= 10 && y < 10 + 96;
      if (!onMap) { ASSERT_EQ(around[y * 200 + x], kFill) << x << "," << y; }
    }
  }
  // Sizes outside 1-256 draw nothing beyond the layers.
  gMapProperties.width = 100000;
  gMapProperties.height = -3;
  EXPECT_EQ(Render(64, 64, 8160, 0), std::vector<uint16_t>(64 * 64, kFill));
  gMapProperties.height = 256;
  const auto corner = Render(64, 64, 256 * 32 - 32, 256 * 32 - 32);
  EXPECT_NE(corner[0], kFill);
  EXPECT_EQ(corner[32 * 64 + 32], kFill);
}

TEST_P(TerrainDrawTest, WaterFramesOverFortyTicks) {
  for (int x = 0; x < 3; ++x) gMapTerrain[MapCellIndex(x, 0)] = Plain(6);
  gMapTerrain[MapCellIndex(1, 0)] = Terrain(6, 1, 6, 6, 6, 6);
  std::vector<uint16_t> sheet;
  for (uint32_t tick = 0; tick < 40; tick += 4) {
    gTerrainPhase = TerrainPhaseOfTick(tick);
    const auto strip = Render(96, 32, 0, 0);
    EXPECT_EQ(strip[3 * 96 + 20], Tile(1200 + 200 * gTerrainPhase)[3 * 32 + 20]) << tick;
    sheet.insert(sheet.end(), strip.begin(), strip.end());
  }
  EXPECT_TRUE(Golden("water_frames", sheet, 96, 320));
}

TEST_P(TerrainDrawTest, BrushShowsCodeFiveThroughMagenta) {
  gMapTerrain[MapCellIndex(0, 0)] = Plain(2);
  gMapTerrain[MapCellIndex(1, 0)] = Plain(2);
  gMapBrushes[MapCellIndex(0, 0)] = Entry(1, 6);
  gMapBrushes[MapCellIndex(1, 0)] = Entry(1, 20, 1);  // no magenta rule: magenta drawn as is
  const auto out = Render(64, 32, 0, 0);
  EXPECT_TRUE(Golden("brush_magenta", out, 64, 32));
  const uint16_t* brush = Tile(2443);
  const uint16_t green = is555() ? 0x03E0 : 0x07E0, magenta = is555() ? 0x7C1F : 0xF81F;
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      const uint16_t b = brush[r * 32 + c];
      const uint16_t want = b == green ? Tile(400)[r * 32 + c] : b == magenta ? Tile(1000)[r * 32 + c] : b;
      ASSERT_EQ(out[r * 64 + c], want) << r << "," << c;
    }
  }
  EXPECT_EQ(out[20 * 64 + 32 + 25], magenta);
}

TEST_P(TerrainDrawTest, CompositeIgnoresOtherEntries) {
  for (int x = 0; x < 3; ++x) gMapTerrain[MapCellIndex(x, 0)] = Plain(3);
  // Plain composite (e 0, k 5: tile 2843, no mask), blended one (e 0, k 13:
  // tile 2881 through mask 3445), and the first again with entry 2 set.
  gMapBrushes[MapCellIndex(0, 0)] = Entry(1, 63) | Entry(3, 0) | Entry(4, 5);
  gMapBrushes[MapCellIndex(1, 0)] = Entry(1, 63) | Entry(2, 20) | Entry(4, 13);
  gMapBrushes[MapCellIndex(2, 0)] = Entry(1, 63) | Entry(2, 20) | Entry(4, 5);
  const auto out = Render(96, 32, 0, 0);
  EXPECT_TRUE(Golden("composite", out, 96, 32));
  for (int r = 0; r < 32; ++r) EXPECT_EQ(std::memcmp(&out[r * 96], &out[r * 96 + 64], 64), 0) << r;
  // The blend mask's weight is its column: 0 keeps the terrain, 31 copies.
  EXPECT_EQ(out[2 * 96 + 32], Tile(601)[2 * 32]);
  EXPECT_EQ(out[2 * 96 + 32 + 31], Tile(2881)[2 * 32 + 31]);
  EXPECT_EQ(out[2 * 96 + 32 + 16], Mix(Tile(2881)[2 * 32 + 16], Tile(601)[2 * 32 + 16], 16));
}

TEST_P(TerrainDrawTest, UndefinedCodesDrawTheirFallbacksAndLeaveTheLayers) {
  // Shape 60 and variant 3 draw as shape 0 variant 0; brush 55 in entry 1,
  // code 63 in entry 2 and a composite with e = 2 draw no brush.
  gMapTerrain[MapCellIndex(0, 0)] = Terrain(0, 1, 2, 3, 4, 5, 60, 3);
  gMapTerrain[MapCellIndex(2, 0)] = Terrain(0, 1, 2, 3, 4, 5, 0, 0);
  gMapTerrain[MapCellIndex(0, 1)] = Plain(1);
  gMapTerrain[MapCellIndex(1, 1)] = Plain(1);
  gMapTerrain[MapCellIndex(2, 1)] = Plain(1);
  gMapBrushes[MapCellIndex(0, 1)] = Entry(1, 55) | Entry(2, 20);
  gMapBrushes[MapCellIndex(1, 1)] = Entry(1, 20) | Entry(2, 63);
  gMapBrushes[MapCellIndex(2, 1)] = Entry(1, 63) | Entry(3, 2);
  std::vector<uint32_t> terrain(gMapTerrain, gMapTerrain + MAP_LAYER_WORDS);
  std::vector<uint32_t> brushes(gMapBrushes, gMapBrushes + MAP_LAYER_WORDS);
  const auto out = Render(96, 64, 0, 0);
  EXPECT_EQ(TransitionMaskTile(0, 0), 3000 + 133 + 1);
  EXPECT_EQ(out[0], Tile(600 + TerrainVariant(0, 0))[0]);  // drawn as a transition all the same
  EXPECT_EQ(out[40 * 96 + 5], Tile(200 + TerrainVariant(0, 1))[8 * 32 + 5]);       // no brush on (0, 1)
  EXPECT_EQ(out[40 * 96 + 64 + 5], Tile(200 + TerrainVariant(2, 1))[8 * 32 + 5]);  // no composite on (2, 1)
  EXPECT_EQ(out[32 * 96 + 32 + 15], Tile(2482)[15]);  // entry 1 of (1, 1) drawn
  EXPECT_TRUE(std::equal(terrain.begin(), terrain.end(), gMapTerrain));
  EXPECT_TRUE(std::equal(brushes.begin(), brushes.end(), gMapBrushes));
}

TEST_P(TerrainDrawTest, EditorStopwatchTimesEachStep) {
  gMapTerrain[MapCellIndex(0, 0)] = Plain(1);
  gMapTerrain[MapCellIndex(1, 0)] = Terrain(0, 1, 2, 3, 4, 5);
  gMapBrushes[MapCellIndex(0, 0)] = Entry(1, 35) | Entry(2, 6) | Entry(3, 20);
  CycleStopwatch small(11);
  EXPECT_FALSE(TerrainDrawSetStopwatch(&small));
  CycleStopwatch watch(12);
  ASSERT_TRUE(TerrainDrawSetStopwatch(&watch));
  Render(62, 32, 0, 0);  // the transition cell is cut to 30: singles and groups
  ASSERT_TRUE(TerrainDrawSetStopwatch(nullptr));
  const uint32_t expected[12] = {0, 0, 0, 1, 1, 1, 32, 32, 1, 1, 1, 1};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(watch.Slots()[i].stops, expected[i]) << i;
  Render(62, 32, 0, 0);
  EXPECT_EQ(watch.Slots()[3].stops, 1u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TerrainDrawTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
