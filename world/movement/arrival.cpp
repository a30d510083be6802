/*
 * Answers, from positions in the unit records, whether a unit has come close enough to a place or
 * a target. The tests differ in the point they measure to, in whether a dormant unit can pass, and
 * in whether the limit itself counts. They keep no state of their own.
 */
#include "world/movement/arrival.h"

#include "world/buildings/work_target.h"
#include "world/map/cell_queries.h"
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
  // A distance of exactly 32 passes here, while the strict tests further down refuse it.
  if (!UnitOffsetValid(u.target)) return ApproxDistance(u.targetX - u.x, u.targetY - u.y) <= kNear;
  const UnitRecord& t = UnitAt(u.target);
  if (IsMainBuildingType(static_cast<int32_t>(t.type))) return InReachOfWorkTarget(unit);
  return ApproxDistance(t.x - u.x, t.y - u.y) <= kNear;
}

bool UnitAtOrderPoint(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (u.dormant == 1) return false;
  // Each axis is tested alone, so a unit 32 pixels off on both still passes.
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

bool UnitBoxTouchesTarget(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  if (!UnitOffsetValid(u.target)) return false;
  const UnitRecord& t = UnitAt(u.target);
  const CollisionRect a = TypeCollisionRect(u.type), b = TypeCollisionRect(t.type);
  // In 64 bits: offsets and sizes come from the type records as they stand.
  const int64_t left = int64_t{u.x} + 2 * int64_t{a.left}, top = int64_t{u.y} + 2 * int64_t{a.top};
  // This is x + left + width moved out by -left: at x = 100 with left = -10 and width = 20, the
  // plain box 90 to 110 becomes 80 to 120.
  const int64_t right = int64_t{u.x} + a.width, bottom = int64_t{u.y} + a.height;
  const int64_t tLeft = int64_t{t.x} + b.left, tTop = int64_t{t.y} + b.top;
  const int64_t tRight = tLeft + b.width, tBottom = tTop + b.height;
  return tLeft < right && tTop < bottom && tRight > left && tBottom > top;
}
