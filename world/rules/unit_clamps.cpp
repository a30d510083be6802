/*
 * Changes a unit's hit points, mana, attack, defence and VP in place, each within its own bounds.
 * The heal, drain and lower functions share one 64-bit clamp that stops at the nearer bound, while
 * the two adders at the end share a 32-bit sum and an unsigned test against the maximum.
 */
#include "world/rules/unit_clamps.h"

#include <algorithm>
#include <cstdint>

#include "world/units/unit_record.h"

namespace {

// Sums in 64 bits so that no amount wraps a stat around.
int32_t Clamp(int64_t v, int64_t low, int64_t high) { return static_cast<int32_t>(std::clamp(v, low, high)); }
int32_t Lowered(int32_t v, int32_t amount) { return Clamp(int64_t{v} - amount, 0, INT32_MAX); }

}  // namespace

void UnitHealHp(UnitRecord& u, int32_t amount) {
  // INT32_MIN as the low bound can never lie above maxHp, as std::clamp requires of its bounds.
  u.hp = Clamp(int64_t{u.hp} + amount, INT32_MIN, u.maxHp);
}
void UnitRestoreMana(UnitRecord& u, int32_t amount) {
  u.mp = Clamp(int64_t{u.mp} + amount, INT32_MIN, u.maxMp);
}
void UnitDrainHp(UnitRecord& u, int32_t amount) { u.hp = Lowered(u.hp, amount); }
void UnitDrainMana(UnitRecord& u, int32_t amount) { u.mp = Lowered(u.mp, amount); }
void UnitLowerAttack(UnitRecord& u, int32_t amount) { u.op = Lowered(u.op, amount); }
void UnitLowerDefense(UnitRecord& u, int32_t amount) { u.dp = Lowered(u.dp, amount); }
void UnitLowerVp(UnitRecord& u, int32_t amount) { u.vp = Lowered(u.vp, amount); }
void UnitLowerMaxHp(UnitRecord& u, int32_t amount) {
  u.maxHp = Clamp(int64_t{u.maxHp} - amount, 1, INT32_MAX);
  // Keeps hp within the new maximum: at 80 of 100, lowering by 50 leaves 50 of 50.
  if (u.hp > u.maxHp) u.hp = u.maxHp;
}
void UnitLowerMaxMana(UnitRecord& u, int32_t amount) {
  u.maxMp = Lowered(u.maxMp, amount);
  if (u.mp > u.maxMp) u.mp = u.maxMp;
}
namespace {

// value + amount; a result at or above the maximum, compared unsigned, is the
// maximum.
int32_t AddCapped(int32_t value, int32_t amount, int32_t maximum) {
  const int32_t sum = value + amount;
  // As an unsigned word a negative sum is huge: 10 - 15 = -5 reads as 4294967291, so a maximum of
  // 100 gives 100.
  return static_cast<uint32_t>(sum) >= static_cast<uint32_t>(maximum) ? maximum : sum;
}

}  // namespace

void UnitAddMana(UnitRecord& u, int32_t amount) { u.mp = AddCapped(u.mp, amount, u.maxMp); }
void UnitAddHitPoints(UnitRecord& u, int32_t amount) { u.hp = AddCapped(u.hp, amount, u.maxHp); }
