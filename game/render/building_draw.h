// Buildings (types 96-169) on the screen: construction stages, the completed
// frame with its looping, attack or production animation, fires while
// damaged, explosions and rubble once destroyed. While drawing, a building
// leaves a note of how it looked in the local player's memory grid (fog grid
// 2: frame, damage fade, under construction) and its fire level in fog grid
// 1, from which a remembered building (draw-list kind 10) is drawn again
// once its cell is out of sight. Also the picture of the placement preview.
// Fires, explosions and rubble come from the system sprite groups loaded at
// boot.
#pragma once

#include <cstdint>

#include "world/services/draw_list.h"

// Fields of a building's note in fog grid 2 that the drawing writes.
inline constexpr int NOTE_FRAME_SHIFT = 18;        // bits 18-21, frames 0-15
inline constexpr int NOTE_ALPHA_SHIFT = 22;        // bits 22-26
inline constexpr uint32_t NOTE_UNDER_CONSTRUCTION = 1u << 31;
// The fire level in fog grid 1: the fire frame base + 1, 0 for no fire.
inline constexpr int NOTE_FIRE_SHIFT = 12;         // bits 12-17

// The building branch of the unit drawer: the building (pool offset) at its
// screen position. The team-colour slot is set by the caller.
void DrawBuilding(uint32_t unit, int32_t x, int32_t y);
// Draw-list routine of kind 10: the record's flags are the note, its sprite
// the frame the note names.
void DrawRememberedBuilding(const DrawRecord& record);
// The building picture of the placement preview, in the local player's team
// colours.
void DrawBuildingPreview(int32_t type, int32_t x, int32_t y);

// The damage-fade alpha: 31 x hit points / maximum (inside 0-31) + 6, kept
// within 10-31; 31 (opaque) for a maximum of 0.
int32_t BuildingFadeAlpha(int32_t hp, int32_t maxHp);
