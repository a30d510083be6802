// What a cast costs its caster, and the strength its level adds.
#pragma once

#include <cstdint>

#include "world/records/weapon_record.h"
#include "world/rules/unit_attack_range.h"
#include "world/units/unit_pool.h"

// Mana at least the mana cost and hit points above the hit-point cost: a cast
// never leaves its caster at 0 hit points.
inline bool CasterCanPay(uint32_t caster, const MagicRecord& m) {
  const UnitRecord& a = UnitAt(caster);
  return a.mp >= m.mpCost && a.hp > m.hpCost;
}

inline void CasterPay(uint32_t caster, const MagicRecord& m) {
  UnitRecord& a = UnitAt(caster);
  a.hp -= m.hpCost;
  a.mp -= m.mpCost;
}

// |hitPointEffect| raised by the caster's level bonus in percent.
inline int32_t CastStrength(uint32_t caster, const MagicRecord& m) {
  const int32_t q = m.hitPointEffect < 0 ? -m.hitPointEffect : m.hitPointEffect;
  return q + q * UnitLevelCastBonus(caster) / 100;
}
