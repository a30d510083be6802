// The economy of the world runner: four players on open ground, each with a
// finished main building, a barracks and a laboratory beside a field of
// resource cells, workers, a remote worker and a transport. The script puts
// idle workers to gathering, building farms and repairing, loads workers into
// the transport and sets them down again, and has the buildings train
// workers and soldiers and research an upgrade, paid as the command layer
// pays; now and then a building is damaged or a farm under construction is
// cancelled.
#pragma once

#include "world/runner/scenario_run.h"

// Unit types and the upgrade of the economy.
inline constexpr int32_t ECONOMY_WORKER = 20;
inline constexpr int32_t ECONOMY_SOLDIER = 21;
inline constexpr int32_t ECONOMY_TRANSPORT = 22;
inline constexpr int32_t ECONOMY_MAIN = 96;
inline constexpr int32_t ECONOMY_FARM = 98;
inline constexpr int32_t ECONOMY_BARRACKS = 101;
inline constexpr int32_t ECONOMY_LAB = 102;
inline constexpr int32_t ECONOMY_UPGRADE = 10;
inline constexpr int32_t ECONOMY_PLAYERS = 4;

// The economy's types and upgrade (part of the scenario's types).
void EconomyTypes();
// A building type of the economy: 2 x 2 cells with a box of the same size,
// self-healing, its exit below it, a work animation of 6 frames.
void EconomyBuildingType(int32_t type, uint32_t hp, int32_t supply, int32_t buildTime, int32_t costA);
// The players' bases, fields and units; `units` workers in all.
void EconomyPlaceBases(ScenarioRun& run);
// The orders of the economy's script at the current tick.
void EconomyScriptTick(ScenarioRun& run);
