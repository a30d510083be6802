/*
 * Draws the zigzag bolts on the screen surface, thick or thin, and fills the colour sets for them.
 * Each draw fetches the surface afresh, lets Walk choose the jittered vertices and passes every
 * segment with its shifted copies to DrawLineBand. EffectColoursInit has to run first, as both
 * sets are zero until then.
 */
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
    // Chosen for the pixel format at the time of the call, so a change of is555 needs another
    // call.
    gEffectBoltColoursA[i] = gDisplayState.is555 ? k555[i] : k565[i];
    gEffectBoltColoursB[i] = kBeam[i];
  }
}

// The copies of a segment go to the screen together: one walk draws all of
// them where they cannot overlap.
void DrawBoltThick(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  const BlitSurface screen = ScreenSurface();
  const auto copies = effect_bolts::ThickCopies(c);
  effect_bolts::Walk<12>(a, b, [&](MapPoint from, MapPoint to, bool xMajor) {
    DrawLineBand(screen, from.x, from.y, to.x, to.y, xMajor, copies);
  });
}

void DrawBoltThin(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  const BlitSurface screen = ScreenSurface();
  const auto copies = effect_bolts::ThinCopies(c);
  effect_bolts::Walk<10>(a, b, [&](MapPoint from, MapPoint to, bool xMajor) {
    DrawLineBand(screen, from.x, from.y, to.x, to.y, xMajor, copies);
  });
}
