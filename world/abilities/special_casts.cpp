/*
 * Carries out the casts that scatter several effects or that create or change units. The meteor
 * rain and the rising dead pay here and allocate their own effects. The illusion and the raise are
 * handed an effect by the caller, which they fill in on success and free when they refuse, so the
 * caller must not use it after a false from those early checks. New units come from CreateAt,
 * which probes the cell's height before creating.
 */
#include "world/abilities/special_casts.h"

#include "world/abilities/ability_place_effect.h"
#include "world/abilities/cast_costs.h"
#include "world/abilities/magic_names.h"
#include "world/effects/effect_pool.h"
#include "world/items/item_rules.h"
#include "world/map/cell_passable.h"
#include "world/orders/order_requests.h"
#include "world/random/game_random.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint32_t kMeteorEffect = FIRST_MAGIC_EFFECT_KIND + MAGIC_METEO;
constexpr uint32_t kRisingEffect = FIRST_MAGIC_EFFECT_KIND + MAGIC_RISE_DEATH;
constexpr int32_t kSkeletonType = 59;  // and 60
constexpr int32_t kBoneFighterType = 90;
constexpr uint32_t kIllusionAbilities = 0x231;  // guard, move, attack, patrol
constexpr int32_t kRaisedCorpsePlayedOut = 1;

// New units stand at the height of the point's cell.
uint32_t CreateAt(int32_t type, uint32_t owner, MapPoint p) {
  MapHeightProbe(p.x >> 5, p.y >> 5);
  return UnitCreate(type, static_cast<int32_t>(owner), p.x, p.y);
}

// The shift rounds down, so pixel -1 gives cell -1 and is refused; a division by 32 would give
// cell 0 and let it pass.
bool CellOnMap(int32_t pixel, int32_t cells) {
  const int32_t c = pixel >> 5;
  return c >= 0 && c < cells;
}

void StartPlacedEffect(EffectRecord& e, uint32_t kind, uint32_t source) {
  e.kind = kind;
  e.state = EFFECT_HIT_PHASE;
  e.steps = 0;
  e.frame = 0;
  e.source = source;
}

}  // namespace

bool CastMeteorRain(uint32_t caster, MapPoint p) {
  const MagicRecord& m = gMagicTable[MAGIC_METEO];
  int32_t n = m.manaEffect;
  if (n == 0) return false;
  CasterPay(caster, m);
  const int32_t side = m.defenceEffect;
  uint32_t e = 0;  // an effect that waits for a position on the map
  while (n > 0) {
    // An effect whose draw fell off the map is still in e and is set up again, so a lost meteor
    // uses up a turn but no further pool slot.
    if (e == 0 && !EffectAlloc(e)) return false;
    EffectRecord& r = EffectAt(e);
    StartPlacedEffect(r, kMeteorEffect, caster);
    r.value = -m.hitPointEffect;
    r.target = 0;
    // The added 1 keeps the delay above 0: an attackEffect of 10 gives 1 to 10.
    r.errorX = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(m.attackEffect))) + 1;
    // A side of 100 places the meteor from 50 left to 49 right of the point. y is drawn only once
    // x is on the map; drawing both first would shift the generator's later numbers.
    const int32_t x = p.x + static_cast<int32_t>(GameRandom(static_cast<uint32_t>(side))) - side / 2;
    // Counted before the map tests, so the loop ends even when no draw lands on the map.
    n -= 1;
    if (!CellOnMap(x, gMapProperties.width)) continue;
    const int32_t y = p.y + static_cast<int32_t>(GameRandom(static_cast<uint32_t>(side))) - side / 2;
    if (!CellOnMap(y, gMapProperties.height)) continue;
    r.x = x;
    r.y = y;
    e = 0;
  }
  // When the last draw missed the map its effect has no place and must go back to the pool.
  if (e != 0) EffectFree(e);
  return true;
}

bool CastRiseDeath(uint32_t caster, MapPoint p) {
  const MagicRecord& m = gMagicTable[MAGIC_RISE_DEATH];
  const int32_t n = m.manaEffect;
  if (n == 0) return true;
  CasterPay(caster, m);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t type = kSkeletonType + static_cast<int32_t>(GameRandom(2));
    const uint32_t unit = CreateAt(type, UnitAt(caster).owner, p);
    if (unit == 0) return true;
    uint32_t e = 0;
    // With the pool full the skeleton stays without a rising effect, and the loop goes on to the
    // next one.
    if (!EffectAlloc(e)) continue;
    EffectRecord& r = EffectAt(e);
    StartPlacedEffect(r, kRisingEffect, caster);
    r.x = UnitAt(unit).x;
    r.y = UnitAt(unit).y;
    r.target = unit;
  }
  return true;
}

bool CastIllusion(uint32_t effect, uint32_t caster, uint32_t target) {
  // Without a unit to copy the cast is refused like a failed creation: the
  // empty record 0 is no pattern.
  if (!UnitOffsetValid(target)) {
    EffectFree(effect);
    return false;
  }
  const UnitRecord& t = UnitAt(target);
  const uint32_t copy = CreateAt(static_cast<int32_t>(t.type), UnitAt(caster).owner, {t.x, t.y});
  if (copy == 0) {
    EffectFree(effect);
    return false;
  }
  const UnitRecord& a = UnitAt(caster);
  UnitRecord& i = UnitAt(copy);
  i.life |= LIFE_SUMMONED;
  i.status &= ~STATUS_CLOAK;
  i.maxMp = i.mp = gMagicTable[MAGIC_FAKE].manaEffect;
  i.op = 0;
  i.progress = 0;
  i.abilities &= kIllusionAbilities;
  i.magics = 0;
  i.toggles = 0;
  // The maximum is the caster's present hit points too: a caster at 25 of 60 gives a copy at 25 of
  // 25.
  i.maxHp = i.hp = a.hp;
  i.dp = a.dp;
  EffectRecord& e = EffectAt(effect);
  e.source = caster;
  e.target = copy;
  e.x = i.x;
  e.y = i.y;
  e.state = EFFECT_HIT_PHASE;
  return true;
}

bool CastRaiseDead(uint32_t effect, int32_t kind, uint32_t caster, uint32_t target) {
  if (target == 0 || !(UnitAt(target).life & LIFE_DEAD) || UnitAt(target).targetX == kRaisedCorpsePlayedOut) {
    EffectFree(effect);
    return false;
  }
  UnitGoIdle(target);
  UnitRecord& t = UnitAt(target);
  // A raised unit starts without the shield its old life may have named.
  t.life &= ~(LIFE_DEAD | LIFE_SHIELDED);
  t.spellSource = 0;
  // Resurrect puts the unit in play and Rebirth only marks it out of the world, leaving its busy
  // bit as it was. The Bone Fighter gets both life marks.
  switch (kind) {
    case MAGIC_RESURRECT:
      t.status &= ~STATUS_BUSY;
      t.life |= LIFE_IN_PLAY;
      break;
    case MAGIC_REBIRTH:
      t.life |= LIFE_OUT_OF_WORLD;
      break;
    default:
      t.status &= ~STATUS_BUSY;
      t.life |= LIFE_IN_PLAY | LIFE_OUT_OF_WORLD;
      break;
  }
  const uint32_t owner = UnitAt(caster).owner;
  // Only a change of owner drops the group bits; a corpse of the caster's own side keeps them.
  if (t.owner != owner) {
    t.selection &= ~SELECTION_GROUP;
    t.owner = owner;
  }
  const MagicRecord& m = gMagicTable[kind];
  switch (kind) {
    case MAGIC_RESURRECT:
      // Both effects are percentages here, rounded down: 50 of a maximum of 61 gives 30. For
      // Rebirth hitPointEffect is the hit points themselves.
      t.hp = static_cast<int32_t>(static_cast<uint32_t>(t.maxHp) * static_cast<uint32_t>(m.hitPointEffect) / 100u);
      t.mp = static_cast<int32_t>(static_cast<uint32_t>(t.maxMp) * static_cast<uint32_t>(m.manaEffect) / 100u);
      break;
    case MAGIC_REBIRTH:
      t.hp = m.hitPointEffect;
      t.pending.code = 0;
      t.queueCount = 0;
      break;
    default: {
      const UnitTypeRecord& b = gUnitTypes[kBoneFighterType];
      t.type = kBoneFighterType;
      t.maxHp = t.hp = static_cast<int32_t>(b.hp);
      t.maxMp = static_cast<int32_t>(b.mp);
      // A quarter plus an eighth, each rounded down: 100 mana gives 25 + 12 = 37.
      t.mp = static_cast<int32_t>((b.mp >> 2) + (b.mp >> 3));
      t.op = static_cast<int32_t>(b.op);
      t.dp = static_cast<int32_t>(b.dp);
      t.vp = static_cast<int32_t>(b.vp);
      t.abilities = b.commandFlags;
      t.magics = b.magicFlags;
      t.toggles = 0;
      t.level = 0;
      t.exp = 0;
      t.nameIndex = 0;
      t.carry = 0;
      t.pending.code = 0;
      t.queueCount = 0;
      t.direction = 1;
      break;
    }
  }
  MarkBuildingFootprint(target);
  UnitReviveDying(target);
  // Counted after the owner and type are final, so the unit goes to its new side under its new
  // type. The bounds keep both indexes inside the table.
  if (t.owner < static_cast<uint32_t>(PLAYER_COUNT) && t.type < static_cast<uint32_t>(UNIT_TYPE_COUNT))
    gMapHeaderBlock.typeCount[t.owner][t.type] += 1;
  if ((gUnitTypes[t.type].abilityFlags & TYPE_INNATE_CLOAK) || UnitItemCloak(target) != 0) t.status |= STATUS_CLOAK;
  if (kind != MAGIC_RESURRECT) {
    // The effect starts on the last death frame of the type the unit has now, so a length of 12
    // gives frame 11. A length of 0 has no last frame and leaves the frame alone.
    const int32_t length = gUnitTypes[t.type].aniLength[UNIT_DEATH_ACTION];
    if (length != 0) EffectAt(effect).frame = length - 1;
  }
  return AbilityPlaceEffect(effect, kind, caster, target, {t.x, t.y});
}
