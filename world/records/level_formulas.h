// The two growth formulas the game applies by level and the editors preview:
// the growth points a unit type's level-up hands out, and an upgrade value at
// a level. Pure 32-bit arithmetic, wrapping as two's complement words do.
#pragma once

#include <cstdint>

#include "world/records/upgrade_record.h"

// The growth points of level-up n (1 for the step from level 1 to 2) by a
// unit type's point formula: 0 for n <= 0; kind 0 n; kind 1 base + value1 x n;
// kind 2 the same + value2; kind 3 base + value1 x (n / value2), base alone
// when value2 is 0; kind 4 base + value1 x n + value2 x (1 + ... + n), the sum
// in closed form; any other kind base.
int32_t LevelUpFormula(int32_t base, int32_t n, int32_t kind, int32_t value1, int32_t value2);

// An upgrade formula's value at level n (the kinds as PropertyFormula tells);
// kind 4's sum 1 + ... + n is taken in closed form, so no level makes it loop.
int32_t UpgradeFormulaPreview(const PropertyFormula& formula, int32_t n);
