// The computer players' shared block: every value their scripts set and
// their decision steps keep between turns, one entry (or row of entries) per
// player 0-7. It is saved whole with every game as the container member "AI"
// and read back with it, so a resumed game continues the same branches and
// plans. Unit references are unit-pool offsets (slot x 464), 0 for none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/records/packed.h"

inline constexpr int AI_PLAYER_COUNT = 8;
inline constexpr int AI_BASES = 6;
inline constexpr int AI_GROUPS = 32;
inline constexpr int AI_TASK_SLOTS = 4;
inline constexpr int AI_UNIT_TYPES = 170;
inline constexpr int AI_UPGRADES = 64;
inline constexpr int AI_GROUP_KINDS = 34;  // kinds 0-33
inline constexpr uint32_t AI_STATE_SIZE = 40'320;
inline constexpr uint32_t AI_STATE_MEMBER_INDEX = 19;  // "AI" in a map or saved game

struct FEN_PACKED AiPoint {
  int32_t x;
  int32_t y;
};
FEN_RECORD_SIZE(AiPoint, 8);

// A task group of one player's units; group 0 stands for none.
struct FEN_PACKED AiGroup {
  int32_t count;     // members, recounted every army step
  int32_t kind;      // 0 free, else what the group does (0-33)
  int32_t arrived;   // members that reached the group's point this step
  int32_t age;       // steps spent in the current kind
  int32_t strength;  // defence groups: hp + attack + defence of members; expansion groups: the building type
  uint32_t unit;     // the base building, escorted unit or target
  int32_t x;         // the group's point: pixels, cells for worker groups
  int32_t y;
  int32_t base;      // base index of worker and expansion groups (0-5)
  int32_t linked;    // the group this one escorts, carries or waits for (0-31)
  uint8_t reserved40[48];
};
FEN_RECORD_SIZE(AiGroup, 88);
FEN_RECORD_OFFSET(AiGroup, unit, 20);
FEN_RECORD_OFFSET(AiGroup, base, 32);
FEN_RECORD_OFFSET(AiGroup, linked, 36);

using AiPlayerWords = int32_t[AI_PLAYER_COUNT];

struct FEN_PACKED AiState {
  AiPlayerWords disabled;  // 1: the decision steps do not run
  AiPlayerWords gatherPriority;
  AiPlayerWords gatherPriority2;
  AiPlayerWords noBuilderBery;  // percent: workers per base = resource cells x this / 100
  AiPlayerWords baseCount;      // bases found, -1 before the first scan
  uint32_t bases[AI_PLAYER_COUNT][AI_BASES];
  AiPoint resourcePoints[AI_PLAYER_COUNT][AI_BASES];  // cells
  int32_t resourceCells[AI_PLAYER_COUNT][AI_BASES];
  int32_t resourceTotal[AI_PLAYER_COUNT][AI_BASES];
  int32_t resourceLeft[AI_PLAYER_COUNT][AI_BASES];
  int32_t baseFlags[AI_PLAYER_COUNT][AI_BASES];  // 1 expansion started, 2 resources used up
  AiPlayerWords newBaseBery;
  AiPlayerWords unitMakePriority;
  AiPlayerWords unitMakePriority2;
  AiPlayerWords analysedBase;
  AiPlayerWords anchorDistance;
  AiPlayerWords facing;  // 1-8 toward the enemy, 0 none
  AiPoint anchor[AI_PLAYER_COUNT];  // cells
  AiPlayerWords noSupply;
  AiPlayerWords noSupplyByUnit;
  AiPlayerWords reserved720;
  AiPoint placeClass1[AI_PLAYER_COUNT][2];
  AiPoint placeClass2[AI_PLAYER_COUNT][3];
  AiPoint placeClass3[AI_PLAYER_COUNT][2];
  AiPoint placeClass4[AI_PLAYER_COUNT][3];
  AiPoint placeClass5[AI_PLAYER_COUNT];
  AiPlayerWords unitByEnemy;
  uint8_t reservedA20[192];
  AiPlayerWords reservedSpend;
  int32_t makeTargets[AI_PLAYER_COUNT][AI_UNIT_TYPES];
  int32_t extraTargets[AI_PLAYER_COUNT][AI_UNIT_TYPES];
  AiPlayerWords enemy;
  uint32_t enemyTarget[AI_PLAYER_COUNT];
  AiPoint attackTarget[AI_PLAYER_COUNT];  // pixels
  AiPlayerWords waveCount;
  AiPlayerWords lastWaveCount;
  AiPlayerWords attackState;  // 1 a wave may leave, 22 one is under way
  AiPlayerWords lastAttackTick;
  AiPlayerWords attackInterval;  // seconds
  AiPlayerWords attackCounter;
  AiPlayerWords attackWinable;
  AiPlayerWords attackByEnemy;
  AiPlayerWords attackBack;
  AiPlayerWords attackUnit;
  AiPlayerWords attackUnitPs;
  AiPlayerWords exceptTriggerTeam;
  AiPlayerWords reserved3780;
  AiGroup groups[AI_PLAYER_COUNT][AI_GROUPS];
  AiPlayerWords attackMove;
  AiPoint movePoint[AI_PLAYER_COUNT];  // pixels
  AiPlayerWords hunt;
  AiPlayerWords huntFound;
  struct FEN_PACKED HuntPoint {
    AiPoint point;  // pixels
    uint8_t reserved[24];
  } huntPoint[AI_PLAYER_COUNT];
  AiPlayerWords defensePos;
  struct FEN_PACKED DefensePoints {
    AiPoint first;  // pixels
    uint8_t reserved[40];
  } defensePoints[AI_PLAYER_COUNT];
  AiPoint taskSlots[AI_PLAYER_COUNT][AI_TASK_SLOTS];  // threat points, x = -1 free
  AiPlayerWords defenseTower;
  AiPlayerWords upgradePriority;
  AiPlayerWords upgradePriority2;
  AiPlayerWords upgradeLimit;
  AiPlayerWords upgradeBery;
  AiPlayerWords upgradeExp;
  AiPlayerWords upgradeDetect;
  AiPlayerWords upgradeSaving;
  int32_t upgradeRequests[AI_PLAYER_COUNT][AI_UPGRADES];
  AiPlayerWords island;
  AiPlayerWords runCount;
  AiPlayerWords scriptMember;  // -1 none
  AiPoint rallyPoint[AI_PLAYER_COUNT];  // cells
};
FEN_RECORD_SIZE(AiState, AI_STATE_SIZE);
FEN_RECORD_OFFSET(AiState, gatherPriority, 0x20);
FEN_RECORD_OFFSET(AiState, gatherPriority2, 0x40);
FEN_RECORD_OFFSET(AiState, noBuilderBery, 0x60);
FEN_RECORD_OFFSET(AiState, baseCount, 0x80);
FEN_RECORD_OFFSET(AiState, bases, 0xa0);
FEN_RECORD_OFFSET(AiState, resourcePoints, 0x160);
FEN_RECORD_OFFSET(AiState, resourceCells, 0x2e0);
FEN_RECORD_OFFSET(AiState, resourceTotal, 0x3a0);
FEN_RECORD_OFFSET(AiState, resourceLeft, 0x460);
FEN_RECORD_OFFSET(AiState, baseFlags, 0x520);
FEN_RECORD_OFFSET(AiState, newBaseBery, 0x5e0);
FEN_RECORD_OFFSET(AiState, unitMakePriority, 0x600);
FEN_RECORD_OFFSET(AiState, unitMakePriority2, 0x620);
FEN_RECORD_OFFSET(AiState, analysedBase, 0x640);
FEN_RECORD_OFFSET(AiState, anchorDistance, 0x660);
FEN_RECORD_OFFSET(AiState, facing, 0x680);
FEN_RECORD_OFFSET(AiState, anchor, 0x6a0);
FEN_RECORD_OFFSET(AiState, noSupply, 0x6e0);
FEN_RECORD_OFFSET(AiState, noSupplyByUnit, 0x700);
FEN_RECORD_OFFSET(AiState, reserved720, 0x720);
FEN_RECORD_OFFSET(AiState, placeClass1, 0x740);
FEN_RECORD_OFFSET(AiState, placeClass2, 0x7c0);
FEN_RECORD_OFFSET(AiState, placeClass3, 0x880);
FEN_RECORD_OFFSET(AiState, placeClass4, 0x900);
FEN_RECORD_OFFSET(AiState, placeClass5, 0x9c0);
FEN_RECORD_OFFSET(AiState, unitByEnemy, 0xa00);
FEN_RECORD_OFFSET(AiState, reservedA20, 0xa20);
FEN_RECORD_OFFSET(AiState, reservedSpend, 0xae0);
FEN_RECORD_OFFSET(AiState, makeTargets, 0xb00);
FEN_RECORD_OFFSET(AiState, extraTargets, 0x2040);
FEN_RECORD_OFFSET(AiState, enemy, 0x3580);
FEN_RECORD_OFFSET(AiState, enemyTarget, 0x35a0);
FEN_RECORD_OFFSET(AiState, attackTarget, 0x35c0);
FEN_RECORD_OFFSET(AiState, waveCount, 0x3600);
FEN_RECORD_OFFSET(AiState, lastWaveCount, 0x3620);
FEN_RECORD_OFFSET(AiState, attackState, 0x3640);
FEN_RECORD_OFFSET(AiState, lastAttackTick, 0x3660);
FEN_RECORD_OFFSET(AiState, attackInterval, 0x3680);
FEN_RECORD_OFFSET(AiState, attackCounter, 0x36a0);
FEN_RECORD_OFFSET(AiState, attackWinable, 0x36c0);
FEN_RECORD_OFFSET(AiState, attackByEnemy, 0x36e0);
FEN_RECORD_OFFSET(AiState, attackBack, 0x3700);
FEN_RECORD_OFFSET(AiState, attackUnit, 0x3720);
FEN_RECORD_OFFSET(AiState, attackUnitPs, 0x3740);
FEN_RECORD_OFFSET(AiState, exceptTriggerTeam, 0x3760);
FEN_RECORD_OFFSET(AiState, reserved3780, 0x3780);
FEN_RECORD_OFFSET(AiState, groups, 0x37a0);
FEN_RECORD_OFFSET(AiState, attackMove, 0x8fa0);
FEN_RECORD_OFFSET(AiState, movePoint, 0x8fc0);
FEN_RECORD_OFFSET(AiState, hunt, 0x9000);
FEN_RECORD_OFFSET(AiState, huntFound, 0x9020);
FEN_RECORD_OFFSET(AiState, huntPoint, 0x9040);
FEN_RECORD_OFFSET(AiState, defensePos, 0x9140);
FEN_RECORD_OFFSET(AiState, defensePoints, 0x9160);
FEN_RECORD_OFFSET(AiState, taskSlots, 0x92e0);
FEN_RECORD_OFFSET(AiState, defenseTower, 0x93e0);
FEN_RECORD_OFFSET(AiState, upgradePriority, 0x9400);
FEN_RECORD_OFFSET(AiState, upgradePriority2, 0x9420);
FEN_RECORD_OFFSET(AiState, upgradeLimit, 0x9440);
FEN_RECORD_OFFSET(AiState, upgradeBery, 0x9460);
FEN_RECORD_OFFSET(AiState, upgradeExp, 0x9480);
FEN_RECORD_OFFSET(AiState, upgradeDetect, 0x94a0);
FEN_RECORD_OFFSET(AiState, upgradeSaving, 0x94c0);
FEN_RECORD_OFFSET(AiState, upgradeRequests, 0x94e0);
FEN_RECORD_OFFSET(AiState, island, 0x9ce0);
FEN_RECORD_OFFSET(AiState, runCount, 0x9d00);
FEN_RECORD_OFFSET(AiState, scriptMember, 0x9d20);
FEN_RECORD_OFFSET(AiState, rallyPoint, 0x9d40);

extern AiState gAiState;

// Fills the block with zero bytes and reads member `index` of the container
// into it. A member larger than the block is refused (the block is then all
// zero); a shorter one leaves the rest zero.
bool AiStateLoad(std::string_view containerPath, uint32_t index);
// Appends the block as member "AI" of the container.
bool AiStateSave(std::string_view containerPath);
// Sets the player's entries to their defaults; the gathering and defence
// points start at the player's start location.
void AiResetPlayer(int player);
// All zero (a new session and the tests).
void AiStateClear();

// Checks a block that came from a file before it is put in force: unit
// references are 0 or unit-pool offsets, and the fields used as indexes or
// counts lie in their ranges. False, with the offending field named in
// `field` (for example "groups[3][7].kind"), when one does not.
bool AiStateCheck(const AiState& state, std::string& field);

// Reads the group of a unit's status byte: 1-31 a group of its owner, 0 and
// any value above 31 none.
inline int32_t AiGroupOfByte(uint32_t groupByte) {
  const uint32_t g = groupByte & 0xFF;
  return g < static_cast<uint32_t>(AI_GROUPS) ? static_cast<int32_t>(g) : 0;
}
