// A map's scenario scripting as one packed block: up to 1,024 triggers of
// one condition and one action each, 64 named teams of units, 64 named map
// rectangles and the scenario counters. It lies in memory exactly as in the
// container member "TRIGGERS" of maps and saved games, little-endian and
// packed to the byte, and is saved whole with a game so that a resumed game
// continues every trigger where it stood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int TRIGGER_COUNT = 1024;
inline constexpr int TRIGGER_TEAMS = 64;
inline constexpr int TRIGGER_TEAM_MEMBERS = 64;
inline constexpr int TRIGGER_LOCATIONS = 64;
inline constexpr int TRIGGER_SPECIAL_COUNTS = 26;
inline constexpr int TRIGGER_ACTION_BYTES = 1360;
inline constexpr uint32_t TRIGGER_BLOCK_SIZE = 1'607'540;
inline constexpr uint32_t TRIGGER_MEMBER_INDEX = 5;  // "TRIGGERS" in a map or saved game
inline constexpr int TRIGGER_ACTION_NEITHER_PHASE = 121;

#pragma pack(push, 1)

// A named group of placed units. Members are unit numbers (the unit's byte
// offset in the unit pool / 464); 0 is an empty slot.
struct TriggerTeam {
  char name[32];
  uint32_t timerStart;  // tick at which a timer condition started
  uint8_t reserved36[4];
  int32_t memberCount;  // lowered as members die
  int32_t members[TRIGGER_TEAM_MEMBERS];
  uint8_t inUse;
  uint8_t reserved301[31];
};

// A named rectangle of the map in pixels, right and bottom edges included.
struct TriggerLocation {
  char name[32];
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  uint8_t inUse;
  uint8_t reserved49[31];
};

struct TriggerCondition {
  int32_t code;  // 0-48
  int32_t p[8];  // some conditions keep their state here
};

struct TriggerAction {
  int32_t code;  // 0-121
  uint8_t params[TRIGGER_ACTION_BYTES];  // i32 parameters, texts or tables
};

struct TriggerRecord {
  uint8_t fired;    // ran its action and is done
  uint8_t keep;     // not marked fired after its action: runs again while its condition holds
  uint8_t inUse;    // the slot holds a trigger
  uint8_t enabled;  // takes part
  uint32_t firedTick;
  char name[136];
  TriggerCondition condition;
  TriggerAction action;
};

struct TriggerBlock {
  uint32_t triggerCount;  // kept by the editor, never read by the game
  int32_t specialCounts[TRIGGER_SPECIAL_COUNTS];
  uint32_t teamCount;  // kept by the editor
  TriggerTeam teams[TRIGGER_TEAMS];
  uint32_t locationCount;  // kept by the editor
  TriggerLocation locations[TRIGGER_LOCATIONS];
  TriggerRecord triggers[TRIGGER_COUNT];  // evaluated in this order
};

#pragma pack(pop)

static_assert(sizeof(TriggerTeam) == 332 && offsetof(TriggerTeam, memberCount) == 40 &&
              offsetof(TriggerTeam, members) == 44 && offsetof(TriggerTeam, inUse) == 300);
static_assert(sizeof(TriggerLocation) == 80 && offsetof(TriggerLocation, bottom) == 44 &&
              offsetof(TriggerLocation, inUse) == 48);
static_assert(sizeof(TriggerCondition) == 36 && sizeof(TriggerAction) == 1364);
static_assert(sizeof(TriggerRecord) == 1544 && offsetof(TriggerRecord, firedTick) == 4 &&
              offsetof(TriggerRecord, name) == 8 && offsetof(TriggerRecord, condition) == 144 &&
              offsetof(TriggerRecord, action) == 180);
static_assert(sizeof(TriggerBlock) == TRIGGER_BLOCK_SIZE && offsetof(TriggerBlock, specialCounts) == 4 &&
              offsetof(TriggerBlock, teamCount) == 108 && offsetof(TriggerBlock, teams) == 112 &&
              offsetof(TriggerBlock, locationCount) == 21360 && offsetof(TriggerBlock, locations) == 21364 &&
              offsetof(TriggerBlock, triggers) == 26484);

extern TriggerBlock gTriggerBlock;

// Every byte zero, then every trigger enabled.
void TriggerBlockReset();
// Loads member `index` of the container. A member no larger than the block
// is read over a freshly reset block (what a shorter member does not hold is
// as the reset leaves it, never the previous map's) and gives true; a member
// that cannot be loaded or is larger gives false and leaves the block as it was.
bool TriggerBlockLoad(std::string_view containerPath, uint32_t index);
// Reads the "TRIGGERS" member into `destination` only when its unpacked size
// is exactly `count` bytes.
bool TriggerBlockReadMember(std::string_view containerPath, void* destination, uint32_t count);
// Adds the whole block as member "TRIGGERS" (compressed).
bool TriggerBlockSave(std::string_view containerPath);

// The first team in use one of whose 64 member slots (past its member count
// too) names `unitNumber`; -1 when none.
int32_t TriggerTeamOfUnit(uint32_t unitNumber);
// The pass an action code runs in: 1 (each drawn frame) for the text, view
// and display codes, 0 (each tick) for the others up to 120, -1 for 121 and
// codes outside the table.
int32_t TriggerActionPhase(int32_t code);

// Slot numbering for the editor: how many of slots 0..n-1 are in use, the
// index of the n-th in use (from 0; 0 when there are fewer) and the first
// slot free (-1 when none).
int32_t TriggerCountUsedLocations(int32_t n);
int32_t TriggerNthUsedLocation(int32_t n);
int32_t TriggerFirstFreeLocation();
int32_t TriggerCountUsedTeams(int32_t n);
int32_t TriggerNthUsedTeam(int32_t n);
int32_t TriggerFirstFreeTeam();
int32_t TriggerCountUsedTriggers(int32_t n);
int32_t TriggerNthUsedTrigger(int32_t n);
int32_t TriggerFirstFreeTrigger();
