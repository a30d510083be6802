// The battle of the world runner: two armies of close-combat fighters, some
// with a weapon that hits everyone around its target, facing each other across
// open ground with wild beasts between them that strike back and come back
// after they die. The script sends idle fighters across, to attack-move,
// patrol or attack a chosen enemy.
#pragma once

#include "world/runner/scenario.h"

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
