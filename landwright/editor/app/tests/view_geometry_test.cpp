#include "landwright/editor/app/view_geometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace
