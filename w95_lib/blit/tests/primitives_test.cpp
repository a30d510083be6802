/*
 * Checks the line, rectangle, pixel, grey and tint primitives on small surfaces that each test
 * owns. Simple cases compare the buffer with a picture written out by hand, while lines and line
 * bands are also run over thousands of generated end points. A generated line is compared with a
 * plain walk coded in the test, and a band with its copies drawn one by one through DrawLine, so
 * the band test relies on DrawLine being right.
 */
#include "w95_lib/blit/primitives.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "w95_lib/blit/tests/blit_fixtures.h"

namespace {

using blit_test::Canvas;
using testsupport::Pixels16Equal;

constexpr uint16_t K = 0x0000;  // black
constexpr uint16_t C = 0xFFFF;

// The error starts at the minor length 2 and gains 2 per column. At x = 1 it reaches 4, the major
// length, so y steps to 1 and the error drops to 0. At x = 2 it is 2, and at x = 3 it reaches 4
// again and y becomes 2. The walk then arrives at (4, 2) and stops before writing it.
TEST(DrawLine, FromOriginToFourTwoLeavesTheEndPointUnwritten) {
  Canvas canvas(5, 3, K);
  DrawLine(canvas.Surface(), 0, 0, 4, 2, C);
  const std::vector<uint16_t> expected = {C, K, K, K, K,  //
                                          K, C, C, K, K,  //
                                          K, K, K, C, K};
  EXPECT_TRUE(Pixels16Equal("line", canvas.pixels, expected, 5, 3));
}

TEST(DrawLine, SteepAndBackwardLinesAndClipping) {
  Canvas canvas(3, 4, K);
  // Here y is the major axis with length 5 and the error starts at 1. It reaches 5 only on the
  // step to y = -1, so the move to column 1 happens above the surface and column 2 is filled
  // throughout.
  DrawLine(canvas.Surface(), 2, 3, 1, -2, C);  // steep, upwards, leaving the surface
  const std::vector<uint16_t> expected = {K, K, C,  //
                                          K, K, C,  //
                                          K, K, C,  //
                                          K, K, C};
  EXPECT_TRUE(Pixels16Equal("steep", canvas.pixels, expected, 3, 4));
  Canvas same(3, 4, K);
  // Start and end coincide, and as the end point is not written, nothing is drawn.
  DrawLine(same.Surface(), 1, 1, 1, 1, C);
  EXPECT_EQ(same.pixels, std::vector<uint16_t>(12, K));
}

// Lines of every slope and direction, inside, crossing the edges and wholly
// outside, against the plain walk: step along the major axis, step across
// whenever the error reaches the major length, stop on the end point.
TEST(DrawLine, EverySlopeMatchesThePlainWalkInsideAndAcrossTheEdges) {
  constexpr int kW = 23, kH = 17;
  uint32_t seed = 7;
  const auto next = [&seed](int lo, int hi) {
    // The low bits of such a generator repeat quickly, so they are shifted out before the range is
    // taken. The fixed seed makes a failing line repeatable.
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int n = 0; n < 3000; ++n) {
    const int span = n % 3 == 0 ? 6 : 0;  // a third may start or end off the surface
    const int x0 = next(-span, kW - 1 + span), y0 = next(-span, kH - 1 + span);
    const int x1 = next(-span, kW - 1 + span), y1 = next(-span, kH - 1 + span);
    Canvas got = Canvas::Pattern(kW, kH), want = Canvas::Pattern(kW, kH);
    DrawLine(got.Surface(), x0, y0, x1, y1, C);
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    // The error starts at the minor length, and at most one crossing is taken per step, which
    // keeps a 45 degree line on its diagonal. After exactly the major length in steps both
    // coordinates reach the end together, so the loop ends. On a level or upright line the error
    // stays 0, and the sign chosen for the idle axis is not used.
    int x = x0, y = y0, acc = dx >= dy ? dy : dx;
    while (x != x1 || y != y1) {
      if (x >= 0 && x < kW && y >= 0 && y < kH) want.at(x, y) = C;
      if (dx >= dy) {
        x += sx, acc += dy;
        if (acc >= dx) acc -= dx, y += sy;
      } else {
        y += sy, acc += dx;
        if (acc >= dy) acc -= dy, x += sx;
      }
    }
    ASSERT_EQ(got.pixels, want.pixels) << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
  }
}

// A band is its copies drawn one after the other, whichever way they are
// moved, overlapping or not, inside the surface or across its edges.
TEST(DrawLineBand, EqualsItsCopiesDrawnInTurn) {
  constexpr int kW = 21, kH = 19;
  const std::vector<LineCopy> thick = {{0, 0x1111}, {1, 0x2222}, {-1, 0x3333}, {2, 0x4444}, {-2, 0x5555}};
  // Shift 0 appears twice, so the later 0x6666 has to cover the earlier 0x1111; a band that
  // dropped the drawing order would show here.
  const std::vector<LineCopy> repeated = {{0, 0x1111}, {1, 0x2222}, {0, 0x6666}};
  uint32_t seed = 11;
  const auto next = [&seed](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int n = 0; n < 2000; ++n) {
    // Two pixels inside is just enough, as the largest shift is 2 and the copies then still touch
    // the edge without crossing it.
    const int span = n % 2 == 0 ? 4 : -2;  // half may cross the edges, half stay two pixels inside
    const int x0 = next(-span, kW - 1 + span), y0 = next(-span, kH - 1 + span);
    const int x1 = next(-span, kW - 1 + span), y1 = next(-span, kH - 1 + span);
    // The direction does not follow the slope, so steep lines are also shifted down along
    // themselves, where the copies overlap heavily.
    const bool shiftY = n % 3 != 0;
    const std::vector<LineCopy>& copies = n % 5 == 0 ? repeated : thick;
    Canvas got = Canvas::Pattern(kW, kH), want = Canvas::Pattern(kW, kH);
    DrawLineBand(got.Surface(), x0, y0, x1, y1, shiftY, copies);
    for (const LineCopy& c : copies)
      DrawLine(want.Surface(), x0 + (shiftY ? 0 : c.shift), y0 + (shiftY ? c.shift : 0), x1 + (shiftY ? 0 : c.shift),
               y1 + (shiftY ? c.shift : 0), c.colour);
    ASSERT_EQ(got.pixels, want.pixels) << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") "
                                       << (shiftY ? "down" : "right");
  }
}

TEST(FillRectStippled, OverEightColumnsWritesAllButTheFourthAndEighth) {
  Canvas canvas(10, 2, K);
  FillRectStippled(canvas.Surface(), 1, 0, 8, 1, C);
  const std::vector<uint16_t> expected = {K, C, C, C, K, C, C, C, K, K,  //
                                          K, C, C, C, K, C, C, C, K, K};
  EXPECT_TRUE(Pixels16Equal("stipple", canvas.pixels, expected, 10, 2));
  Canvas clipped(4, 1, K);
  // Columns -2 and -1 use up counts one and two, so column 0 is the third pixel, column 1 the
  // skipped fourth, and columns 2 and 3 are written.
  FillRectStippled(clipped.Surface(), -2, 0, 9, 0, C);  // the count starts at x1 = -2 even off the surface
  const std::vector<uint16_t> expected2 = {C, K, C, C};
  EXPECT_TRUE(Pixels16Equal("stipple_clipped", clipped.pixels, expected2, 4, 1));
}

TEST(FillRect, FillsInclusiveCornersClippedToTheSurface) {
  Canvas canvas(4, 3, K);
  FillRect(canvas.Surface(), -5, 1, 1, 9, C);
  FillRect(canvas.Surface(), 3, 0, 3, 0, 0x1234);
  const std::vector<uint16_t> expected = {K, K, K, 0x1234,  //
                                          C, C, K, K,       //
                                          C, C, K, K};
  EXPECT_TRUE(Pixels16Equal("fill", canvas.pixels, expected, 4, 3));
}

TEST(DrawRect, OutlinesAndClips) {
  Canvas canvas(5, 4, K);
  // The last two numbers are width and height. A 3 x 2 outline has no interior, and the 2 x 2 one
  // at (-1, -1) leaves only its corner at (0, 0) on the surface.
  DrawRect(canvas.Surface(), 1, 1, 3, 2, C);
  DrawRect(canvas.Surface(), -1, -1, 2, 2, 0x1111);
  const std::vector<uint16_t> expected = {0x1111, K, K, K, K,  //
                                          K, C, C, C, K,        //
                                          K, C, C, C, K,        //
                                          K, K, K, K, K};
  EXPECT_TRUE(Pixels16Equal("rect", canvas.pixels, expected, 5, 4));
}

TEST(PutPixel, WritesOnlyInsideTheSurface) {
  Canvas canvas(2, 2, K);
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {INT32_MIN, 0}}) PutPixel(canvas.Surface(), C, x, y);
  EXPECT_EQ(canvas.pixels, std::vector<uint16_t>(4, K));
  PutPixel(canvas.Surface(), C, 1, 1);
  EXPECT_EQ(canvas.at(1, 1), C);
}

TEST(FillRectGrey, AveragesTheChannelsInBothLayouts) {
  struct Case {
    bool is555;
    uint16_t in;
    uint16_t out;
  };
  // White: (31 + 31 + 31) / 4 = 23 in every channel; green of 5-6-5 is taken at five bits.
  for (const Case& c : {Case{false, 0xFFFF, 0xBDD7}, Case{true, 0x7FFF, 0x5EF7}, Case{false, 0x07E0, 0x39C7},
                        Case{true, 0x7C00, 0x1CE7}, Case{false, 0x0000, 0x0000}}) {
    Canvas canvas(3, 1, 0x0841);
    canvas.at(1, 0) = c.in;
    // The rows run from -4 to 4 over a surface one row high, so the vertical clip is checked too.
    // For pure green in 5-6-5, 63 becomes 31 at five bits and 31 / 4 = 7 goes to every channel,
    // giving 0x39C7.
    FillRectGrey(canvas.Surface(), BlitFormatForLayout(c.is555), 1, -4, 1, 4);
    EXPECT_EQ(canvas.at(1, 0), c.out) << std::hex << c.in;
    EXPECT_EQ(canvas.at(0, 0), 0x0841);
    EXPECT_EQ(canvas.at(2, 0), 0x0841);
  }
}

TEST(TintCell, OrsTheMaskIntoThe32By32BlockOnTheSurface) {
  Canvas canvas(40, 40, 0x0001);
  TintCell(canvas.Surface(), 20, -10, 0xF800);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The cell spans columns 20 to 51 and rows -10 to 21. The background's low bit must survive
      // inside it, which shows the mask is ORed in and not written over.
      const bool in = x >= 20 && y < 22;
      ASSERT_EQ(canvas.at(x, y), in ? 0xF801 : 0x0001) << x << "," << y;
    }
}

}  // namespace
