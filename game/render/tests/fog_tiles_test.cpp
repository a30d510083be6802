/*
 * Compares fog shading with a per-pixel model, in both 16-bit colour layouts. Each case paints a
 * pattern, draws one tile and checks the whole screen, so a stray write outside the tile fails as
 * surely as a wrong shade. SetUp fills the masks with 31, the weight that changes nothing, and a
 * test then overwrites just the mask it needs.
 */
#include "game/render/fog_tiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/render/tests/render_fixture.h"
#include "world/fog/fog_shade_masks.h"

namespace {

class FogTilesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    display_.Open(kW, kH, GetParam());
    std::memset(gFogShade.masks, 31, sizeof gFogShade.masks);
    // The masks must match the layout the display was opened with: red and blue share one, green
    // has its own, five bits wide in 555 and six in 565.
    gFogShade.redBlueMask = GetParam() ? 0x7C1F : 0xF81F;
    gFogShade.greenMask = GetParam() ? 0x03E0 : 0x07E0;
    Pattern();
  }
  void TearDown() override { display_.Close(); }

  void Pattern() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) display_.At(x, y) = Join((x * 7 + y) % 32, (x * 5 + y * 3) % Top(), (y * 11 + x) % 32);
  }
  int Top() const { return GetParam() ? 32 : 64; }
  int RedShift() const { return GetParam() ? 10 : 11; }
  uint16_t Join(int r, int g, int b) const { return static_cast<uint16_t>(r << RedShift() | g << 5 | b); }

  // Weight w applied to each channel level as the shade table says.
  uint16_t Shaded(uint16_t p, int w, bool whole) const {
    const int r = (p >> RedShift()) & 31, g = (p >> 5) & (Top() - 1), b = p & 31;
    // Some weights are not v * w / 32. For level 31, weight 1 gives 31 / 16 = 1 rather than 0, and
    // weight 15 gives 15 rather than 14. Weight 30 depends on clipping: a whole tile keeps 31, a
    // clipped one gets 31 * 30 / 32 = 29.
    auto level = [&](int v) {
      switch (w) {
        case 0: return 0;
        case 1: case 2: return v / 16;
        case 4: return v / 8;
        case 8: return v / 4;
        case 15: case 16: return v / 2;
        case 31: return v;
        case 30: return whole ? v : v * 30 / 32;
        default: return v * w / 32;
      }
    };
    return Join(level(r), level(g), level(b));
  }

  // Draws `code` at (x, y) and checks every pixel of the screen: those of
  // the tile on the screen get weight(column, row) of the mask, the rest
  // are untouched.
  void Check(int code, int x, int y, bool whole, int (*weight)(int, int)) {
    // The caller must set `whole` to match the position, true only when all 32 by 32 pixels are on
    // the screen. `weight` is a plain function pointer, so the lambdas passed in cannot capture.
    Pattern();
    const std::vector<uint16_t> before = display_.Screen();
    DrawFogTileShade(code, x, y);
    for (int sy = 0; sy < kH; ++sy)
      for (int sx = 0; sx < kW; ++sx) {
        const int c = sx - x, r = sy - y;
        uint16_t expected = before[sy * kW + sx];
        if (c >= 0 && c < 32 && r >= 0 && r < 32) expected = Shaded(expected, weight(c, r), whole);
        ASSERT_EQ(display_.At(sx, sy), expected) << "pixel " << sx << ", " << sy;
      }
  }

  static constexpr int kW = 80, kH = 48;
  render_test::RenderDisplay display_;
};

TEST_P(FogTilesTest, EveryWeightShadesWholeAndClippedTiles) {
  static int w;
  for (int weight : {0, 1, 2, 3, 4, 8, 15, 16, 17, 29, 30, 31}) {
    SCOPED_TRACE(weight);
    w = weight;
    std::memset(gFogShade.masks[7], weight, sizeof gFogShade.masks[7]);
    Check(7, 8, 4, true, [](int, int) { return w; });
    Check(7, -10, 4, false, [](int, int) { return w; });
    // Cut on two sides: 80 - 60 = 20 columns and 48 - 30 = 18 rows remain.
    Check(7, 60, 30, false, [](int, int) { return w; });
  }
}

TEST_P(FogTilesTest, WholeTilesWeighPairsByTheEvenColumnClippedOnesEachPixel) {
  // Even columns weight 8, odd columns 0, rows alike.
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) gFogShade.masks[40][r][c] = c % 2 == 0 ? 8 : 0;
  Check(40, 16, 8, true, [](int c, int) { return 8 + 0 * c; });
  // x = -10: the 22 columns on the screen take their own weights.
  Check(40, -10, 8, false, [](int c, int) { return c % 2 == 0 ? 8 : 0; });
  // All 32 columns are visible here and only rows are cut, yet each pixel still takes its own
  // weight: any clipping leaves the pair rule.
  Check(40, 16, -20, false, [](int c, int) { return c % 2 == 0 ? 8 : 0; });
}

TEST_P(FogTilesTest, CodesChooseNothingBlackOrTheirOwnMask) {
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 32; ++c) gFogShade.masks[300][r][c] = static_cast<uint8_t>((r + c) % 32);
  // The explored neighbours' masks lie past 256.
  Check(300, 4, 4, true, [](int c, int r) { return ((r + c - c % 2) % 32); });
  Check(255, 4, 4, true, [](int, int) { return 31; });
  // Mask 256 still holds 31 from SetUp, so the black must come from the code and not from the
  // mask.
  Check(256, 4, 4, true, [](int, int) { return 0; });
  // Only the tile's last column and its first 8 rows are on the screen.
  Check(256, -31, 40, false, [](int, int) { return 0; });
  Check(512, 4, 4, true, [](int, int) { return 31; });
  Check(-1, 4, 4, true, [](int, int) { return 31; });
  // Wholly off the screen: nothing, whatever the code.
  Check(256, kW, 0, false, [](int, int) { return 31; });
  // At x = -32 the last column falls on -1, just off the screen.
  Check(300, -32, 0, false, [](int, int) { return 31; });
}

TEST_P(FogTilesTest, BlackTilesClipToTheScreen) {
  Pattern();
  const std::vector<uint16_t> before = display_.Screen();
  DrawFogTileBlack(-5, kH - 10);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The tile spans x from -5 to 26 and y from 38 to 69, of which rows 38 to 47 are visible.
      const bool in = x < 27 && y >= kH - 10;
      ASSERT_EQ(display_.At(x, y), in ? 0 : before[y * kW + x]) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FogTilesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
