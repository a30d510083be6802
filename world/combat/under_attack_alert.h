// The local player's under-attack alert: at most one every ten seconds of the
// millisecond clock, a minimap ping, the announcement and the tribe's voice.
// Local state only: it never changes the world.
#pragma once

#include <cstdint>

#include "world/map/map_layers.h"

inline constexpr uint32_t UNDER_ATTACK_ALERT_WAIT = 10000;  // milliseconds
inline constexpr int32_t UNDER_ATTACK_MESSAGE_LINE = 99;

// The map point of the latest event told to the local player.
extern MapPoint gLastAlertPoint;

// Only for a victim of the local player hit by another player's unit.
void UnderAttackAlert(uint32_t attacker, uint32_t victim);
// No alert told yet: the next one is not held back.
void UnderAttackAlertReset();
