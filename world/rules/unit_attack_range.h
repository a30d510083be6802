// A unit's attack range against a target and the bonuses its level adds to
// its range, its attack delay and its casting.
#pragma once

#include <cstdint>

// The type's air range against a Sky target, else its ground range; plus the
// level's range bonus, the owner's range bonus for the type (none for owners
// 8 and above) and the range of the carried items.
int32_t UnitAttackRange(uint32_t unit, uint32_t target);

// Attack delay x level x the type's delay step / 100 (unsigned), plus the
// owner's attack-delay reduction for the type (owners below 8).
int32_t UnitLevelDelayBonus(uint32_t unit);
// level x the type's range step, at most the type's range cap.
int32_t UnitLevelRangeBonus(uint32_t unit);
// level x the type's casting step, at most the type's casting cap.
int32_t UnitLevelCastBonus(uint32_t unit);
