// The values the trigger wizard's two pages hold while a trigger is edited,
// the order in which their lists offer the codes, and how the values are
// stored into a trigger record and read back from one. Team, location and
// trigger values are positions among the entries in use; the record holds
// their slot numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scripting/triggers/trigger_block.h"

inline constexpr int kConditionOrderSlots = 48;
inline constexpr int kActionOrderSlots = 121;
inline constexpr int kPlayerSlots = 8;
inline constexpr int kAvailabilityUnits = 96;
inline constexpr int kAvailabilityBuildings = 74;
// Texts the parameter area holds: an action text (codes 1 and 34) of at most
// 511 bytes, a whole text (code 13) of 1,359 and a new name of 1,355.
inline constexpr size_t kShortTextBytes = 511;
inline constexpr size_t kWholeTextBytes = TRIGGER_ACTION_BYTES - 1;
inline constexpr size_t kNewNameBytes = TRIGGER_ACTION_BYTES - 4 - 1;
inline constexpr size_t kTriggerNameBytes = 135;

// Slot i holds the code of list entry i plus 1; 0 is an unused slot.
extern const std::array<uint8_t, kConditionOrderSlots> kConditionOrder;
extern const std::array<uint8_t, kActionOrderSlots> kActionOrder;

int32_t ConditionCodeFromIndex(int32_t index);
int32_t IndexFromConditionCode(int32_t code);  // 0 when not offered
int32_t ActionCodeFromIndex(int32_t index);
int32_t IndexFromActionCode(int32_t code);  // 0 when not offered
bool ConditionCodeListed(int32_t code);
bool ActionCodeListed(int32_t code);

struct ConditionFields {
  int32_t selection = 0, keep = 0, code = 0;
  int32_t number = 0, player = 0, score = 0, resource = 0, count = 0, count2 = 0, upgrade = 0, location = 0,
          team = 0, command = 0, trigger = 0, specialIndex = 0, value = 0, special = 0, direction = 0,
          unitType = 0;
};

struct ActionFields {
  ActionFields();
  int32_t unitType = 0, unitType2 = 0;
  std::array<int32_t, kPlayerSlots> allies{}, vision{};
  uint8_t unitAvailability[kPlayerSlots][kAvailabilityUnits];
  uint8_t buildingAvailability[kPlayerSlots][kAvailabilityBuildings];
  int32_t magic = 0, selection = 0, code = 0, location = 0;
  std::string text;  // CP949
  int32_t count = 0, player = 0, player2 = 0, location2 = 0, command = 0, number = 0, resource = 0, score = 0,
          trigger = 0, team = 0;
  std::string newName;  // CP949
  int32_t special = 0, value = 0, voiceOn = 0, voiceNumber = 0, positionOn = 0, positionX = 0, positionY = 0,
          team2 = 0, upgrade = 0, direction = 0;
};

// The wizard's values into record `r`'s keep flag, condition and action.
// A code that changes starts from zero parameters; with the same code the
// parameters it does not name keep their bytes.
void StoreCondition(const ConditionFields& f, TriggerCondition& c);
void StoreAction(const ActionFields& f, TriggerAction& a);
void StoreTrigger(const ConditionFields& c, const ActionFields& a, TriggerRecord& r);
// The values of a stored trigger, for editing it.
void FillCondition(const TriggerRecord& r, ConditionFields& f);
void FillAction(const TriggerAction& a, ActionFields& f);
