/*
 * Keeps the three fog grids in step with what units see. An update may first withdraw current
 * sight, then lets live and dying units mark theirs again; the other two functions wipe or light
 * the grids outright.
 */
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kSightPeriod = 64;

}  // namespace

void UpdateFog() {
  if (gMapHeaderBlock.tick % kSightPeriod == 0) {
    const uint32_t fog = FogOption();
    // With the option off, cells once visible stay visible, and of these two kinds of bit only
    // detection is withdrawn.
    const uint32_t keep1 = fog ? ~(FOG_DETECTION | FOG_VISIBLE) : ~FOG_DETECTION;
    const uint32_t keep3 = fog ? ~FOG_SEEING : ~0u;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
      gFogGrid1[i] &= keep1;
      gFogGrid2[i] &= ~FOG_VISIBLE;
      gFogGrid3[i] &= keep3;
    }
  }
  for (uint32_t u = gMapHeaderBlock.unitLive, next; u != 0; u = next) {
    // The link is read before marking, so the walk does not rely on the record afterwards.
    next = UnitAt(u).next;
    if (!(UnitAt(u).life & LIFE_OUT_OF_WORLD)) FogMarkUnitSight(u);
  }
  for (uint32_t u = gMapHeaderBlock.unitDying, next; u != 0; u = next) {
    next = UnitAt(u).next;
    FogMarkDyingUnit(u);
  }
}

void FogClearVisible() {
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
    gFogGrid1[i] &= ~(FOG_VISIBLE | FOG_EXPLORED);
    gFogGrid2[i] &= ~(FOG_VISIBLE | FOG_EXPLORED);
    gFogGrid3[i] &= ~(FOG_SEEING | FOG_HAVE_SEEN);
  }
}

void FogRevealAll() {
  const uint32_t fog = FogOption();
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
    if (fog && !(gFogGrid1[i] & FOG_EXPLORED)) continue;
    gFogGrid1[i] |= FOG_VISIBLE | FOG_EXPLORED;
    gFogGrid2[i] |= FOG_VISIBLE | FOG_EXPLORED;
  }
}
