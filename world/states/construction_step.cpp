#include "world/states/build_repair_states.h"

#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

bool ConstructionStep(uint32_t b, bool setFull) {
  UnitRecord& r = UnitAt(b);
  const UnitTypeRecord& t = gUnitTypes[r.type];
  const int64_t time = t.buildTime, full = t.hp;
  if (time <= 0 || r.progress >= time) return true;
  r.progress += 1;
  r.bag[1] += static_cast<int32_t>(t.hp);
  // Each whole build time in the accumulator buys one hit point until the
  // hit points are full; one more whole build time then completes it.
  const int64_t steps = static_cast<int64_t>(r.bag[1]) >= time ? r.bag[1] / time : 0;
  const int64_t room = full > r.hp ? full - r.hp : 0;
  if (steps > room) {
    r.bag[1] = static_cast<int32_t>(r.bag[1] - room * time);
    r.hp = static_cast<int32_t>(r.hp + room);
    if (setFull) r.hp = static_cast<int32_t>(full);
    return true;
  }
  r.bag[1] = static_cast<int32_t>(r.bag[1] - steps * time);
  r.hp = static_cast<int32_t>(r.hp + steps);
  return false;
}
