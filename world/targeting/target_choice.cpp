#include "world/targeting/target_choice.h"

#include "world/fog/unit_visibility.h"
#include "world/map/cell_passable.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/target_rules.h"
#include "world/types/unit_types.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

uint32_t Magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

int32_t MoveClassOf(const UnitRecord& r) {
  return r.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[r.type].moveType : -1;
}

// The building filter of automatic choice: out of building-attack mode only
// movable units (and a transformed unit the attacker's side sees), in it only
// buildings (and never such a transformed unit).
bool PassesBuildingFilter(const UnitRecord& a, uint32_t candidate) {
  const UnitRecord& c = UnitAt(candidate);
  const bool seenTransformed = (c.life & LIFE_TRANSFORMED) && UnitVisibleByAlliance(candidate, a.owner);
  if (!(a.orderFlags & ORDER_FLAG_BUILDING_ATTACK)) return seenTransformed || MoveClassOf(c) != MOVE_CLASS_BUILDING;
  return !seenTransformed && MoveClassOf(c) == MOVE_CLASS_BUILDING;
}

// The preference: a lower priority value, or an equal one at a distance key
// no greater than the best's. The best starts above every real pair.
struct Best {
  uint32_t unit = 0;
  uint32_t priority = 0xFFFFFFFF;
  uint32_t key = 0xFFFFFFFF;
  void Offer(uint32_t candidate, uint32_t distanceKey) {
    const auto p = static_cast<uint32_t>(gUnitTypes[UnitAt(candidate).type].counterPriority);
    if (p < priority || (p == priority && distanceKey <= key)) {
      unit = candidate;
      priority = p;
      key = distanceKey;
    }
  }
};

bool Eligible(uint32_t attacker, uint32_t candidate) {
  return PassesBuildingFilter(UnitAt(attacker), candidate) && UnitCanAttackTarget(attacker, candidate) &&
         TargetShownTo(attacker, candidate);
}

}  // namespace

uint32_t AcquireTarget(uint32_t attacker) {
  const UnitRecord& a = UnitAt(attacker);
  const int32_t found = UnitsInRadiusGather(attacker, UnitSearchRange(attacker));
  const UnitQueryResult* results = UnitQueryResults();
  const auto candidate = [&](const UnitQueryResult& e) {
    const UnitRecord& r = UnitAt(e.unit);
    if ((r.life & (LIFE_DEAD | LIFE_OUT_OF_WORLD)) || PlayerCountsAllied(a.owner, r.owner) || e.unit == attacker)
      return false;
    return Eligible(attacker, e.unit);
  };
  // The best pair of priority and distance decides; the nearest-first order
  // of the query matters only when several candidates share it (the one met
  // later wins), so the entries are sorted only then.
  Best best;
  int32_t sharing = 0;
  for (int32_t i = 0; i < found; ++i) {
    if (!candidate(results[i])) continue;
    const Best before = best;
    best.Offer(results[i].unit, static_cast<uint32_t>(results[i].distance));
    if (best.unit == before.unit) continue;  // a worse pair
    const bool same = best.priority == before.priority && best.key == before.key;
    sharing = same ? sharing + 1 : 1;
  }
  if (sharing <= 1) return best.unit;
  UnitQueryResultsSort();
  best = {};
  for (int32_t i = 0; i < found; ++i)
    if (candidate(results[i])) best.Offer(results[i].unit, static_cast<uint32_t>(results[i].distance));
  return best.unit;
}

uint32_t AcquireTargetByScan(uint32_t attacker) {
  const UnitRecord& a = UnitAt(attacker);
  const int32_t range = UnitSearchRange(attacker);
  Best best;
  for (uint32_t c = gMapHeaderBlock.unitLive; c != 0; c = UnitAt(c).next) {
    const UnitRecord& r = UnitAt(c);
    if ((r.life & (LIFE_DEAD | LIFE_OUT_OF_WORLD | LIFE_EFFECT_17 | LIFE_UNATTACKABLE)) ||
        PlayerCountsAllied(a.owner, r.owner) || c == attacker)
      continue;
    const int32_t dx = r.x - a.x, dy = r.y - a.y;
    const int32_t distance = ApproxDistance(dx, dy);
    if (distance > range) continue;
    if (!Eligible(attacker, c)) continue;
    const uint32_t ax = Magnitude(dx), ay = Magnitude(dy);
    best.Offer(c, static_cast<uint32_t>(distance) + ((ax < ay ? ax : ay) >> 2));
  }
  return best.unit;
}

uint32_t AcquireTargetInContact(uint32_t attacker) {
  const UnitRecord& a = UnitAt(attacker);
  for (uint32_t c = gMapHeaderBlock.unitLive; c != 0; c = UnitAt(c).next) {
    const UnitRecord& r = UnitAt(c);
    if ((r.life & (LIFE_DEAD | LIFE_OUT_OF_WORLD | LIFE_UNATTACKABLE)) || PlayerCountsAllied(a.owner, r.owner) ||
        c == attacker)
      continue;
    if (!PointInCollisionBox(attacker, r.x, r.y)) continue;
    if (UnitCanAttackTarget(attacker, c) && TargetShownTo(attacker, c)) return c;
  }
  return 0;
}
