#include "world/support/morale_aura.h"

#include <cstring>

#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/support/support_abilities.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/target_rules.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

// Every morale unit would have to look at every live unit. Instead the pass
// sorts the units that morale can raise into a grid of 64-pixel squares and
// each morale unit looks only at the squares its range covers. The sorted
// unit lists are not used: they were built before this tick's moves. The
// answer is the same set of bits: a unit within range R (max(|dx|, |dy|) +
// min / 4 <= R) lies within R on each axis, so inside the covered squares.
// Positions or ranges so large that a difference could wrap go the long way,
// with the same arithmetic.

namespace {

constexpr int32_t kSquareShift = 6;                 // 64 pixels
constexpr int32_t kSquares = 8192 >> kSquareShift;  // across the largest map
constexpr int32_t kSane = 1 << 28;                  // coordinates and ranges the grid takes

struct Receiver {
  int32_t x, y;
  uint32_t ownerBit;  // 0 for an owner no alliance mask can name
  uint32_t unit;
};

struct Source {
  int32_t x, y, range;
  uint32_t allies;
};

// The pass's buffers, sized for a full pool.
Receiver gReceivers[UNIT_POOL_SLOTS];
Receiver gSorted[UNIT_POOL_SLOTS];
uint32_t gOutliers[UNIT_POOL_SLOTS];  // indexes into gReceivers
Source gSources[UNIT_POOL_SLOTS];
uint32_t gSquareStart[kSquares * kSquares + 1];
uint16_t gSquareOf[UNIT_POOL_SLOTS];

bool Sane(int64_t v) { return v >= -kSane && v <= kSane; }

int32_t Square(int64_t v) {
  const int64_t s = v >> kSquareShift;
  return s < 0 ? 0 : s >= kSquares ? kSquares - 1 : static_cast<int32_t>(s);
}

// Gives the receiver the bit when the source reaches it; true when it did.
bool Raise(const Source& s, const Receiver& r) {
  if ((s.allies & r.ownerBit) == 0 || ApproxDistance(r.x - s.x, r.y - s.y) > s.range) return false;
  UnitAt(r.unit).life |= LIFE_MORALE;
  return true;
}

}  // namespace

void UpdateMoraleAura() {
  if (gMapHeaderBlock.tick % MORALE_AURA_PERIOD != 0) return;
  uint32_t receivers = 0, sources = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    UnitRecord& r = UnitAt(u);
    r.life &= ~LIFE_MORALE;
    if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const UnitTypeRecord& t = gUnitTypes[r.type];
    if ((t.targetFlags & TARGET_RAISED_BY_MORALE) && !(r.life & LIFE_OUT_OF_WORLD))
      gReceivers[receivers++] = {r.x, r.y, r.owner < 32 ? 1u << r.owner : 0u, u};
    if ((t.abilityFlags & INNATE_MORALE) && !(r.life & (LIFE_SUMMONED | LIFE_OUT_OF_WORLD)))
      gSources[sources++] = {r.x, r.y, t.detection, PlayerAllianceMask(r.owner)};
  }
  if (sources == 0 || receivers == 0) return;

  // Receivers by square (a counting sort); those too far out for the grid
  // are kept apart.
  std::memset(gSquareStart, 0, sizeof gSquareStart);
  uint32_t outliers = 0;
  for (uint32_t i = 0; i < receivers; ++i) {
    const Receiver& r = gReceivers[i];
    if (!Sane(r.x) || !Sane(r.y)) {
      gOutliers[outliers++] = i;
      gSquareOf[i] = UINT16_MAX;
      continue;
    }
    gSquareOf[i] = static_cast<uint16_t>(Square(r.y) * kSquares + Square(r.x));
    ++gSquareStart[gSquareOf[i] + 1];
  }
  for (int32_t s = 0; s < kSquares * kSquares; ++s) gSquareStart[s + 1] += gSquareStart[s];
  for (uint32_t i = 0; i < receivers; ++i) {
    if (gSquareOf[i] == UINT16_MAX) continue;
    gSorted[gSquareStart[gSquareOf[i]]++] = gReceivers[i];
  }
  // The fill moved each start to the next square's start: shift back.
  for (int32_t s = kSquares * kSquares; s > 0; --s) gSquareStart[s] = gSquareStart[s - 1];
  gSquareStart[0] = 0;
  const uint32_t gridded = gSquareStart[kSquares * kSquares];

  bool any = false;
  for (uint32_t i = 0; i < sources; ++i) {
    const Source& s = gSources[i];
    for (uint32_t k = 0; k < outliers; ++k) any |= Raise(s, gReceivers[gOutliers[k]]);
    if (!Sane(s.x) || !Sane(s.y) || !Sane(s.range)) {
      for (uint32_t k = 0; k < gridded; ++k) any |= Raise(s, gSorted[k]);
      continue;
    }
    if (s.range < 0) continue;  // between sane positions no distance is negative
    const int32_t x0 = Square(int64_t{s.x} - s.range), x1 = Square(int64_t{s.x} + s.range);
    const int32_t y0 = Square(int64_t{s.y} - s.range), y1 = Square(int64_t{s.y} + s.range);
    for (int32_t sy = y0; sy <= y1; ++sy) {
      const uint32_t end = gSquareStart[sy * kSquares + x1 + 1];
      for (uint32_t k = gSquareStart[sy * kSquares + x0]; k < end; ++k) any |= Raise(s, gSorted[k]);
    }
  }

  const int32_t sound = gMagicTable[MAGIC_MORALE].launchSound;
  const int32_t first = gMagicFirstSound[MAGIC_MORALE];
  // The sound has no unit to sound at: the pool's empty slot 0 is passed.
  if (any && sound != -1 && first >= 0 && gWorldGameHooks.requestUnitSound)
    gWorldGameHooks.requestUnitSound(first + sound, 0);
}
