#include "world/rules/unit_merge.h"

#include "world/items/item_rules.h"
#include "world/rules/unit_clamps.h"
#include "world/rules/unit_levels.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kTripleMergeType = 43;

// Sums of the merged units' fields, wrapping as 32-bit words.
struct Sums {
  uint32_t food = 0, exp = 0, level = 0, hp = 0, maxHp = 0, mp = 0, maxMp = 0;
  void Add(const UnitRecord& r) {
    food += static_cast<uint32_t>(r.progress);
    exp += static_cast<uint32_t>(r.exp);
    level += static_cast<uint32_t>(r.level);
    hp += static_cast<uint32_t>(r.hp);
    maxHp += static_cast<uint32_t>(r.maxHp);
    mp += static_cast<uint32_t>(r.mp);
    maxMp += static_cast<uint32_t>(r.maxMp);
  }
};

// part x 100 / whole, unsigned; `empty` when the whole is 0.
uint32_t Percent(uint32_t part, uint32_t whole, uint32_t empty) { return whole == 0 ? empty : part * 100u / whole; }

}  // namespace

void UnitMerge(uint32_t unit, uint32_t partner, uint32_t second) {
  UnitRecord& u = UnitAt(unit);
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  const UnitTypeRecord& t = gUnitTypes[u.type];
  u.abilities = t.commandFlags;
  u.magics = t.magicFlags;
  u.toggles = 0;
  if ((t.abilityFlags & TYPE_INNATE_CLOAK) || UnitItemCloak(unit) > 0) u.status |= STATUS_CLOAK;
  u.op = static_cast<int32_t>(t.op);
  u.dp = static_cast<int32_t>(t.dp);
  u.vp = static_cast<int32_t>(t.vp);

  const bool triple = u.type == kTripleMergeType;
  const uint32_t count = triple ? 3 : 2;
  Sums s;
  s.Add(u);
  s.Add(UnitAt(partner));
  if (triple) s.Add(UnitAt(UnitOffsetValid(second) ? second : unit));
  u.progress = static_cast<int32_t>(s.food);
  u.exp = static_cast<int32_t>(s.exp / count);
  // Levels stop at the cap here too, so a spoilt record cannot make the
  // growth below run billions of times.
  const uint32_t levels = s.level / count;
  const int32_t n = levels > static_cast<uint32_t>(UNIT_LEVEL_MAX) ? UNIT_LEVEL_MAX : static_cast<int32_t>(levels);
  // A sum of maximum hit points of 0 or less (triggers can set such maxima)
  // keeps them whole.
  const uint32_t h = static_cast<int32_t>(s.maxHp) <= 0 ? 100u : Percent(s.hp, s.maxHp, 100);
  const uint32_t m = Percent(s.mp, s.maxMp, 0);

  u.level = 0;
  u.maxHp = static_cast<int32_t>(t.hp);
  u.maxMp = static_cast<int32_t>(t.mp);
  for (int32_t i = 0; i < n; ++i) {
    UnitLevelUp(u);
    u.level += 1;
  }
  const auto hp = static_cast<int32_t>(static_cast<uint32_t>(u.maxHp) * h / 100u);
  u.hp = hp < 1 ? 1 : hp;
  u.mp = static_cast<int32_t>(static_cast<uint32_t>(u.maxMp) * m / 100u);
}
