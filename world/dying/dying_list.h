// The dying list: units whose death the world update registered play their
// death animation there, may lie as a corpse or ruin for a while, fade and
// are freed; wild units and units marked to respawn come back instead after
// their type's build time. Drawing shows dying units from the same list.
#pragma once

#include <cstdint>

// Ticks a fading unit stays on the map.
inline constexpr uint32_t DYING_FADE_TICKS = 220;
// Frames of a building's collapse animation.
inline constexpr uint32_t DYING_COLLAPSE_FRAMES = 19;
// Ticks a building without a collapse animation stands before it fades.
inline constexpr uint32_t DYING_BUILDING_STAND_TICKS = 216;
// The state word of a unit waiting to come back.
inline constexpr uint32_t DYING_RESPAWN_WAIT_STATE = 0x10000077;

// Once per simulation step, right after the world update: frees the units
// whose fade ended, revives the units placed again last step, and steps
// every other dying unit by its type's kind. Reads `next` before acting on a
// unit, so the walk survives every unit it frees or revives.
void UpdateDeadList();

// One step of a dying unit of kind 0, 1 or 3: a summoned unit's end, the
// respawn wait, the death animation and the corpse hold.
void UnitDyingStep(uint32_t unit);
// One step of a destroyed building: its collapse and ruin hold, or its
// stand before the fade.
void BuildingDyingStep(uint32_t unit);
