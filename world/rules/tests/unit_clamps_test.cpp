/*
 * Runs stat changes from a table, each on a fresh record, and compares all seven stats, so a
 * change that also touches an unrelated stat fails. The functions share one signature, which lets
 * a single loop drive healing, draining and lowering alike. Some amounts sit at the ends of the
 * 32-bit range, where a plain sum would overflow.
 */
#include "world/rules/unit_clamps.h"

#include <gtest/gtest.h>

#include <climits>

#include "world/units/unit_record.h"

namespace {

struct Stats {
  int32_t maxHp, hp, maxMp, mp, op, dp, vp;
};

Stats Of(const UnitRecord& u) { return {u.maxHp, u.hp, u.maxMp, u.mp, u.op, u.dp, u.vp}; }

// Lowering maximum hit points stops at 1 but maximum mana at 0, and the current value is pulled
// down with its maximum. Draining INT_MIN ends at INT_MAX, not at maxHp. Adding -21 to 20 mana
// gives -1, which as an unsigned number exceeds the maximum and so becomes 50.
TEST(UnitClampsTest, EveryChangeStaysInItsBounds) {
  struct Case {
    const char* what;
    void (*change)(UnitRecord&, int32_t);
    int32_t amount;
    Stats after;
  };
  // Starting from maxHp 100, hp 60, maxMp 50, mp 20, op 10, dp 8, vp 5.
  const Case cases[] = {
      {"heal", UnitHealHp, 30, {100, 90, 50, 20, 10, 8, 5}},
      {"heal past maximum", UnitHealHp, 70, {100, 100, 50, 20, 10, 8, 5}},
      {"heal huge", UnitHealHp, INT_MAX, {100, 100, 50, 20, 10, 8, 5}},
      {"mana past maximum", UnitRestoreMana, 31, {100, 60, 50, 50, 10, 8, 5}},
      {"drain", UnitDrainHp, 59, {100, 1, 50, 20, 10, 8, 5}},
      {"drain below 0", UnitDrainHp, 61, {100, 0, 50, 20, 10, 8, 5}},
      {"drain most negative", UnitDrainHp, INT_MIN, {100, INT_MAX, 50, 20, 10, 8, 5}},
      {"drain mana", UnitDrainMana, 25, {100, 60, 50, 0, 10, 8, 5}},
      {"attack", UnitLowerAttack, 11, {100, 60, 50, 20, 0, 8, 5}},
      {"defence", UnitLowerDefense, 3, {100, 60, 50, 20, 10, 5, 5}},
      {"vp", UnitLowerVp, 9, {100, 60, 50, 20, 10, 8, 0}},
      {"max hp below hp", UnitLowerMaxHp, 50, {50, 50, 50, 20, 10, 8, 5}},
      {"max hp beyond", UnitLowerMaxHp, 1000, {1, 1, 50, 20, 10, 8, 5}},
      {"max mana beyond", UnitLowerMaxMana, 1000, {100, 60, 0, 0, 10, 8, 5}},
      {"max mana above mp", UnitLowerMaxMana, 10, {100, 60, 40, 20, 10, 8, 5}},
      {"add mana", UnitAddMana, 29, {100, 60, 50, 49, 10, 8, 5}},
      {"add mana to maximum", UnitAddMana, 30, {100, 60, 50, 50, 10, 8, 5}},
      {"add mana below 0", UnitAddMana, -21, {100, 60, 50, 50, 10, 8, 5}},  // unsigned: huge
  };
  for (const auto& c : cases) {
    UnitRecord u{};
    // The expected rows are absolute values worked out from these numbers, so changing one here
    // means recomputing the table.
    u.maxHp = 100, u.hp = 60, u.maxMp = 50, u.mp = 20, u.op = 10, u.dp = 8, u.vp = 5;
    c.change(u, c.amount);
    const Stats s = Of(u);
    EXPECT_EQ(s.maxHp, c.after.maxHp) << c.what;
    EXPECT_EQ(s.hp, c.after.hp) << c.what;
    EXPECT_EQ(s.maxMp, c.after.maxMp) << c.what;
    EXPECT_EQ(s.mp, c.after.mp) << c.what;
    EXPECT_EQ(s.op, c.after.op) << c.what;
    EXPECT_EQ(s.dp, c.after.dp) << c.what;
    EXPECT_EQ(s.vp, c.after.vp) << c.what;
  }
}

}  // namespace
