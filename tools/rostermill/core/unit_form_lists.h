// The number lists an author types into the unit form (type, upgrade and
// item lists, the animation order, attack points and sound steps): numbers
// separated by blanks, commas or full stops, shown back as each number
// followed by one blank. A list the record has no room for is refused whole
// with a line for the form's message list, and the record keeps what it held.
#pragma once

#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/records/unit_type_record.h"

// The numbers of a typed list, each read as far as it is decimal ("12ab" is
// 12, "x" is 0).
std::vector<int32_t> SplitNumberList(std::string_view text);
// Each number followed by one blank.
std::string FormatNumberList(const std::vector<int32_t>& values);

// The five lists of the form, by their edit's control id.
enum class UnitListKind { kRequired = 1016, kBuildable = 1266, kProducible = 1267, kUpgrades = 1015, kItems = 1017 };

// A type, upgrade or item list: counted entries up to a -1, which is stored
// as 0, not counted, and ends the list. Returns the refusal line, or nothing
// when stored.
std::optional<std::string> StoreUnitList(UnitTypeRecord& record, UnitListKind list, std::string_view text);
// The list's entries and count as the edit shows them.
std::string UnitListText(const UnitTypeRecord& record, UnitListKind list);
// The entries as the count gives them (item bytes widened).
std::vector<int32_t> UnitListEntries(const UnitTypeRecord& record, UnitListKind list);

// The animation order of `action`: every number a step, -1 too; at most 64.
std::optional<std::string> StoreAnimationOrder(UnitTypeRecord& record, int32_t action, std::string_view text);
std::string AnimationOrderText(UnitTypeRecord& record, int32_t action);  // a negative length becomes 0

// An 8-entry step list ending in -1 (attack points, attack sound steps): the
// numbers up to and including a -1, then a -1 when the text has none; at
// most 7 before the end mark. `count`, when given, receives the steps kept.
using StepList = std::array<int32_t, 8>;
std::optional<std::string> StoreStepList(StepList& steps, std::string_view text, const char* label,
                                         int32_t* count = nullptr);
// The entries before the first -1, at most 8.
std::string StepListText(const StepList& steps);
// The record's attack points as a step list, and back.
StepList AttackPoints(const UnitTypeRecord& record);
void SetAttackPoints(UnitTypeRecord& record, const StepList& steps);

// The sound-slot edit: slot 2 holds the attack sound steps, any other slot
// its one step.
std::optional<std::string> StoreSoundSlot(UnitTypeRecord& record, int32_t slot, std::string_view text);
std::string SoundSlotText(const UnitTypeRecord& record, int32_t slot);
