#include "world/effects/effect_bolts.h"

#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/primitives.h"
#include "w95_lib/display/display_state.h"
#include "world/effects/effect_drawing.h"

uint16_t gEffectBoltColoursA[3];
uint16_t gEffectBoltColoursB[3];

void EffectColoursInit() {
  static constexpr uint16_t k555[3] = {0x67BF, 0x3B5F, 0x02BF};
  static constexpr uint16_t k565[3] = {0xCF7F, 0x76BF, 0x057F};
  static constexpr uint16_t kBeam[3] = {0xF988, 0xC986, 0x9186};
  for (int i = 0; i < 3; ++i) {
    gEffectBoltColoursA[i] = gDisplayState.is555 ? k555[i] : k565[i];
    gEffectBoltColoursB[i] = kBeam[i];
  }
}

// The back surface is looked up once a bolt, not once a line.
void DrawBoltThick(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  const BlitSurface screen = ScreenSurface();
  BoltThickLines(a, b, c, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    DrawLine(screen, x0, y0, x1, y1, colour);
  });
}

void DrawBoltThin(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  const BlitSurface screen = ScreenSurface();
  BoltThinLines(a, b, c, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    DrawLine(screen, x0, y0, x1, y1, colour);
  });
}
