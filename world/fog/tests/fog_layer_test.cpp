/*
 * Checks the shade code drawn for each cell of the view. A replacement draw hook records the
 * calls, Paint writes cell states into grid 1, and Codes lays the recorded codes out as rows to
 * compare with an expected picture.
 */
#include <vector>

#include "world/fog/fog_layer.h"
#include "world/fog/tests/fog_fixture.h"
#include "world/services/game_hooks.h"

namespace {

struct ShadeCall {
  int code, x, y;
};
std::vector<ShadeCall> gCalls;

class FogLayerTest : public FogFixture {
 protected:
  void SetUp() override {
    FogFixture::SetUp();
    gCalls.clear();
    gWorldGameHooks.drawFogTileShade = [](int code, int x, int y) { gCalls.push_back({code, x, y}); };
  }
  void TearDown() override { gWorldGameHooks.drawFogTileShade = nullptr; }

  // States by row: 2 visible, 1 explored, 0 unexplored, from cell (0, 0).
  static void Paint(const std::vector<std::vector<int>>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const int s = rows[y][x];
        gFogGrid1[MapCellIndex(static_cast<int>(x), static_cast<int>(y))] =
            s == 2 ? FOG_VISIBLE | FOG_EXPLORED : s == 1 ? FOG_EXPLORED : 0;
      }
  }

  // Relies on cells being drawn row by row from the left. The column count must match the view: a
  // width of 4 * 32 starting at 0 touches 5 cells.
  static std::vector<std::vector<int>> Codes(int columns) {
    std::vector<std::vector<int>> rows;
    for (size_t i = 0; i < gCalls.size(); ++i) {
      if (i % columns == 0) rows.emplace_back();
      rows.back().push_back(gCalls[i].code);
    }
    return rows;
  }
};

TEST_F(FogLayerTest, CodesFromTheCellAndItsNeighboursInsideTheView) {
  Paint({
      {2, 2, 1, 0, 0},
      {2, 2, 1, 0, 0},
      {1, 1, 1, 0, 0},
      {1, 0, 0, 0, 0},
  });
  DrawFogLayer(0, 0, 4 * 32, 3 * 32);  // columns 0-4, rows 0-3
  // Neighbour bits run clockwise from 1 for north to 128 for north-west. An explored cell collects
  // its visible neighbours: 96 is west 64 plus south-west 32. An unexplored one adds 256 and
  // collects explored neighbours: 352 is 256 + 96. An explored cell with no visible neighbour gets
  // 511.
  const std::vector<std::vector<int>> expected = {
      {255, 255, 96, 352, 256},
      {255, 255, 192, 480, 256},
      {3, 129, 128, 448, 256},
      {511, 451, 385, 384, 256},
  };
  EXPECT_EQ(Codes(5), expected);
  ASSERT_EQ(gCalls.size(), 20u);
  EXPECT_EQ(gCalls[7].x, 64);
  EXPECT_EQ(gCalls[7].y, 32);
}

TEST_F(FogLayerTest, AVisibleCellBesideAnUnexploredOneOnTheMapIsShadedAsExplored) {
  std::vector<std::vector<int>> all(5, std::vector<int>(7, 2));
  all[1][5] = 0;  // outside the view, on the map
  Paint(all);
  DrawFogLayer(0, 0, 4 * 32, 3 * 32);
  // The last cell of row 2 has 240 = 128 + 64 + 32 + 16; the visible cell (5, 3) lies outside the
  // view and adds no 8.
  const std::vector<std::vector<int>> expected = {
      {255, 255, 255, 255, 96},
      {255, 255, 255, 255, 224},
      {255, 255, 255, 255, 240},
      {255, 255, 255, 255, 255},
  };
  EXPECT_EQ(Codes(5), expected);
  EXPECT_EQ(gFogViewStates[1][4], 1);
  EXPECT_EQ(gFogViewStates[3][4], 2);
}

TEST_F(FogLayerTest, TheViewIsCutToFortyByThirtyTwoCellsAndCellsOffTheMapAreDark) {
  gMapProperties.width = 256;
  gMapProperties.height = 256;
  DrawFogLayer(0, 0, 5000, 5000);
  ASSERT_EQ(gCalls.size(), 40u * 32u);
  EXPECT_EQ(gCalls.back().x, 39 * 32);
  EXPECT_EQ(gCalls.back().y, 31 * 32);

  gCalls.clear();
  Paint({{1}});
  // The view's corner falls inside cell (-2, -1), so the first tile starts at -64 + 40 = -24
  // across and -32 + 8 = -24 down.
  DrawFogLayer(-40, -8, 64, 32);  // columns -2..0, rows -1..0
  ASSERT_EQ(gCalls.size(), 6u);
  EXPECT_EQ(gCalls[0].x, -24);
  EXPECT_EQ(gCalls[0].y, -24);
  EXPECT_EQ(gCalls[3].code, 256);
  EXPECT_EQ(gCalls[4].code, 256 + 4);  // the explored cell to the right
  EXPECT_EQ(gCalls[5].code, 511);
}

}  // namespace
