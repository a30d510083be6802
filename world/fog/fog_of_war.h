// What each player sees: the sight of every unit marked into the fog grids
// once per simulation tick, and the passes that forget or reveal the map.
#pragma once

#include <cstdint>

#include "world/services/game_hooks.h"

// The game's fog option (the one word of its setup data, read through the
// game's hooks): nonzero recomputes sight every 64 ticks so that cells out
// of sight fall back to explored; zero keeps cells visible once seen.
inline uint32_t FogOption() { return gWorldGameHooks.fogOption ? gWorldGameHooks.fogOption() : 1; }

// One tick: every 64 ticks the current sight is cleared, then every live unit
// in the world and every dying unit marks its sight.
void UpdateFog();
// Forgets all sight and exploration.
void FogClearVisible();
// Makes every cell (with the fog option set, every explored cell) visible
// and explored for the local player. Only the local player's bits change:
// the reveal is asked on one machine alone, and the players' sight in the
// third grid is shared state that every machine must compute alike.
void FogRevealAll();

// One sight pass: cells within `radius` cells (by max + min / 2) of the
// centre cell, reached by rays that stop at ground higher than `height`,
// take `mask1` in the first grid and `mask3` in the third; the cells where a
// ray reaches the radius take only the explored bit of `mask1`. When `mask1`
// holds the visible bit, each visible cell is also copied into the local
// player's memory. A centre off the map marks nothing.
struct FogSight {
  int32_t cellX, cellY;
  int32_t radius;
  int32_t height;
  uint32_t mask1, mask3;
};
void FogMarkSight(const FogSight& sight);

// A live unit's sight with its own masks: its owner's detection and vision
// masks, and the local player's bits when the owner shares vision with it.
void FogMarkUnitSight(uint32_t unit);
// The same sight circle (centre, radius, viewer height) with the given
// first-grid bits and nothing in the third grid: a reveal for the local
// player that shares nothing.
void FogMarkUnitSightAs(uint32_t unit, uint32_t mask1);
// Radius 2 from any height around the first unit, for the second unit's
// owner's vision (no detection).
void FogRevealAround(uint32_t unit, uint32_t other);
// A dying unit's sight: radius 5 without a hold, and with one radius 5 for
// its first quarter, 2 until its half and nothing after.
void FogMarkDyingUnit(uint32_t unit);
