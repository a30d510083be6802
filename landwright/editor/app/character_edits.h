// What the character dialog shows and writes, without its window: the
// values of the selected units merged (one value where all agree, mixed
// otherwise), and the fields written back to every selected unit, an empty
// field leaving that value of each unit as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum CharacterValue : int32_t {
  kCharHpPercent,
  kCharMpPercent,
  kCharHpMax,
  kCharMpMax,
  kCharOp,
  kCharDp,
  kCharLevel,  // shown from 1
  kCharFood,
  kCharPlayer,  // shown from 1, never written
  kCharValueCount
};

// Three-state boxes: the 32 usable magics, then these four.
enum CharacterFlag : int32_t {
  kCharDisguised = 32,  // shown only
  kCharFacked = 33,     // shown only
  kCharRegenerate = 34,
  kCharIndestructible = 35,
  kCharFlagCount = 36
};
enum CharacterFlagState : int8_t { kFlagClear = 0, kFlagSet = 1, kFlagMixed = 2 };

struct CharacterFields {
  int32_t units = 0;
  std::optional<int64_t> values[kCharValueCount];  // empty: mixed, or cleared
  int8_t flags[kCharFlagCount] = {};
  uint32_t firstUnit = 0;  // the one unit's pool offset when units is 1
  std::string name;        // CP949; the one unit's own name
};

// The merge of every selected live unit, in list order.
CharacterFields MergeSelectedUnits();

// The fields' limits applied on OK (empty fields stay empty).
void LimitCharacterFields(CharacterFields& fields);

// Writes the limited fields to every selected live unit in list order: the
// name, food, level, maxima, current HP and MP from the percentages of the
// maxima as now stored, attack, defence, the regenerate and indestructible
// bits and the usable magics (mixed keeps each unit's own).
void ApplyCharacterFields(const CharacterFields& fields);
