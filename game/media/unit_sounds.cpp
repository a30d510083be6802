/*
 * Turns unit events into sound requests. The play functions stop at once when sound is disabled,
 * pick a number either from the type's variants or from a building's soundStep entries, and pass
 * it to Unplaced or Placed, which drop negative numbers. Selection and acknowledgement of units
 * also pass through Allowed, which compares the shared gTimerNow word with a last-played time for
 * that kind of sound. Those times are global, so one unit's answer silences the next unit's for a
 * second.
 */
#include "game/media/unit_sounds.h"

#include "game/media/sound_effects.h"
#include "game/media/sound_requests.h"
#include "w95_lib/services/timer.h"
#include "world/random/game_random.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kLimitMs = 1000;
// Equals minus 1000 in unsigned arithmetic, so even at timer 0 the difference is 1000 and the
// first play is allowed.
constexpr uint32_t kLongAgo = 0u - kLimitMs;

// Slots of the nine-entry sound tables.
constexpr int kSelect = 0, kAck = 1, kAttack = 2, kDeath = 4, kWorkStep = 5, kReady = 7, kBuilt = 8;
// A building's fixed numbers, kept in the step table's entries.
constexpr int kBuildingSelected = 0, kBuildingConstructing = 1, kBuildingDamaged = 3, kBuildingDeath = 4;
// For this entry soundStep holds an animation step to compare with stateTimer, not a sound number.
constexpr int kWorkStepEntry = 5;
constexpr int kKindBuilding = 2;

uint32_t gLastSelect = kLongAgo;
uint32_t gLastAck = kLongAgo;

// The remainder keeps the index inside the table; gUnitFirstSound must be indexed the same way to
// stay on the same type.
const UnitTypeRecord& TypeOfUnit(const UnitRecord& u) { return gUnitTypes[u.type % UNIT_TYPE_COUNT]; }
bool IsBuilding(const UnitTypeRecord& t) { return t.unitKind == kKindBuilding; }

// A variant of the slot by the local generator, -1 when it has none.
int32_t Variant(const UnitRecord& u, int slot) {
  const int32_t count = TypeOfUnit(u).soundCount[slot];
  const int32_t first = gUnitFirstSound[u.type % UNIT_TYPE_COUNT][slot];
  // Tested before the draw, so an empty slot does not advance the generator. With first 68 and
  // count 3 the result is 68, 69 or 70.
  if (count <= 0 || first < 0) return -1;
  return first + static_cast<int32_t>(LocalRandom(static_cast<uint32_t>(count)));
}

// True, taking the time, when the limit's 1000 ms have passed.
bool Allowed(uint32_t& last) {
  const uint32_t now = gTimerNow.load(std::memory_order_acquire);
  // Unsigned subtraction survives the timer's wrap: last 4294967000 and now 704 give 1000, which
  // is allowed.
  if (now - last < kLimitMs) return false;
  last = now;
  return true;
}

void Unplaced(int32_t sound) {
  if (sound >= 0) RequestSound(sound, 0, 0);
}
void Placed(int32_t sound, uint32_t unit) {
  if (sound >= 0) RequestUnitSound(sound, unit);
}

}  // namespace

int32_t UnitSelectSound(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = TypeOfUnit(u);
  if (!IsBuilding(t)) return Variant(u, kSelect);
  if (u.bag[0] == 1) return t.soundStep[kBuildingConstructing];
  // The quarter is rounded down: a maximum of 10 gives 10 - 2 = 8, so 7 counts as damaged.
  if (u.hp < u.maxHp - u.maxHp / 4) return t.soundStep[kBuildingDamaged];
  return t.soundStep[kBuildingSelected];
}

void PlayUnitSelectSound(uint32_t unit) {
  if (!gSoundEnabled) return;
  const UnitRecord& u = UnitAt(unit);
  // A building's answer neither checks nor takes the selection time.
  if (IsBuilding(TypeOfUnit(u))) {
    Unplaced(UnitSelectSound(unit));
    return;
  }
  // Checked before Allowed so that a type without a selection sound does not use up the second
  // shared by other units.
  if (TypeOfUnit(u).soundCount[kSelect] <= 0 || gUnitFirstSound[u.type % UNIT_TYPE_COUNT][kSelect] < 0) return;
  if (!Allowed(gLastSelect)) return;
  Unplaced(Variant(u, kSelect));
}

void PlayUnitAckSound(uint32_t unit) {
  if (!gSoundEnabled) return;
  const UnitRecord& u = UnitAt(unit);
  if (TypeOfUnit(u).soundCount[kAck] <= 0 || gUnitFirstSound[u.type % UNIT_TYPE_COUNT][kAck] < 0) return;
  if (!Allowed(gLastAck)) return;
  Unplaced(Variant(u, kAck));
}

void PlayUnitSoundSlot0(uint32_t unit) {
  if (gSoundEnabled) Placed(Variant(UnitAt(unit), kSelect), unit);
}

void PlayUnitSoundSlot2(uint32_t unit) {
  if (!gSoundEnabled) return;
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = TypeOfUnit(u);
  if (t.soundCount[kAttack] <= 0) return;
  bool onStep = false;
  for (int i = 0; i < 8; ++i) {
    const int32_t step = t.attackSoundSteps[i];
    if (step == -1) break;
    if (static_cast<uint32_t>(step) == u.stateTimer) {
      onStep = true;
      break;
    }
  }
  if (!onStep) return;
  // The draw happens only on a matching step. A value of 4 plays about one in four; 0 and 1 play
  // each time.
  if (t.attackSoundChance > 1 && LocalRandom(t.attackSoundChance) != 0) return;
  Placed(Variant(u, kAttack), unit);
}

void PlayUnitSoundSlot4(uint32_t unit) {
  if (!gSoundEnabled) return;
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = TypeOfUnit(u);
  Placed(IsBuilding(t) ? t.soundStep[kBuildingDeath] : Variant(u, kDeath), unit);
}

void PlayUnitOrderStepSound(uint32_t unit) {
  if (!gSoundEnabled) return;
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = TypeOfUnit(u);
  if (static_cast<uint32_t>(t.soundStep[kWorkStepEntry]) != u.stateTimer || t.soundCount[kWorkStep] <= 0) return;
  Placed(Variant(u, kWorkStep), unit);
}

void PlayUnitSoundSlot7(uint32_t unit) {
  if (gSoundEnabled) Unplaced(Variant(UnitAt(unit), kReady));
}
void PlayUnitSoundSlot8(uint32_t unit) {
  if (gSoundEnabled) Unplaced(Variant(UnitAt(unit), kBuilt));
}

void UnitSoundLimitsReset() { gLastSelect = gLastAck = kLongAgo; }
