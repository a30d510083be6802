#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

uint32_t gFogOption = 0;

namespace {

constexpr uint32_t kLifeOutOfWorld = 0x80;
constexpr uint32_t kSightPeriod = 64;

}  // namespace

void UpdateFog() {
  if (gMapHeaderBlock.tick % kSightPeriod == 0) {
    const uint32_t keep1 = gFogOption ? ~(FOG_DETECTION | FOG_VISIBLE) : ~FOG_DETECTION;
    const uint32_t keep3 = gFogOption ? ~FOG_SEEING : ~0u;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
      gFogGrid1[i] &= keep1;
      gFogGrid2[i] &= ~FOG_VISIBLE;
      gFogGrid3[i] &= keep3;
    }
  }
  for (uint32_t u = gMapHeaderBlock.unitLive, next; u != 0; u = next) {
    next = UnitAt(u).next;
    if (!(UnitAt(u).life & kLifeOutOfWorld)) FogMarkUnitSight(u);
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
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
    if (gFogOption && !(gFogGrid1[i] & FOG_EXPLORED)) continue;
    gFogGrid1[i] |= FOG_VISIBLE | FOG_EXPLORED;
    gFogGrid2[i] |= FOG_VISIBLE | FOG_EXPLORED;
    gFogGrid3[i] |= FOG_SEEING | FOG_HAVE_SEEN;
  }
}
