#include "world/rules/unit_levels.h"

#include "world/abilities/magic_start_effect.h"
#include "world/items/item_rules.h"
#include "world/random/game_random.h"
#include "world/records/level_formulas.h"
#include "world/rules/unit_clamps.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/upgrades/upgrade_research.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kLevelUpMagic = 45;
constexpr uint32_t kGrowthDraw = 10000;

const UnitTypeRecord* TypeOf(const UnitRecord& u) {
  return u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[u.type] : nullptr;
}

// The points counted for each stat by one level's growth: hit points and mana
// as counts of growth points, attack, defence and VP one for one.
struct Growth {
  int32_t hp = 0, mp = 0, op = 0, dp = 0, vp = 0;
};

// Shares `points` among the five stats by accumulation. The weights are read
// in the order hit points, mana, attack, defence, VP; every round that does
// not use up the points draws five values. The total and the accumulators
// are 32-bit words that wrap, compared signed: weights whose total wraps to 0
// or below share nothing. Rounds are bounded, so that weights whose wrapped
// sums almost never reach the total cannot stall the world; no sane table
// comes near the bound.
Growth ShareGrowth(const UnitTypeRecord& t, int32_t points, LevelDraw draw) {
  constexpr uint32_t kMaxRounds = 1u << 20;
  const auto wrap = [](uint32_t v) { return static_cast<int32_t>(v); };
  const uint32_t g[5] = {static_cast<uint32_t>(t.hpShare), static_cast<uint32_t>(t.mpShare),
                         static_cast<uint32_t>(t.opShare), static_cast<uint32_t>(t.dpShare),
                         static_cast<uint32_t>(t.vpShare)};
  const int32_t total = wrap(10u * (g[0] + g[1] + g[2] + g[3] + g[4]));
  Growth out;
  if (total <= 0) return out;
  int32_t* const counts[5] = {&out.hp, &out.mp, &out.op, &out.dp, &out.vp};
  int32_t acc[5] = {};
  int32_t n = points;
  for (uint32_t round = 0; n > 0 && round < kMaxRounds; ++round) {
    for (int k = 0; k < 5; ++k) {
      while (acc[k] >= total) {
        acc[k] = wrap(static_cast<uint32_t>(acc[k]) - static_cast<uint32_t>(total));
        *counts[k] += 1;
        if (--n == 0) return out;
      }
    }
    int32_t r[5];
    for (int32_t& v : r) v = static_cast<int32_t>(draw(kGrowthDraw));
    for (int k = 0; k < 5; ++k) {
      // 40 g + 1 is odd, so never 0; the remainder of a draw is never negative.
      const int32_t spread = wrap(40u * g[k] + 1u);
      acc[k] = wrap(static_cast<uint32_t>(acc[k]) + 10u * g[k] + static_cast<uint32_t>(r[k] % spread));
    }
  }
  return out;
}

// count x percent / 100, the division unsigned.
int32_t Share(int32_t count, int32_t percent) {
  return static_cast<int32_t>(static_cast<uint32_t>(count * percent) / 100u);
}

int32_t AtLeast(int32_t v, int32_t low) { return v < low ? low : v; }

}  // namespace

int32_t UnitExpForNextLevel(const UnitRecord& u) {
  const UnitTypeRecord* t = TypeOf(u);
  if (t == nullptr) return 1;
  const int32_t reduction = u.owner < static_cast<uint32_t>(OWNER_COUNT) ? gMapHeaderBlock.expReduction[u.owner] : 0;
  const int32_t need = u.level * t->expStep + t->expBase - reduction;
  return need <= 0 ? 1 : need;
}

int32_t UnitLevelPoints(const UnitRecord& u) {
  const UnitTypeRecord* t = TypeOf(u);
  if (t == nullptr) return 0;
  return LevelUpFormula(t->pointFormulaBase, u.level + 1, t->pointFormulaKind, t->pointFormulaValue1,
                        t->pointFormulaValue2);
}

void UnitLevelUp(UnitRecord& u, LevelDraw draw) {
  const UnitTypeRecord* t = TypeOf(u);
  if (t == nullptr) return;
  const Growth g = ShareGrowth(*t, UnitLevelPoints(u), draw);
  u.op += g.op;
  u.dp += g.dp;
  u.vp += g.vp;
  const int32_t hp = Share(g.hp, t->hpGainPercent), mp = Share(g.mp, t->mpGainPercent);
  u.maxHp += hp;
  u.hp += hp;
  u.maxMp += mp;
  u.mp += mp;
}

void UnitLevelDown(UnitRecord& u) {
  const UnitTypeRecord* t = TypeOf(u);
  if (t == nullptr || u.level == 0) return;
  u.level -= 1;
  const Growth g = ShareGrowth(*t, UnitLevelPoints(u), GameRandom);
  u.level += 1;
  u.op = AtLeast(u.op - g.op, 0);
  u.dp = AtLeast(u.dp - g.dp, 0);
  u.vp = AtLeast(u.vp - g.vp, 0);
  const int32_t hp = Share(g.hp, t->hpGainPercent), mp = Share(g.mp, t->mpGainPercent);
  u.maxHp = AtLeast(u.maxHp - hp, 1);
  u.hp = AtLeast(u.hp - hp, 1);
  u.maxMp = AtLeast(u.maxMp - mp, 0);
  u.mp = AtLeast(u.mp - mp, 0);
}

bool UnitGainExperience(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  bool gained = false;
  while (u.exp >= UnitExpForNextLevel(u)) {
    if (u.level >= UNIT_LEVEL_MAX) {
      u.exp = 0;
      break;
    }
    u.exp -= UnitExpForNextLevel(u);
    UnitLevelUp(u);
    u.level += 1;
    gained = true;
  }
  if (!gained) return false;
  MagicStartEffect(kLevelUpMagic, unit);
  return true;
}

void UnitLevelRulesInstall() {
  gItemHooks.levelUp = [](uint32_t unit) { UnitLevelUp(UnitAt(unit)); };
  gItemHooks.levelDown = [](uint32_t unit) { UnitLevelDown(UnitAt(unit)); };
  gItemHooks.gainExperience = UnitGainExperience;
  // The experience upgrade turns the stored experience of the units it
  // raises into levels at once.
  gUpgradeHooks.gainExperience = [](uint32_t unit) { UnitGainExperience(unit); };
  gItemHooks.expForNextLevel = [](uint32_t unit) { return UnitExpForNextLevel(UnitAt(unit)); };
}
