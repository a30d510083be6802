// The brush outlines and ramp previews as the map view shows them over a
// 5-5-5 back buffer, compared with golden pictures.
#include <gtest/gtest.h>

#include <vector>

#include "landwright/editor/mapdata/tests/brush_fixture.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "world/state/map_header_block.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr uint16_t kGround = 0x2108;  // dark grey in 5-5-5

TEST(BrushOutlines, OutlinesAndRampPreviewsOverTheView) {
  BrushWorld world(32, 2);
  for (int k = 0; k < 3; ++k) gHillLattice[10 + k][10 + k] = 1;  // a cliff a ramp fits
  gMapHeaderBlock.viewX = 300;
  gMapHeaderBlock.viewY = 160;
  std::vector<uint16_t> pixels(kWidth * kHeight, kGround);
  const BlitSurface target{pixels.data(), kWidth, kWidth, kHeight};
  world.brush.DrawBrushOutlineTo(target, 16, 20, 5);   // a terrain brush of size 5
  world.hill.DrawHillOutlineTo(target, 8, 12, 3);      // a hill brush of size 3
  world.hill.DrawRampPreviewTo(target, 448 + 80, 256 + 112);       // fits: blue
  world.hill.DrawRampPreviewTo(target, 448 + 80 - 224, 256 + 112);  // refused: red, clipped on the left
  const auto image = testsupport::FromPixels16(pixels, kWidth, kHeight, testsupport::PixelLayout::Rgb555);
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "outlines", image, testsupport::SourcePath("landwright/editor/mapdata/tests/golden/outlines_555.png")));
}

}  // namespace
