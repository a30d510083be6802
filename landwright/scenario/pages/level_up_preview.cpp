/*
 * Replays each level-up below the chosen level and adds up experience, stat points and step gains.
 * SharePoints divides each level-up's points among the stats, using accumulators that carry over
 * from one level-up to the next. The caller's generator advances with the draws, so a repeated
 * call with the same generator can split the points differently. Caps and the wrap to 32 bits are
 * applied after the loop, to the finished sums.
 */
#include "landwright/scenario/pages/level_up_preview.h"

#include <algorithm>

#include "world/records/level_formulas.h"

namespace {

// Keeps the low 32 bits: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int32_t SliderShare(int32_t share) { return std::clamp(share, 0, LEVEL_UP_SHARE_MAX); }

// Hands out `n` points by the accumulators: each at or above the total gives
// one point per total it holds; when none does, a draw round adds 10 x share
// plus 0 .. 40 x share to each. After LEVEL_UP_DRAW_ROUNDS rounds the points
// left are split by share (the remainder one each, in stat order).
void SharePoints(const int32_t (&share)[LEVEL_UP_SHARE_COUNT], int32_t total, int64_t n, int64_t (&acc)[LEVEL_UP_SHARE_COUNT],
                 LevelUpRandom& random, int64_t (&got)[LEVEL_UP_SHARE_COUNT]) {
  // With shares 2, 1, 1, 0, 0 the total is 40; an accumulator of 95 gives two points and keeps 15.
  for (int32_t round = 0; n > 0; ++round) {
    for (int k = 0; k < LEVEL_UP_SHARE_COUNT && n > 0; ++k) {
      const int64_t whole = std::min<int64_t>(acc[k] / total, n);
      acc[k] -= whole * total;
      got[k] += whole;
      n -= whole;
    }
    if (n == 0) return;
    // The limit is tested after the hand-out, so the last draw round still gets its points.
    if (round == LEVEL_UP_DRAW_ROUNDS) break;
    // A share of 0 adds 0 + draw % 1, which is 0, so that stat never gains here.
    for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) acc[k] += 10 * share[k] + random.Next() % (40 * share[k] + 1);
  }
  // The total is ten times the sum of shares. Seven points left with shares 2, 1, 1, 0, 0 split as
  // 3, 1, 1; the remaining two go to HP and MP.
  const int64_t weights = total / 10, left = n;
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) {
    const int64_t part = left * share[k] / weights;
    got[k] += part;
    n -= part;
  }
  for (int k = 0; n > 0; k = (k + 1) % LEVEL_UP_SHARE_COUNT) {
    // The caller only comes here with a total above 0, so some share is not zero and the loop
    // ends.
    if (share[k] == 0) continue;
    got[k] += 1;
    n -= 1;
  }
}

}  // namespace

bool LevelUpPreviewAt(const LevelUpFields& f, int32_t level, LevelUpRandom& random, LevelUpPreview& out) {
  if (level > LEVEL_UP_PREVIEW_MAX) return false;
  int32_t share[LEVEL_UP_SHARE_COUNT];
  int32_t total = 0;
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) {
    share[k] = SliderShare(f.shares[k]);
    total += 10 * share[k];
  }
  LevelUpPreview p;
  int64_t acc[LEVEL_UP_SHARE_COUNT] = {}, totals[LEVEL_UP_SHARE_COUNT] = {}, stepSums[LEVEL_UP_STEP_COUNT] = {};
  int64_t accumulated = 0;
  // Level 1 has no level-up behind it, so every sum stays 0.
  for (int32_t i = 1; i < level; ++i) {
    // With base 100 and step 50, level 3 has accumulated 100 + 150 = 250 and needs 200 for the
    // next.
    accumulated += f.expBase + int64_t{i - 1} * f.expStep;
    if (total > 0) {
      const int32_t n = LevelUpFormula(f.formulaBase, i, f.formulaKind, f.formulaValue1, f.formulaValue2);
      p.formulaValue = n;
      int64_t got[LEVEL_UP_SHARE_COUNT] = {};
      SharePoints(share, total, n, acc, random, got);
      // The percent is cut to a whole number at each level-up: 3 points at 150 give 4, so two such
      // level-ups give 8, not 9.
      totals[kShareHp] += got[kShareHp] * f.hpGainPercent / 100;
      totals[kShareMp] += got[kShareMp] * f.mpGainPercent / 100;
      for (int k : {kShareOp, kShareDp, kShareVp}) totals[k] += got[k];
    }
    for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) stepSums[k] += f.steps[k];
  }
  for (int k = 0; k < LEVEL_UP_SHARE_COUNT; ++k) p.points[k] = Wrap32(totals[k]);
  // Attack speed has no cap field and stops at 100.
  p.steps[0] = Wrap32(std::min<int64_t>(stepSums[0], 100));
  p.steps[1] = Wrap32(std::min<int64_t>(stepSums[1], f.caps[0]));
  // The sum is divided by 8 before the cap, so small steps still add up: 3 over four level-ups
  // gives 12 / 8 = 1.
  p.steps[2] = Wrap32(std::min<int64_t>(stepSums[2] / 8, f.caps[1]));
  p.steps[3] = Wrap32(std::min<int64_t>(stepSums[3], f.caps[2]));
  p.steps[4] = Wrap32(std::min<int64_t>(stepSums[4], f.caps[3]));
  p.steps[5] = Wrap32(std::min<int64_t>(stepSums[5], f.caps[4]));
  p.expAccumulated = Wrap32(accumulated);
  p.expNeeded = Wrap32(f.expBase + int64_t{level - 1} * f.expStep);
  out = p;
  return true;
}
