/*
 * Defines mages, merging halves, support units and raised fighters, places two mixed armies, and
 * every 16 ticks orders the idle units among them. The fighter records, placing and target points
 * come from the battle scenario's helpers. One pass over the live list remembers the last fighter,
 * the last idle mage and an unpaired half of each army, and these serve as targets and partners
 * for units later in the list. Random choices come from the run's generator, so the order of draws
 * is part of the result.
 */
#include "world/runner/casters_scenario.h"

#include "world/abilities/magic_names.h"
#include "world/map/cell_passable.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/runner/battle_scenario.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/support/support_abilities.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kCasterOrdersEvery = 16;
constexpr uint32_t kComputer = 1;
constexpr uint32_t kMoraleRaises = 1u << 10;  // a type's target flag
constexpr int32_t kSkeletons[] = {59, 60};
constexpr int32_t kBoneFighter = 90;

// The spells the first army's casters are ordered to cast, by what they need.
constexpr int32_t kOnEnemies[] = {MAGIC_THUNDERBOLT, MAGIC_DROP_STONE, MAGIC_FAKE, MAGIC_STONE_CURSE, MAGIC_FALLOUT};
constexpr int32_t kAtPoints[] = {MAGIC_METEO, MAGIC_RISE_DEATH};
constexpr int32_t kOnCorpses[] = {MAGIC_RESURRECT, MAGIC_BONE_FIGHTER};

uint32_t State(const UnitRecord& u) { return u.state & STATE_CODE_MASK; }

bool CasterIdle(const UnitRecord& u) { return State(u) == STATE_IDLE && u.pending.code == 0; }

// A corpse whose death still plays, the first in the dying list.
uint32_t FreshCorpse() {
  // Leaves out buildings, so that the corpse spells are aimed at units alone.
  for (uint32_t u = gMapHeaderBlock.unitDying; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).targetX != 1 && UnitAt(u).type < static_cast<uint32_t>(FIRST_BUILDING_TYPE)) return u;
  return 0;
}

void MageOrders(uint32_t unit, uint32_t enemy, uint32_t ally, ScenarioRandom& r) {
  const UnitRecord& u = UnitAt(unit);
  // Drawn before the choice of order, so its two draws are used even when the mage casts.
  const MapPoint p = BattleEnemySide(r, u.owner);
  // A case that orders a cast returns; one that lacks its target breaks out and ends in the order
  // to the far side at the bottom, as do draws 4 and 5.
  switch (r.Below(6)) {
    case 0:
      if (enemy == 0) break;
      // The bound 5 must match the length of kOnEnemies, as the 2 below must match kOnCorpses and
      // kAtPoints.
      UnitOrderCast(unit, static_cast<uint32_t>(kOnEnemies[r.Below(5)]), enemy, UnitAt(enemy).x, UnitAt(enemy).y, false);
      return;
    case 1:
      if (ally == 0) break;
      UnitOrderCast(unit, MAGIC_SHIELD, ally, UnitAt(ally).x, UnitAt(ally).y, false);
      return;
    case 2: {
      const uint32_t corpse = FreshCorpse();
      if (corpse == 0) break;
      UnitOrderCast(unit, static_cast<uint32_t>(kOnCorpses[r.Below(2)]), corpse, UnitAt(corpse).x, UnitAt(corpse).y,
                    false);
      return;
    }
    case 3: {
      // Drawn in this order: y, x, then the spell (the committed streams were made so).
      const int32_t y = u.y + static_cast<int32_t>(r.Below(129)) - 64;
      // Below(129) less 64 gives -64 to 64, so the point lies within 64 pixels of the mage on each
      // axis.
      const int32_t x = u.x + static_cast<int32_t>(r.Below(129)) - 64;
      const uint32_t spell = static_cast<uint32_t>(kAtPoints[r.Below(2)]);
      UnitOrderCast(unit, spell, 0, x, y, false);
      return;
    }
    default:
      break;
  }
  UnitIssueOrder05(unit, 0, p.x, p.y, false);
}

}  // namespace

// Relies on BattleTypes as well: it fills the club and maul records used here and the soldier type
// that CastersPlaceArmies falls back on.
void CastersTypes() {
  BattleFighter(CASTERS_MAGE, BATTLE_CLUB, 90, 8, 2, 1);
  UnitTypeRecord& mage = gUnitTypes[CASTERS_MAGE];
  mage.mp = 160;
  // One bit for each magic number in a 32-bit word, so a spell added here must have a number below
  // 32.
  mage.magicFlags = (1u << MAGIC_FALLOUT) | (1u << MAGIC_THUNDERBOLT) | (1u << MAGIC_SHIELD) | (1u << MAGIC_DROP_STONE) |
                    (1u << MAGIC_FAKE) | (1u << MAGIC_METEO) | (1u << MAGIC_RESURRECT) | (1u << MAGIC_STONE_CURSE) |
                    (1u << MAGIC_RISE_DEATH) | (1u << MAGIC_BONE_FIGHTER);
  mage.magicAttackStep = 5;
  mage.magicAttackMax = 40;
  BattleFighter(CASTERS_HALF, BATTLE_CLUB, 70, 9, 2, 2);
  gUnitTypes[CASTERS_HALF].commandFlags |= ABILITY_MERGE;
  // Names the type a merged pair turns into; CastersScriptTick orders the halves together two by
  // two.
  gUnitTypes[CASTERS_HALF].combineUnit = CASTERS_WHOLE;
  BattleFighter(CASTERS_WHOLE, BATTLE_MAUL, 200, 20, 6, 1);
  gUnitTypes[CASTERS_WHOLE].foodUsed = 2;
  gUnitTypes[CASTERS_WHOLE].buildTime = 40;
  for (const int32_t t : {CASTERS_HEALER, CASTERS_SUPPORTER, CASTERS_MORALE}) {
    // Support types get no weapon and no attack flag here, which is why the script moves them
    // along instead of sending them to attack.
    ScenarioWalkerType(t, MOVE_CLASS_LAND, 2, 8, 8);
    gUnitTypes[t].detection = 160;
    gUnitTypes[t].mp = 120;
  }
  gUnitTypes[CASTERS_HEALER].abilityFlags = INNATE_CURE;
  gUnitTypes[CASTERS_SUPPORTER].abilityFlags = INNATE_SUPPORT_MANA;
  gUnitTypes[CASTERS_MORALE].abilityFlags = INNATE_MORALE;
  // The skeletons and the bone fighter are never picked by CastersPlaceArmies; full records let
  // any that appear later fight like the rest.
  for (const int32_t t : kSkeletons) BattleFighter(t, BATTLE_CLUB, 50, 7, 1, 3);
  BattleFighter(kBoneFighter, BATTLE_CLUB, 120, 12, 3, 2);
  gUnitTypes[kBoneFighter].mp = 100;
  for (const int32_t t : {CASTERS_MAGE, CASTERS_HALF, CASTERS_WHOLE, CASTERS_HEALER, CASTERS_SUPPORTER, CASTERS_MORALE,
                          kSkeletons[0], kSkeletons[1], kBoneFighter})
    gUnitTypes[t].targetFlags |= TARGET_MAY_BE_HEALED | kMoraleRaises | (1u << 6);  // raisable too
  // What each cast needs, no upgrade, and a level the casters have.
  for (int32_t k = 0; k < MAGIC_COUNT; ++k) {
    gMagicTable[k].upgradeNo = -1;
    gMagicTable[k].needLevel = 0;
  }
  // The values go with the way MageOrders casts: 3 with a unit as target, 1 with a bare point and
  // target 0, 4 with a corpse.
  for (const int32_t k : kOnEnemies) gMagicTable[k].orderTarget = 3;
  gMagicTable[MAGIC_SHIELD].orderTarget = 3;
  for (const int32_t k : kAtPoints) gMagicTable[k].orderTarget = 1;
  for (const int32_t k : kOnCorpses) gMagicTable[k].orderTarget = 4;
  gMagicTable[MAGIC_FAKE].manaEffect = 200;        // the illusion's life, counted every 32 ticks
  gMagicTable[MAGIC_RISE_DEATH].manaEffect = 3;
  gMagicTable[MAGIC_METEO].hitPointEffect = -9;    // meteors strike
  gMagicTable[MAGIC_RESURRECT].hitPointEffect = 60;
  gMagicTable[MAGIC_HEALING].mpCost = 4;
}

void CastersPlaceArmies(ScenarioRun& run) {
  ScenarioRandom& r = run.random;
  for (uint32_t p = 0; p < 2; ++p) gPlayerSlots.allianceMask[p] = 1u << p;
  // The same slot number is tested in CastersScriptTick, which gives this army's mages no cast
  // orders.
  gPlayerSlots.types[kComputer] = 1;
  const int32_t third = gMapProperties.width * MAP_CELL_PIXELS / 3;
  for (int32_t i = 0; i < run.options.units; ++i) {
    const uint32_t owner = static_cast<uint32_t>(i % 2);
    int32_t type = BATTLE_SOLDIER;
    // Out of 20 draws 5 give a mage, 4 a half, 2 a healer, 1 a supporter, 1 a morale unit and the
    // other 7 a soldier; 200 units average 50 mages and 70 soldiers.
    switch (r.Below(20)) {
      case 0: case 1: case 2: case 3: case 4: type = CASTERS_MAGE; break;
      case 5: case 6: case 7: case 8: type = CASTERS_HALF; break;
      case 9: case 10: type = CASTERS_HEALER; break;
      case 11: type = CASTERS_SUPPORTER; break;
      case 12: type = CASTERS_MORALE; break;
      default: break;
    }
    BattlePlace(type, owner, owner == 0 ? BattleBand(r, 32, third) : BattleBand(r, 2 * third, 3 * third - 32));
  }
}

void CastersScriptTick(ScenarioRun& run) {
  if (gMapHeaderBlock.tick % kCasterOrdersEvery != 0) return;
  ScenarioRandom& r = run.random;
  // Cleared on each pass, so no unit offset is kept from one tick to another, when that unit may
  // be gone.
  uint32_t lastFighter[2] = {0, 0}, lonelyHalf[2] = {0, 0}, lastMage[2] = {0, 0};
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    // Skipped before anything is remembered, so a unit out of the world never becomes a target,
    // ally or partner.
    if (u.owner > 1 || (u.life & LIFE_OUT_OF_WORLD)) continue;
    const uint32_t side = u.owner, enemy = lastFighter[1 - side];
    // Support units are left out, so that they follow fighters and not each other, and are not
    // picked as enemies. Busy fighters count, since this comes before the idle test.
    if (u.type != CASTERS_HEALER && u.type != CASTERS_SUPPORTER && u.type != CASTERS_MORALE) lastFighter[side] = unit;
    if (!CasterIdle(u)) continue;
    switch (u.type) {
      case CASTERS_MAGE:
        if (side == kComputer) {
          // These mages only get the order to the far side; MageOrders serves the other army
          // alone.
          const MapPoint p = BattleEnemySide(r, side);
          UnitIssueOrder05(unit, 0, p.x, p.y, false);
        } else {
          MageOrders(unit, enemy, lastMage[side], r);
        }
        // Set after MageOrders, so the ally passed there is the idle mage before this one; set
        // earlier, a mage would be its own ally.
        lastMage[side] = unit;
        break;
      case CASTERS_HALF:
        // Idle halves pair up in list order and walk to merge.
        if (lonelyHalf[side] == 0) {
          lonelyHalf[side] = unit;
        } else {
          // Both get the order, each naming the other, and the slot is then cleared. Of three idle
          // halves the second pairs with the first, and the third waits for a later pass.
          UnitIssueOrder11(unit, lonelyHalf[side], false);
          UnitIssueOrder11(lonelyHalf[side], unit, false);
          lonelyHalf[side] = 0;
        }
        break;
      case CASTERS_HEALER:
      case CASTERS_SUPPORTER:
      case CASTERS_MORALE:
        // Support stays a little behind the last fighter of its army.
        if (lastFighter[side] != 0 && r.Below(2) == 0) {
          const UnitRecord& f = UnitAt(lastFighter[side]);
          // Army 0 starts on the left, so behind is 48 pixels to the left for it and to the right
          // for army 1; y varies by -32 to 32.
          UnitOrderMove(unit, f.x + (side == 0 ? -48 : 48), f.y + static_cast<int32_t>(r.Below(65)) - 32, false);
        }
        break;
      default: {
        const MapPoint p = BattleEnemySide(r, side);
        UnitIssueOrder05(unit, 0, p.x, p.y, false);
        break;
      }
    }
  }
}
