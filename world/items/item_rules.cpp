/*
 * Moves items between the map, a unit's six slots and other units, and changes the unit's stats to
 * match. ItemApply adds an item's effects and ItemRemove takes them back; pick-up, use, drop and
 * give decide when each runs, and RemovedOnLeaving tells whether a departing item needs an undo.
 * Units, player resources and gItemHooks are global state changed in place with no rollback, so
 * steps that can refuse come before the changes.
 */
#include "world/items/item_rules.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "world/items/item_sums.h"
#include "world/items/item_table.h"
#include "world/rules/unit_clamps.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

ItemHooks gItemHooks;
int32_t gLastBagSlot;

namespace {

int32_t Sat(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
int32_t AtLeast0(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); }

const UnitTypeRecord* TypeOf(const UnitRecord& u) { return u.type < UNIT_TYPE_COUNT ? &gUnitTypes[u.type] : nullptr; }

// Slots 3 to 6 map to bag[0] to bag[3]. The caller must already have limited slot to 1 to 6, since
// slot 0 would index before the bag.
int32_t SlotItem(const UnitRecord& u, int32_t slot) {
  if (slot == 1) return u.weaponItem;
  if (slot == 2) return u.armourItem;
  return u.bag[slot - 3];
}
void SetSlot(UnitRecord& u, int32_t slot, int32_t item) {
  if (slot == 1) u.weaponItem = item;
  else if (slot == 2) u.armourItem = item;
  else u.bag[slot - 3] = item;
}

bool TypeCloaked(const UnitRecord& u) {
  const UnitTypeRecord* t = TypeOf(u);
  return t != nullptr && (t->abilityFlags & TYPE_INNATE_CLOAK) != 0;
}

void LevelsUp(uint32_t unit, int64_t n) {
  UnitRecord& u = UnitAt(unit);
  for (; n > 0 && u.level < UNIT_LEVEL_MAX; --n) {
    if (gItemHooks.levelUp) gItemHooks.levelUp(unit);
    u.level += 1;
  }
}
void LevelsDown(uint32_t unit, int64_t n) {
  UnitRecord& u = UnitAt(unit);
  for (; n > 0 && u.level > 0; --n) {
    if (gItemHooks.levelDown) gItemHooks.levelDown(unit);
    u.level -= 1;
  }
  if (u.level < 0) u.level = 0;
}

// Whether taking the item out of the slot would have to undo it.
bool RemovedOnLeaving(const ItemRecord& r, int32_t slot) {
  // A weapon or armour merely carried in the bag has not been applied, and consumables with other
  // use methods act when used, so these leave without an undo.
  return slot <= 2 || (r.purpose == ITEM_CONSUMABLE && r.useMethod == 0);
}

// Resource A of an owner, which gets and gives back item payments.
void PayOwner(uint32_t owner, int32_t amount) {
  if (owner >= PLAYER_SETUP_SLOTS) return;
  gPlayerSlots.resourceA[owner] += static_cast<uint32_t>(amount);
  if (owner < PLAYER_COUNT) gMapHeaderBlock.resourcesGathered[owner] = Sat(int64_t{gMapHeaderBlock.resourcesGathered[owner]} + amount);
}
void TakeFromOwner(uint32_t owner, int32_t amount) {
  if (owner >= PLAYER_SETUP_SLOTS) return;
  gPlayerSlots.resourceA[owner] = static_cast<uint32_t>(std::max<int64_t>(int64_t{gPlayerSlots.resourceA[owner]} - amount, 0));
  if (owner < PLAYER_COUNT) gMapHeaderBlock.resourcesGathered[owner] = AtLeast0(int64_t{gMapHeaderBlock.resourcesGathered[owner]} - amount);
}

}  // namespace

bool ItemAllowsType(uint32_t unit, int32_t item) {
  const ItemRecord* r = ItemFind(item);
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord* t = TypeOf(u);
  return r != nullptr && t != nullptr && ItemTypeAdmits(*r, u.type, t->unitKind);
}

bool ItemUsableBy(uint32_t unit, int32_t item) {
  const ItemRecord* r = ItemFind(item);
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord* t = TypeOf(u);
  if (r == nullptr || t == nullptr || !(u.abilities & ABILITY_ITEM_USABLE)) return false;
  switch (r->holder) {
    case 0: return t->unitKind == 0 || t->unitKind == 1;
    case 1: return t->unitKind == 2;
    case 2: return true;
    case 3: return ItemAllowsType(unit, item);
    default: return false;
  }
}

bool ItemIsActive(uint32_t unit, int32_t item) {
  const uint32_t type = UnitAt(unit).type;
  return type < ITEM_SUM_TYPES && item_sums::BonusRow(item, item_sums::TypeRow(type)) != 0;
}

bool ItemApply(uint32_t unit, int32_t item) {
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr || r->purpose < ITEM_CONSUMABLE || r->purpose > ITEM_FOOD) return false;
  if (r->purpose == ITEM_FOOD) return true;
  UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord* oldType = TypeOf(u);
  // A type number outside the table converts nothing.
  if (oldType != nullptr && r->changeUnit >= 0 && r->changeUnit < UNIT_TYPE_COUNT) {
    const UnitTypeRecord& to = gUnitTypes[r->changeUnit];
    // Conversion adds the difference between the two type records, so gains beyond the old type's
    // base survive: a unit at 80 of 120 hp going from a 100 hp type to a 150 hp one ends at 130 of
    // 170.
    const int64_t dHp = int64_t{to.hp} - oldType->hp, dMp = int64_t{to.mp} - oldType->mp;
    u.maxHp = Sat(u.maxHp + dHp);
    u.hp = Sat(u.hp + dHp);
    if (u.hp < 0) u.hp = 1;
    u.maxMp = Sat(u.maxMp + dMp);
    u.mp = Sat(u.mp + dMp);
    if (u.mp < 0) u.mp = 0;
    u.op = Sat(u.op + (int64_t{to.op} - oldType->op));
    u.dp = Sat(u.dp + (int64_t{to.dp} - oldType->dp));
    u.vp = Sat(u.vp + (int64_t{to.vp} - oldType->vp));
    if (u.owner < PLAYER_COUNT) {
      // The count moves while u.type still names the old type; after the assignment below, both
      // lines would hit the same entry.
      gMapHeaderBlock.typeCount[u.owner][u.type] -= 1;
      gMapHeaderBlock.typeCount[u.owner][r->changeUnit] += 1;
    }
    u.type = static_cast<uint32_t>(r->changeUnit);
    // This must follow the type change, since both the innate flag and the item sums depend on the
    // type.
    if (TypeCloaked(u) || UnitItemCloak(unit) > 0) u.status |= STATUS_CLOAKED;
  }
  u.maxHp = Sat(int64_t{u.maxHp} + r->maxHp);
  u.maxMp = Sat(int64_t{u.maxMp} + r->maxMp);
  UnitHealHp(u, r->hp);
  UnitRestoreMana(u, r->mp);
  // An item with a negative maxHp can leave hp above the lowered maximum: 100 of 100 with -30 and
  // no healing ends at 70 of 70.
  u.hp = std::min(u.hp, u.maxHp);
  u.mp = std::min(u.mp, u.maxMp);
  u.op = Sat(int64_t{u.op} + r->op);
  u.dp = Sat(int64_t{u.dp} + r->dp);
  u.vp = Sat(int64_t{u.vp} + r->vp);
  if (UnitItemCloak(unit) > 0) u.status |= STATUS_CLOAKED;
  if (r->exp != 0) {
    u.exp = AtLeast0(int64_t{u.exp} + r->exp);
    if (gItemHooks.gainExperience) gItemHooks.gainExperience(unit);
  }
  if (r->level > 0) LevelsUp(unit, r->level);
  if (r->level < 0) LevelsDown(unit, -int64_t{r->level});
  PayOwner(u.owner, r->berry);
  u.progress = Sat(int64_t{u.progress} + r->food);
  return true;
}

bool ItemRemove(uint32_t unit, int32_t item) {
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr || r->purpose < ITEM_CONSUMABLE || r->purpose > ITEM_FOOD) return false;
  if (r->purpose == ITEM_FOOD) return true;
  // A changeUnit of -1 means the item converts nothing. A conversion keeps no record of the old
  // type, so there is nothing to return to.
  if (r->changeUnit != -1) return false;
  UnitRecord& u = UnitAt(unit);
  UnitDrainHp(u, r->hp);
  UnitDrainMana(u, r->mp);
  UnitLowerMaxHp(u, r->maxHp);
  UnitLowerMaxMana(u, r->maxMp);
  UnitLowerAttack(u, r->op);
  UnitLowerDefense(u, r->dp);
  UnitLowerVp(u, r->vp);
  if ((u.status & STATUS_CLOAKED) && r->cloaking > 0 && UnitItemCloak(unit) <= 1 && !TypeCloaked(u) &&
      !(u.status & STATUS_HIDING_KEPT)) {
    u.status &= ~STATUS_CLOAKED;
  }
  if (r->exp > 0) {
    int64_t exp = int64_t{u.exp} - r->exp;
    // Missing experience is borrowed from levels: 10 exp less 50 is -40, and if the level dropped
    // into needs 100, the unit ends one level lower with 60. The level falls before
    // expForNextLevel is asked, so the answer is for the lower level. At level 0 any remaining
    // debt is forgiven.
    while (exp < 0 && u.level > 0) {
      if (gItemHooks.levelDown) gItemHooks.levelDown(unit);
      u.level -= 1;
      exp += gItemHooks.expForNextLevel ? gItemHooks.expForNextLevel(unit) : 1;
    }
    u.exp = AtLeast0(exp);
  }
  if (r->level < 0) LevelsUp(unit, -int64_t{r->level});
  if (r->level > 0) LevelsDown(unit, r->level);
  TakeFromOwner(u.owner, r->berry);
  u.progress = AtLeast0(int64_t{u.progress} - r->food);
  return true;
}

bool UnitBagInsert(uint32_t unit, int32_t item) {
  UnitRecord& u = UnitAt(unit);
  for (int32_t i = 0; i < 4; ++i) {
    // 0 marks an empty slot, and the lowest one is taken: with bag[0] and bag[1] full, the item
    // lands in bag[2] and gLastBagSlot becomes 5. A full bag leaves gLastBagSlot as it was.
    if (u.bag[i] == 0) {
      u.bag[i] = item;
      gLastBagSlot = 3 + i;
      return true;
    }
  }
  return false;
}

int32_t ItemPickUp(uint32_t unit, int32_t item, int32_t amount) {
  if (!ItemUsableBy(unit, item)) return 0;
  const ItemRecord& r = gItemTable[item];
  UnitRecord& u = UnitAt(unit);
  const auto toBag = [&] { return UnitBagInsert(unit, item) ? 1 : 0; };
  switch (r.purpose) {
    case ITEM_CONSUMABLE:
      if (!ItemAllowsType(unit, item)) return toBag();
      switch (r.useMethod) {
        case 0:
          // The item enters the bag before ItemApply, whose cloak test sums the slots and must
          // find it there. A full bag refuses before anything is applied.
          if (!UnitBagInsert(unit, item)) return 0;
          ItemApply(unit, item);
          return 1;
        // Method 4 is used up on the spot and needs no free slot. Method 5 also applies at once,
        // but its result of 2 makes UnitPickUpAt leave the object lying.
        case 4: return ItemApply(unit, item) ? 1 : 0;
        case 5: return ItemApply(unit, item) ? 2 : 0;
        default: return toBag();
      }
    case ITEM_WEAPON:
    case ITEM_ARMOUR: {
      const int32_t slot = r.purpose == ITEM_WEAPON ? 1 : 2;
      // The item is worn at once when its type rule admits the unit and the slot is empty.
      // Otherwise it goes to the bag, without effect until ItemUseSlot equips it.
      if (ItemAllowsType(unit, item) && SlotItem(u, slot) == 0) {
        ItemApply(unit, item);
        SetSlot(u, slot, item);
        return 1;
      }
      return toBag();
    }
    case ITEM_FOOD:
      u.progress = Sat(int64_t{u.progress} + amount);
      return 1;
    default: return 0;
  }
}

bool UnitPickUpAt(uint32_t unit, int32_t x, int32_t y) {
  if (gItemHooks.itemOnCell == nullptr) return false;
  const int32_t cx = x & ~31, cy = y & ~31;
  int32_t item = 0, amount = 0;
  for (uint32_t obj = gItemHooks.itemOnCell(cx, cy, 0, item, amount); obj != 0;
       obj = gItemHooks.itemOnCell(cx, cy, obj, item, amount)) {
    const int32_t taken = ItemPickUp(unit, item, amount);
    if (taken == 0) return false;
    if (taken == 1 && gItemHooks.takeObject) gItemHooks.takeObject(obj);
    return true;
  }
  return false;
}

int32_t ItemUseSlot(uint32_t unit, int32_t slot) {
  if (slot < 1 || slot > 6) return 0;
  UnitRecord& u = UnitAt(unit);
  const int32_t item = SlotItem(u, slot);
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr) return 0;
  if (slot <= 2) {
    // Taking off a worn item needs bag room, so a full bag refuses before any effect is undone.
    if (!UnitBagInsert(unit, item)) return 0;
    ItemRemove(unit, item);
    SetSlot(u, slot, 0);
    return 1;
  }
  switch (r->purpose) {
    case ITEM_CONSUMABLE:
      switch (r->useMethod) {
        // Methods 2, 3 and 4 use the item up; 5 stays in its slot and can be used again; 6 changes
        // nothing and returns 2 to ask for a target.
        case 2: case 3: case 4:
          ItemApply(unit, item);
          SetSlot(u, slot, 0);
          return 1;
        case 5: ItemApply(unit, item); return 1;
        case 6: return 2;
        default: return 1;
      }
    case ITEM_WEAPON:
    case ITEM_ARMOUR: {
      const int32_t equipSlot = r->purpose == ITEM_WEAPON ? 1 : 2;
      const int32_t equipped = SlotItem(u, equipSlot);
      if (equipped == item) return 1;
      ItemApply(unit, item);
      if (equipped != 0) ItemRemove(unit, equipped);
      // The item worn until now takes the bag slot of the new one, so the swap works with a full
      // bag; with nothing worn, equipped is 0 and the bag slot empties.
      SetSlot(u, slot, equipped);
      SetSlot(u, equipSlot, item);
      return 1;
    }
    case ITEM_FOOD: return 1;
    default: return 0;
  }
}

bool UnitDropItem(uint32_t unit, int32_t slot) {
  if (slot == 0) return gItemHooks.dropFood != nullptr && gItemHooks.dropFood(unit);
  if (slot < 1 || slot > 6 || gItemHooks.dropObject == nullptr) return false;
  UnitRecord& u = UnitAt(unit);
  const int32_t item = SlotItem(u, slot);
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr) return false;
  const bool undo = RemovedOnLeaving(*r, slot);
  // An item that converted its holder cannot be undone: it stays, untouched.
  if (undo && r->changeUnit != -1) return false;
  // Laying the object down can fail, so it comes before the slot and stats change, and a refusal
  // leaves them as they were.
  if (gItemHooks.dropObject(unit, item) == 0) return false;
  // The slot empties first, so the cloak test of the undo sees only what
  // the unit still carries.
  SetSlot(u, slot, 0);
  if (undo) ItemRemove(unit, item);
  return true;
}

bool UnitGiveItem(uint32_t giver, uint32_t receiver, int32_t slot) {
  if (!(UnitAt(receiver).abilities & ABILITY_ITEM_USABLE) || slot < 0 || slot > 6) return false;
  UnitRecord& g = UnitAt(giver);
  if (slot == 0) {
    int32_t amount = g.progress;
    if (amount <= 0) return false;
    // A giver with more than 50 keeps 50: 200 gives away 150. With 50 or less everything goes, so
    // 40 leaves 0.
    if (amount > FOOD_KEPT_BY_GIVER) amount -= FOOD_KEPT_BY_GIVER;
    if (ItemPickUp(receiver, 1, amount) == 0) return false;
    g.progress -= amount;
    return true;
  }
  const int32_t item = SlotItem(g, slot);
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr) return false;
  const bool undo = RemovedOnLeaving(*r, slot);
  if (undo && r->changeUnit != -1) return false;
  // The receiver must accept first; after a refusal the giver still has the item and its effects.
  // Results 1 and 2 both empty the giver's slot.
  if (ItemPickUp(receiver, item, 0) == 0) return false;
  SetSlot(g, slot, 0);
  if (undo) ItemRemove(giver, item);
  return true;
}

int32_t UnitItemCount(uint32_t unit, int32_t item) {
  const UnitRecord& u = UnitAt(unit);
  int32_t n = 0;
  for (int32_t slot = 1; slot <= 6; ++slot) n += SlotItem(u, slot) == item;
  return n;
}

int32_t PlayerCanAffordItem(int32_t item, int32_t player) {
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr || player < 0 || player >= PLAYER_COUNT) return 0;
  if (gPlayerSlots.resourceA[player] < static_cast<uint32_t>(r->berryCost)) return 0;
  if (gPlayerSlots.resourceB[player] < static_cast<uint32_t>(r->waterCost)) return 1;
  return ITEM_AFFORDABLE;
}

bool PlayerPayItem(int32_t item, int32_t player) {
  // Compare with ITEM_AFFORDABLE rather than testing for non-zero, since 1 also means refused.
  // Passing proves both indexes valid and that neither unsigned subtraction can wrap.
  if (PlayerCanAffordItem(item, player) != ITEM_AFFORDABLE) return false;
  gPlayerSlots.resourceA[player] -= static_cast<uint32_t>(gItemTable[item].berryCost);
  gPlayerSlots.resourceB[player] -= static_cast<uint32_t>(gItemTable[item].waterCost);
  return true;
}

void PlayerRefundItem(int32_t item, int32_t player) {
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr || player < 0 || player >= PLAYER_COUNT) return;
  // The full listed price comes back whether or not it was paid, so the caller must refund a
  // purchase just once.
  gPlayerSlots.resourceA[player] += static_cast<uint32_t>(r->berryCost);
  gPlayerSlots.resourceB[player] += static_cast<uint32_t>(r->waterCost);
}
