#include "world/rules/unit_levels.h"

#include "world/abilities/magic_start_effect.h"
#include "world/items/item_rules.h"
#include "world/random/game_random.h"
#include "world/rules/unit_clamps.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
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
// not use up the points draws five values. The sums are kept in 64 bits so
// that no weight the record can hold makes them wrap.
Growth ShareGrowth(const UnitTypeRecord& t, int32_t points) {
  const int64_t g[5] = {t.hpShare, t.mpShare, t.opShare, t.dpShare, t.vpShare};
  const int64_t total = 10 * (g[0] + g[1] + g[2] + g[3] + g[4]);
  Growth out;
  if (total <= 0) return out;
  int32_t* const counts[5] = {&out.hp, &out.mp, &out.op, &out.dp, &out.vp};
  int64_t acc[5] = {};
  int32_t n = points;
  while (n > 0) {
    for (int k = 0; k < 5; ++k) {
      while (acc[k] >= total) {
        acc[k] -= total;
        *counts[k] += 1;
        if (--n == 0) return out;
      }
    }
    int64_t r[5];
    for (int64_t& v : r) v = GameRandom(kGrowthDraw);
    for (int k = 0; k < 5; ++k) acc[k] += 10 * g[k] + r[k] % (40 * g[k] + 1);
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
  const int32_t n = u.level + 1;
  if (t == nullptr || n <= 0) return 0;
  const int32_t base = t->pointFormulaBase, step = t->pointFormulaValue1, param = t->pointFormulaValue2;
  switch (t->pointFormulaKind) {
    case 0:
      return n;
    case 1:
      return base + step * n;
    case 2:
      return base + step * n + param;
    case 3:
      return param == 0 ? base : base + step * (n / param);
    case 4: {
      // 1 + 2 + ... + n in closed form, wrapping as the running sum would.
      const auto sum = static_cast<int32_t>(static_cast<uint32_t>(int64_t{n} * (n + 1) / 2));
      return base + step * n + param * sum;
    }
    default:
      return base;
  }
}

void UnitLevelUp(UnitRecord& u) {
  const UnitTypeRecord* t = TypeOf(u);
  if (t == nullptr) return;
  const Growth g = ShareGrowth(*t, UnitLevelPoints(u));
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
  const Growth g = ShareGrowth(*t, UnitLevelPoints(u));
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
  gItemHooks.expForNextLevel = [](uint32_t unit) { return UnitExpForNextLevel(UnitAt(unit)); };
}
