// The battle of the world runner: two armies of close-combat fighters, some
// with a weapon that hits everyone around its target, facing each other across
// open ground with wild beasts between them that strike back and come back
// after they die. The script sends idle fighters across, to attack-move,
// patrol or attack a chosen enemy.
#pragma once

#include "world/map/map_layers.h"
#include "world/runner/scenario_run.h"

// Unit types and weapons of the battle.
inline constexpr int32_t BATTLE_SOLDIER = 10;
inline constexpr int32_t BATTLE_BRUTE = 11;  // splash weapon
inline constexpr int32_t BATTLE_BEAST = 12;  // wild: respawns as a neutral
inline constexpr int32_t BATTLE_CLUB = 1;
inline constexpr int32_t BATTLE_MAUL = 2;
inline constexpr int32_t BATTLE_MAUL_RADIUS = 40;

// The battle's types and weapons (part of the scenario's types).
void BattleTypes();
// Places the armies (owners 0 and 1) and the beasts (owner 8) on open ground.
void BattlePlaceArmies(ScenarioRun& run);
// The orders of the battle's script at the current tick.
void BattleScriptTick(ScenarioRun& run);

// What the battle and the casters' scenario share: a close-combat fighter
// type, a point in the band of columns [x0, x1) of the map (middle rows), a
// unit placed whole at a point, and a point on the far side from `owner`.
void BattleFighter(int32_t type, int32_t weapon, uint32_t hp, uint32_t op, uint32_t dp, int32_t priority);
MapPoint BattleBand(ScenarioRandom& r, int32_t x0, int32_t x1);
uint32_t BattlePlace(int32_t type, uint32_t owner, MapPoint p);
MapPoint BattleEnemySide(ScenarioRandom& r, uint32_t owner);
