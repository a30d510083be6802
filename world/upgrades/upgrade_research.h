// Each player's upgrades: the level reached and the research flags (in the
// header block, player p and upgrade u at p x 256 + u x 4), the bonus tables
// the levels raise, and the tests, payments and steps of research.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

// Answers of the availability tests.
inline constexpr int32_t UPGRADE_AVAILABLE = -1;
inline constexpr int32_t UPGRADE_SHORT_A = 0;
inline constexpr int32_t UPGRADE_SHORT_B = 1;
inline constexpr int32_t UPGRADE_AT_MAXIMUM = 3;  // also for an upgrade or player number outside the tables
inline constexpr int32_t UPGRADE_TYPE_MISSING = 4;
inline constexpr int32_t UPGRADE_PENDING = 16;

// Research flags (byte 1 of an upgrade's state).
inline constexpr uint8_t UPGRADE_RESEARCHING = 1;
inline constexpr uint8_t UPGRADE_QUEUED = 2;

inline constexpr int32_t UPGRADE_EXPERIENCE = 43;  // also lowers the experience units need

// What a level of upgrade 43 asks of the unit rules: the level gain of one
// unit whose stored experience may now pay for more levels.
struct UpgradeHooks {
  void (*gainExperience)(uint32_t unit) = nullptr;
};
TABLE_ENTRIES(UpgradeHooks, gainExperience)
extern UpgradeHooks gUpgradeHooks;

// The level byte and flag byte of player p's upgrade u (p 0-7, u 0-63); 0
// for numbers outside the tables.
uint8_t UpgradeLevel(int32_t p, int32_t u);
uint8_t UpgradeFlags(int32_t p, int32_t u);

int32_t UpgradeAvailability(int32_t u, int32_t p);
int32_t UpgradeAvailability2(int32_t u, int32_t p);  // the command layer's copy of the same test
int32_t UpgradeRequirementsMet(int32_t u, int32_t p);

// Starts research of u at the building (a unit offset); the answer of
// UpgradeRequirementsMet (UPGRADE_AVAILABLE when started).
int32_t UpgradeStart(uint32_t building, int32_t u);
// One tick of the building's research; true when it finished.
bool UpgradeResearchTick(uint32_t building);
// One more level of u for player p with its bonuses; nothing at level 255.
void UpgradeLevelUp(int32_t p, int32_t u);
void UpgradeClearPending(int32_t u, int32_t p);

// Takes both costs of the next level, or nothing when either resource falls
// short; true when paid. A refund gives back the costs of the next level,
// which is what a payment took while the level stands.
bool UpgradePay(int32_t u, int32_t p);
void UpgradeRefund(int32_t u, int32_t p);

// What one trip of a gatherer carries: 12 and its owner's bonus.
int32_t UnitGatherLoad(uint32_t unit);
// What a transport holds: its type's cargo size and its owner's capacity
// bonus for the type.
int32_t UnitCargoCapacity(uint32_t unit);
