#include "landwright/editor/app/view_geometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "world/state/map_properties_block.h"
#include "world/terrain_edit/minimap.h"

namespace {

TEST(ViewGeometryTest, BackBufferWidthIsAMultipleOfFour) {
  const struct {
    int32_t client, buffer;
  } cases[] = {{801, 804}, {800, 800}, {1, 4}, {0, 0}, {803, 804}};
  for (const auto& c : cases) EXPECT_EQ(BackBufferWidth(c.client), c.buffer) << c.client;
}

TEST(ViewGeometryTest, ScrollClampsToTheMapAndNeverBelowZero) {
  const struct {
    int32_t position, cells, buffer, expected;
  } cases[] = {
      {10 - 32, 128, 804, 0},             // a line left from 10
      {4096, 128, 804, 4096 - 804},       // past the right end
      {4096 - 804 + 32, 128, 804, 4096 - 804},
      {100, 128, 804, 100},
      {500, 64, 2400, 0},                 // a map narrower than the buffer
      {-5, 64, 2400, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampScroll(c.position, c.cells, c.buffer), c.expected) << c.position << " " << c.cells;
}

// What the picture keeps of the last one: only where the map's terrain will
// be drawn over it; beyond the map, or everywhere without a whole tile set,
// black. Counted over a 100 x 60 picture (pitch 104) filled with 7s.
TEST(ViewGeometryTest, OnlyWhatLiesBeyondTheMapIsBlackened) {
  constexpr int32_t kW = 100, kH = 60, kPitch = 104;
  const struct {
    int32_t viewX, viewY, cellsW, cellsH;
    bool terrain;
    int32_t keptLeft, keptRight, keptTop, keptBottom;  // the part left as it was
  } cases[] = {
      {0, 0, 64, 64, true, 0, 100, 0, 60},      // the map fills the picture
      {0, 0, 2, 1, true, 0, 64, 0, 32},         // a map smaller than the view
      {40, 10, 3, 2, true, 0, 56, 0, 54},       // scrolled towards the far edges
      {0, 0, 64, 64, false, 0, 0, 0, 0},        // no tile set: all black
      {-8, -4, 1, 1, true, 8, 40, 4, 36},       // a position before the map
      {0, 0, 300, 300, true, 0, 100, 0, 60},    // sizes past 256 cells are 256
      {9000, 0, 256, 256, true, 0, 0, 0, 0},    // a position past the map
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewX << "," << c.viewY << " " << c.cellsW << "x" << c.cellsH);
    std::vector<uint16_t> picture(kPitch * kH, 7);
    ClearBeyondMap(picture.data(), kPitch, kW, kH, c.viewX, c.viewY, c.cellsW, c.cellsH, c.terrain);
    int wrong = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kPitch; ++x) {
        const bool kept = x >= kW || (x >= c.keptLeft && x < c.keptRight && y >= c.keptTop && y < c.keptBottom);
        wrong += picture[y * kPitch + x] != (kept ? 7 : 0);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ViewGeometryTest, ScrollBarRequests) {
  const struct {
    ScrollRequest request;
    int32_t expected;
  } cases[] = {{ScrollRequest::LineBack, 68},   {ScrollRequest::LineForward, 132}, {ScrollRequest::PageBack, -700},
               {ScrollRequest::PageForward, 900}, {ScrollRequest::Thumb, 777},     {ScrollRequest::Other, 100}};
  for (const auto& c : cases) EXPECT_EQ(ScrollTarget(c.request, 100, 777, 800), c.expected);
}

TEST(ViewGeometryTest, TheHundredAndFirstLabelIsDropped) {
  MapLabelList labels;
  for (int32_t i = 0; i < 101; ++i) {
    // The name is handed over in a buffer that is gone before the labels show.
    char name[21];
    std::snprintf(name, sizeof name, "Rook %d", i);
    labels.Add(name, i, 2 * i);
    std::memset(name, 'X', sizeof name);
  }
  ASSERT_EQ(labels.Count(), 100);
  EXPECT_EQ(labels[99].x, 99);
  EXPECT_STREQ(labels[99].text, "Rook 99");

  labels.Clear();
  EXPECT_EQ(labels.Count(), 0);
  labels.Add(std::string(40, 'n').c_str(), 0, 0);
  EXPECT_EQ(std::string(labels[0].text), std::string(31, 'n'));
}


// The minimap's control is 134 pixels square; on a 128-cell map each of its
// pixels is 32 map pixels (no margin), on a 16-cell map 1 (margin 56).
TEST(ViewGeometryTest, MinimapPressesScrollWithinTheMap) {
  const struct {
    const char* what;
    int32_t cells, scale, margin, x, y;
    bool scrolls;
    int32_t mx, my;
  } cases[] = {
      {"a point of the picture", 128, 100, 0, 40, 20, true, 40 * 32 - 400, 20 * 32 - 300},
      {"near the top left: not below 0", 128, 100, 0, 3, 2, true, 0, 0},
      {"the lower right corner: one pixel short", 128, 100, 0, 133, 133, true, 4096 - 800 - 1, 4096 - 600 - 1},
      {"just short of the far limit", 128, 100, 0, 112, 100, true, 112 * 32 - 400, 100 * 32 - 300},
      {"outside the control, left", 128, 100, 0, -1, 20, false, 0, 0},
      {"outside the control, right", 128, 100, 0, 134, 20, false, 0, 0},
      {"a map smaller than the view stays at 0", 16, 100, 56, 120, 120, true, 0, 0},
  };
  for (const auto& c : cases) {
    gMapProperties.width = gMapProperties.height = c.cells;
    gMinimap.scale = c.scale;
    gMinimap.marginX = gMinimap.marginY = c.margin;
    int32_t mx = -7, my = -7;
    ASSERT_EQ(MinimapScrollTarget(c.x, c.y, 134, 800, 600, mx, my), c.scrolls) << c.what;
    if (!c.scrolls) continue;
    EXPECT_EQ(mx, c.mx) << c.what;
    EXPECT_EQ(my, c.my) << c.what;
  }
}

}  // namespace
