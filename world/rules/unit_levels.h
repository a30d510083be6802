// Experience and levels: what the next level costs, how many growth points it
// brings, how the points are shared among the five stats (with draws from the
// synchronised generator) and the way back down.
#pragma once

#include <cstdint>

#include "world/random/game_random.h"

struct UnitRecord;

// level x the type's experience step + its experience base - the owner's
// experience reduction; at least 1.
int32_t UnitExpForNextLevel(const UnitRecord& unit);
// The growth points of the next level by the type's level-point formula.
int32_t UnitLevelPoints(const UnitRecord& unit);
// A source of draws in [0, bound).
using LevelDraw = uint32_t (*)(uint32_t bound);

// Shares the next level's points among hit points, mana, attack, defence and
// VP by the type's growth weights; five draws a round from `draw` (the
// synchronised generator in a game; a level-up outside a game passes a
// generator of its own so that it leaves the game's untouched). The caller
// counts the level.
void UnitLevelUp(UnitRecord& unit, LevelDraw draw = GameRandom);
// Takes a level's growth away again with fresh draws (nothing at level 0);
// the level stays, the caller lowers it.
void UnitLevelDown(UnitRecord& unit);
// Turns stored experience into levels, up to UNIT_LEVEL_MAX (experience that
// would pay for more is dropped); on a gain starts the level-up effect and
// answers true.
bool UnitGainExperience(uint32_t unit);

// Plugs these rules into the items' hooks (level up and down, experience).
void UnitLevelRulesInstall();
