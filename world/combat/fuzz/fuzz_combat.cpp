// Fights among units whose records hold arbitrary words, as a crafted saved
// game could carry them: a small scenario armed with a close-combat and a
// missile weapon, raw edits of live units' records, the load check of the
// pool, then attack steps, hits, area damage, reactions, experience and
// merges between units the input picks. Nothing may read or write outside
// its tables, whatever the fields say.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/records/packed.h"
#include "world/combat/attack_reaction.h"
#include "world/combat/attack_step.h"
#include "world/combat/combat_hooks.h"
#include "world/combat/damage.h"
#include "world/fog/fog_of_war.h"
#include "world/rules/unit_levels.h"
#include "world/testing/fog_option.h"
#include "world/rules/unit_merge.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kShieldEffect = 1234;

// The live unit `k` places down the list (0 when the list is shorter).
uint32_t LiveUnit(uint8_t k) {
  uint32_t unit = gMapHeaderBlock.unitLive;
  for (; k != 0 && unit != 0; --k) unit = UnitAt(unit).next;
  return unit;
}

void Arm(const uint8_t* d) {
  for (int32_t w = 0; w < 2; ++w) {
    WeaponRecord& r = gWeaponTable[w];
    r.kind = w;
    r.targetMask = d[w];
    r.radius = d[2 + w] % 96;
    r.includeAllies = d[4] >> w & 1;
    for (int i = 0; i < 8; ++i) r.advantageDamage[i] = 50 + d[5 + i];
  }
  for (int32_t type : {SCENARIO_WALKER, SCENARIO_RUNNER, SCENARIO_WANDERER, SCENARIO_BOAT, SCENARIO_FLIER}) {
    UnitTypeRecord& t = gUnitTypes[type];
    t.groundWeapon = t.airWeapon = type & 1;
    t.groundRange = t.airRange = 160;
    t.detection = 200;
    t.aniLength[2] = 4;
    for (int i = 0; i < 8; ++i) t.attackPoints[i] = i == 0 ? 1 : -1;
    t.attackDelay = 3;
    t.foodUsed = 2;
    t.expBase = 3;
    t.targetFlags = 0x12;
    t.counterPriority = type % 3;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  ScenarioRun run;
  run.options.seed = data[0];
  run.options.units = 48;
  run.options.size = 24;
  ScenarioBuild(run);
  Arm(data + 1);
  FogRevealAllForEveryone();
  gCombatHooks = {};
  gCombatHooks.shieldAbsorb = [](uint32_t, uint32_t effect, int32_t damage, int32_t* left) {
    *left = 20 - damage;
    return effect == kShieldEffect;
  };
  size_t i = 16;
  // Raw words written into live records (the list links left alone).
  const uint8_t edits = data[15] % 32;
  for (uint8_t e = 0; e < edits && i + 6 <= size; ++e, i += 6) {
    const uint32_t unit = LiveUnit(data[i]);
    if (unit == 0) continue;
    const size_t offset = data[i + 1] % (offsetof(UnitRecord, prev) / 4) * 4;
    std::memcpy(reinterpret_cast<uint8_t*>(&UnitAt(unit)) + offset, data + i + 2, 4);
  }
  if (!UnitPoolValidate()) return 0;  // what a load refuses never runs
  UnitListsRebuild();
  for (; i + 4 <= size; i += 4) {
    const uint32_t a = LiveUnit(data[i + 1] % 64), t = LiveUnit(data[i + 2] % 64);
    if (a == 0) continue;
    const int32_t amount = static_cast<int8_t>(data[i + 3]);
    const MapPoint at{UnitAt(a).x + amount, UnitAt(a).y - amount};
    switch (data[i] % 8) {
      case 0:
        UnitAt(a).target = t;
        for (int k = 0; k < 6; ++k) UnitAttackStep(a);
        break;
      case 1:
        DamageUnit(a, t, amount, 0, at, 0x1F, 0);
        break;
      case 2:
        DamageUnit(a, t, amount, data[i + 3] % 80, at, 0x1F, data[i] >> 7);
        break;
      case 3:
        AreaDamageFixed(a, t, at, data[i + 3] % 80, amount, 0x1F, data[i] >> 7);
        break;
      case 4:
        AreaDamageByFlags(a, t, at, data[i + 3] % 80, amount, 0x10, 0);
        break;
      case 5:
        if (t != 0) UnitReactToAttack(a, t);
        break;
      case 6:
        UnitGainExperience(a);
        break;
      default:
        if (t != 0 && t != a) UnitMerge(a, t, LiveUnit(data[i + 3] % 64));
        break;
    }
  }
  return 0;
}
