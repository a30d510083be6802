// Where hit points fall: a hit on one unit and the three forms that spread
// damage over an area. A shield absorbs first, a building under construction
// takes double, a survivor reacts and alerts its owner, and a unit whose hit
// points run out is marked for death and its killer credited.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

// A hit of `amount` from the attacker on the target; with a radius the area
// around `point` takes the rules' damage instead (the amount unused), and
// without a target only the area is hit. True when the target is killed or
// no longer there (always false without a target).
bool DamageUnit(uint32_t attacker, uint32_t target, int32_t amount, int32_t radius, MapPoint point, uint32_t classMask,
                int32_t friendlyFire);
// Every live unit around the point whose movement class is in the mask, each
// hit for the attacker's rules damage: units with a linear fall-off over the
// radius, buildings whole when the point lies in their selection rectangle.
// Allies are spared unless friendlyFire is 1; the primary target never is.
void AreaDamageByRules(uint32_t attacker, uint32_t primary, MapPoint point, int32_t radius, uint32_t classMask,
                       int32_t friendlyFire);
// The same with a fixed amount for every victim; radius 0 hits the primary
// target alone. A source out of the world (not inside a transport) deals
// nothing.
void AreaDamageFixed(uint32_t source, uint32_t primary, MapPoint point, int32_t radius, int32_t amount,
                     uint32_t classMask, int32_t friendlyFire);
// As AreaDamageFixed for victims whose type has one of the self-target flags;
// radius 0 deals nothing.
void AreaDamageByFlags(uint32_t source, uint32_t primary, MapPoint point, int32_t radius, int32_t amount,
                       uint32_t targetFlags, int32_t friendlyFire);
