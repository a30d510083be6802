/*
 * Computes growth by formula kind, multiplying in 64 bits and adding in unsigned 32-bit words. The
 * two functions share kinds 1 to 4 but differ at the edges: a level-up of 0 or less gives 0, while
 * an upgrade at level 0 still gives its initial value for kind 1.
 */
#include "world/records/level_formulas.h"

namespace {

// Sums and products as unsigned words, so that overflow wraps as the stored
// values expect instead of being undefined.
uint32_t FormulaWord(int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v)); }
int32_t FormulaSigned(uint32_t v) { return static_cast<int32_t>(v); }

// 1 + 2 + ... + n for n > 0, else 0, in 64 bits then wrapped.
uint32_t FormulaTriangle(int64_t n) { return n > 0 ? FormulaWord(n * (n + 1) / 2) : 0u; }

}  // namespace

int32_t LevelUpFormula(int32_t base, int32_t n, int32_t kind, int32_t value1, int32_t value2) {
  if (n <= 0) return 0;
  const uint32_t b = FormulaWord(base), step = FormulaWord(int64_t{value1} * n);
  switch (kind) {
    case 0: return n;
    case 1: return FormulaSigned(b + step);
    case 2: return FormulaSigned(b + step + FormulaWord(value2));
    // The division drops the remainder, so growth comes in steps: base 10, value1 5, value2 3 and
    // n 7 give 10 + 5 x 2 = 20.
    case 3: return value2 == 0 ? base : FormulaSigned(b + FormulaWord(int64_t{value1} * (n / value2)));
    case 4: return FormulaSigned(b + step + FormulaWord(value2) * FormulaTriangle(n));
    default: return base;
  }
}

int32_t UpgradeFormulaPreview(const PropertyFormula& f, int32_t n) {
  const uint32_t b = FormulaWord(f.initial), step = FormulaWord(int64_t{f.value1} * n);
  switch (f.kind) {
    case 1: return FormulaSigned(b + step);
    case 2: return FormulaSigned(b + step + FormulaWord(f.value2));
    // n is widened before the division because the lowest 32-bit value divided by -1 does not fit
    // in 32 bits.
    case 3: return f.value2 == 0 ? f.initial : FormulaSigned(b + FormulaWord(int64_t{f.value1} * (int64_t{n} / f.value2)));
    case 4: return FormulaSigned(b + step + FormulaWord(f.value2) * FormulaTriangle(n));
    default: return f.initial;
  }
}
