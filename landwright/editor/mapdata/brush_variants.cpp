/*
 * A linear congruential generator over one 32-bit state that all callers share; unsigned
 * wrap-around is intended.
 */
#include "landwright/editor/mapdata/brush_variants.h"

namespace {

uint32_t gBrushVariantState = 1;

}  // namespace

void BrushVariantSeed(uint32_t seed) { gBrushVariantState = seed; }

int32_t BrushVariantNext() {
  gBrushVariantState = gBrushVariantState * 214013u + 2531011u;
  return static_cast<int32_t>((gBrushVariantState >> 16) & 0x7FFF);
}
