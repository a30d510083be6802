/*
 * Moves the properties of the units selected in the editor into one CharacterFields and back.
 * MergeSelectedUnits keeps a value or flag only where all selected units agree and marks the rest
 * as unset or mixed. ApplyCharacterFields skips those marks, so units that differ keep their own
 * values. LimitCharacterFields belongs between the two, because applying does no range checks.
 */
#include "landwright/editor/app/character_edits.h"

#include <algorithm>
#include <cstring>

#include "game/session/unit_names.h"
#include "landwright/editor/app/map_selection.h"
#include "world/effects/magic_kinds.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kRegenerateBit = 1u << 22;     // first flag word
constexpr uint32_t kDisguisedBit = 1u << 18;      // second flag word
constexpr uint32_t kFackedBit = 1u << 4;          // second flag word
constexpr uint32_t kIndestructibleBit = 1u << 29;  // second flag word

// Rounds down and stops at 100: 45 of 60 gives 75, 1 of 3 gives 33, 80 of 60 gives 100. A maximum
// of 0 gives 0 instead of a division by zero. The 64-bit product cannot overflow.
int64_t Percent(int32_t current, int32_t maximum) {
  if (maximum == 0) return 0;
  return std::min<int64_t>(static_cast<int64_t>(current) * 100 / maximum, 100);
}

// Any state other than set or clear, such as mixed, returns the word unchanged.
uint32_t WithBit(int8_t state, uint32_t bit, uint32_t word) {
  if (state == kFlagSet) return word | bit;
  if (state == kFlagClear) return word & ~bit;
  return word;
}

}  // namespace

CharacterFields MergeSelectedUnits() {
  CharacterFields fields;
  bool mixed[kCharValueCount] = {};
  ForEachLiveUnit([&](uint32_t u) {
    const UnitRecord& unit = UnitAt(u);
    if ((unit.selection & UNIT_EDITOR_SELECTED) == 0) return;
    // The order must be that of CharacterValue, which indexes the result. Level and owner are
    // stored from 0 and shown from 1.
    const int64_t values[kCharValueCount] = {
        Percent(unit.hp, unit.maxHp), Percent(unit.mp, unit.maxMp), unit.maxHp, unit.maxMp, unit.op, unit.dp,
        static_cast<int64_t>(unit.level) + 1, unit.progress, static_cast<int64_t>(unit.owner) + 1};
    bool bits[kCharFlagCount];
    // Flags 0 to 31 are the bits of unit.magics; the named flags come from the life and status
    // words.
    for (int32_t b = 0; b < 32; ++b) bits[b] = (unit.magics >> b & 1u) != 0;
    bits[kCharDisguised] = (unit.life & kDisguisedBit) != 0;
    bits[kCharFacked] = (unit.life & kFackedBit) != 0;
    bits[kCharRegenerate] = (unit.status & kRegenerateBit) != 0;
    bits[kCharIndestructible] = (unit.life & kIndestructibleBit) != 0;
    const bool first = fields.units == 0;
    // The first unit supplies the values and later ones are only compared with it. Values that
    // differed are emptied after the loop.
    for (int32_t v = 0; v < kCharValueCount; ++v) {
      if (first) fields.values[v] = values[v];
      else if (fields.values[v] != values[v]) mixed[v] = true;
    }
    for (int32_t f = 0; f < kCharFlagCount; ++f) {
      const int8_t state = bits[f] ? kFlagSet : kFlagClear;
      // A mixed flag equals neither set nor clear, so it stays mixed for every later unit.
      if (first) fields.flags[f] = state;
      else if (fields.flags[f] != state) fields.flags[f] = kFlagMixed;
    }
    if (first) {
      fields.firstUnit = u;
      // Index 0 means no name. The length is bounded because a stored name may fill its array
      // without a terminator.
      if (unit.nameIndex > 0 && unit.nameIndex < UNIT_NAME_COUNT)
        fields.name.assign(gMapHeaderBlock.unitNames[unit.nameIndex],
                           strnlen(gMapHeaderBlock.unitNames[unit.nameIndex], UNIT_NAME_SIZE));
    }
    ++fields.units;
  });
  for (int32_t v = 0; v < kCharValueCount; ++v)
    if (mixed[v]) fields.values[v].reset();
  // A name is offered only for a single unit; for several, an empty name does not mean that they
  // have none.
  if (fields.units != 1) fields.name.clear();
  return fields;
}

void LimitCharacterFields(CharacterFields& fields) {
  struct Limit {
    CharacterValue value;
    int64_t low, high;
  };
  constexpr int64_t kNone = INT64_MIN;
  const Limit limits[] = {{kCharHpPercent, kNone, 100}, {kCharMpPercent, kNone, 100}, {kCharHpMax, 1, 10000},
                          {kCharMpMax, kNone, 10000},  {kCharOp, kNone, 10000},       {kCharDp, kNone, 10000},
                          {kCharLevel, 1, 1000},        {kCharFood, kNone, 100000}};
  // Unset values stay unset, and kNone leaves the low side open: level 0 becomes 1, food 250000
  // becomes 100000, but an op of -5 is kept.
  for (const Limit& l : limits) {
    std::optional<int64_t>& v = fields.values[l.value];
    if (v) v = std::min(std::max(*v, l.low), l.high);
  }
}

void ApplyCharacterFields(const CharacterFields& fields) {
  const auto& v = fields.values;
  ForEachLiveUnit([&](uint32_t u) {
    UnitRecord& unit = UnitAt(u);
    if ((unit.selection & UNIT_EDITOR_SELECTED) == 0) return;
    if (!fields.name.empty()) {
      // A result of 0 means the name was not added, and the unit keeps the name it had.
      if (const int32_t index = UnitNameAdd(fields.name); index != 0) unit.nameIndex = index;
    } else if (fields.units == 1 && unit.nameIndex != 0) {
      // An empty name removes the old one only when a single unit was merged. The unit lets go of
      // the index before the name is released.
      const int32_t index = unit.nameIndex;
      unit.nameIndex = 0;
      UnitNameRelease(index);
    }
    if (v[kCharFood]) unit.progress = static_cast<int32_t>(*v[kCharFood]);
    if (v[kCharLevel]) unit.level = static_cast<int32_t>(*v[kCharLevel] - 1);
    // The maxima are written before the percentages, which are taken of the new maximum: 50
    // percent with a new maximum of 300 gives 150 hp. An unset maximum leaves the unit's own as
    // the base.
    if (v[kCharHpMax]) unit.maxHp = static_cast<int32_t>(*v[kCharHpMax]);
    if (v[kCharMpMax]) unit.maxMp = static_cast<int32_t>(*v[kCharMpMax]);
    if (v[kCharHpPercent]) unit.hp = static_cast<int32_t>(*v[kCharHpPercent] * unit.maxHp / 100);
    if (v[kCharMpPercent]) unit.mp = static_cast<int32_t>(*v[kCharMpPercent] * unit.maxMp / 100);
    if (v[kCharOp]) unit.op = static_cast<int32_t>(*v[kCharOp]);
    if (v[kCharDp]) unit.dp = static_cast<int32_t>(*v[kCharDp]);
    unit.status = WithBit(fields.flags[kCharRegenerate], kRegenerateBit, unit.status);
    unit.life = WithBit(fields.flags[kCharIndestructible], kIndestructibleBit, unit.life);
    for (int32_t b = 0; b < 32; ++b) unit.magics = WithBit(fields.flags[b], 1u << b, unit.magics);
  });
}
