#include "world/movement/arrival.h"

#include "world/buildings/work_target.h"
#include "world/targeting/approx_distance.h"
#include "world/targeting/unit_sight_range.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kNear = 32;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

bool UnitNearTarget(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (!UnitOffsetValid(u.target)) return ApproxDistance(u.targetX - u.x, u.targetY - u.y) <= kNear;
  const UnitRecord& t = UnitAt(u.target);
  if (IsMainBuildingType(static_cast<int32_t>(t.type))) return InReachOfWorkTarget(unit);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= kNear;
}

bool UnitAtOrderPoint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (u.dormant == 1) return false;
  return Abs(u.targetX - u.x) <= kNear && Abs(u.targetY - u.y) <= kNear;
}

bool UnitNearSecondPoint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  return ApproxDistance(u.orderX - u.x, u.orderY - u.y) < kNear;
}

bool UnitNearTargetPoint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  return u.dormant != 1 && ApproxDistance(u.targetX - u.x, u.targetY - u.y) < kNear;
}

bool UnitWithinHalfSight(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  return u.dormant != 1 && ApproxDistance(u.targetX - u.x, u.targetY - u.y) <= UnitSightRange(unit) / 2;
}
