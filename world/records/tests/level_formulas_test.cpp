/*
 * Pins the results of two level formulas through tables of inputs and expected values, one line
 * for each kind and edge case. Both must wrap like 32-bit arithmetic on overflow, and kinds
 * outside the known ones must return the starting value.
 */
#include "world/records/level_formulas.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

PropertyFormula F(int32_t initial, int32_t kind, int32_t v1, int32_t v2) {
  PropertyFormula f{};
  f.initial = initial;
  f.kind = kind;
  f.value1 = v1;
  f.value2 = v2;
  return f;
}

TEST(UpgradeFormulaPreviewTest, KindsAtALevel) {
  struct Case {
    PropertyFormula f;
    int32_t n;
    int32_t value;
  };
  // Worked at level 2: kind 2 gives 10 + 2 * 5 + 7 = 27, kind 3 gives 10 + 5 * (2 / 2) = 15, and
  // kind 4 gives 10 + 2 * 5 + 2 * (1 + 2) = 26. A zero divisor in kind 3 leaves 10, and INT_MIN
  // divided by -1 must wrap, not trap.
  const Case cases[] = {
      {F(10, 1, 5, 0), 2, 20},   {F(10, 2, 5, 7), 2, 27},  {F(10, 3, 5, 2), 2, 15},
      {F(10, 3, 5, 2), 1, 10},   {F(10, 3, 5, 0), 9, 10},  {F(10, 4, 5, 2), 2, 26},
      {F(10, 0, 5, 2), 7, 10},   {F(10, 5, 5, 2), 7, 10},  {F(10, -1, 5, 2), 7, 10},
      {F(0, 1, 5, 0), 0, 0},     {F(3, 4, 1, 1), 0, 3},    {F(3, 4, 0, 1), -4, 3},
      {F(10, 3, 1, -1), INT_MIN, static_cast<int32_t>(10u + 2147483648u)},
      // 32-bit wrap, as the original's arithmetic.
      {F(INT_MAX, 1, 1, 0), 1, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(UpgradeFormulaPreview(c.f, c.n), c.value) << c.f.kind << " at " << c.n;
}

// Kind 4 at the largest level answers at once and wraps like 32-bit sums.
TEST(UpgradeFormulaPreviewTest, KindFourIsClosedFormAndWraps) {
  const int32_t n = INT_MAX;
  uint32_t expected = 7u + static_cast<uint32_t>(n) * 3u;
  // The product is halved in 64 bits before it is cut to 32; cutting first would lose the top bit
  // of the half.
  uint64_t sum = uint64_t{static_cast<uint32_t>(n)} * (uint64_t{static_cast<uint32_t>(n)} + 1) / 2;
  expected += static_cast<uint32_t>(sum) * 5u;
  EXPECT_EQ(UpgradeFormulaPreview(F(7, 4, 3, 5), n), static_cast<int32_t>(expected));
}

TEST(LevelUpFormulaTest, KindsAtALevelUp) {
  struct Case {
    int32_t base, n, kind, v1, v2, value;
  };
  // Levels of 0 or below give 0, not the base. Kind 0 returns the level itself, unlike the preview
  // formula, which returns its initial value.
  const Case cases[] = {
      {5, 0, 1, 3, 0, 0},    {5, -3, 0, 3, 0, 0},   {5, 7, 0, 3, 0, 7},  {5, 1, 1, 3, 0, 8},
      {5, 2, 2, 3, 4, 15},   {5, 9, 3, 3, 0, 5},    {5, 7, 3, 3, 2, 14}, {0, 1, 4, 0, 2, 2},
      {0, 2, 4, 0, 2, 6},    {0, 3, 4, 0, 2, 12},   {9, 3, 5, 1, 1, 9},  {9, 3, 255, 1, 1, 9},
      {255, 600, 4, 255, 255, 255 + 255 * 600 + 255 * 180300},
      // 32-bit wrap.
      {1, INT_MAX, 1, 1, 0, INT_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LevelUpFormula(c.base, c.n, c.kind, c.v1, c.v2), c.value) << c.kind << " at " << c.n;
}

}  // namespace
