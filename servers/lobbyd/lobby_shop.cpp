/*
 * Checks each purchase, sale, equip, growth and barter request against the catalogue, then edits
 * the caller's avatar record in place. The functions share no state beyond the record they are
 * handed, and nothing is saved here. Two conventions run through them: a row with a negative
 * unitType is empty, and an item number below 1 means an empty slot. The single-account actions
 * finish their checks before their first write, so a refusal leaves the record alone. The barter
 * swap finds out only while giving whether the items fit, so it works on copies and assigns them
 * back once both sides succeed.
 */
#include "servers/lobbyd/lobby_shop.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <vector>

#include "world/items/item_table.h"

namespace {

// Avatars are characters: the unit kind their item rules see.
constexpr int32_t kAvatarUnitKind = 0;

// Null for a row out of range or empty. The row is unsigned, so a negative number from a caller
// turns into a huge one and fails the same bound. The pointer aims into `a`: writes through it
// change the record.
LobbyAvatarItem* Avatar(LobbyAvatarInfo& a, uint32_t row) {
  if (row >= kLobbyAvatarRows || a.avatars[row].unitType < 0) return nullptr;
  return &a.avatars[row];
}

int FreeInventorySlot(const LobbyAvatarInfo& a) {
  for (int i = 0; i < kLobbyInventorySlots; ++i)
    if (a.inventory[i] < 1) return i;
  return -1;
}

// Balances are 32-bit, so sums are made in 64 bits and tested here before narrowing: 2147483647 +
// 1 is refused where it would otherwise overflow.
bool GoldFits(int64_t gold) { return gold >= 0 && gold <= INT32_MAX; }

}  // namespace

bool LobbyShopBuyItem(LobbyAvatarInfo& a, const LobbyCatalogue& c, int32_t item) {
  // Item 0 means "none", so purchases start at 1; the range is tested before either table is
  // indexed.
  if (item < 1 || static_cast<size_t>(item) >= c.itemPrice.size() || c.itemOnSale[item] == 0) return false;
  int slot = FreeInventorySlot(a);
  // With at least the price in hand, the subtraction below cannot take the balance under zero.
  if (slot < 0 || a.gold < c.itemPrice[item]) return false;
  a.inventory[slot] = item;
  a.gold -= c.itemPrice[item];
  return true;
}

bool LobbyShopSellItem(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t inventorySlot) {
  if (inventorySlot >= kLobbyInventorySlots || a.inventory[inventorySlot] < 1) return false;
  int64_t gold = static_cast<int64_t>(a.gold) + c.SellPrice(a.inventory[inventorySlot]);
  if (!GoldFits(gold)) return false;
  a.gold = static_cast<int32_t>(gold);
  a.inventory[inventorySlot] = 0;
  return true;
}

bool LobbyShopEquip(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t row, int32_t slot, uint32_t inventorySlot) {
  LobbyAvatarItem* v = Avatar(a, row);
  if (!v || slot < 0 || slot >= kLobbyAvatarSlots || inventorySlot >= kLobbyInventorySlots) return false;
  const ItemRecord* item = c.Item(a.inventory[inventorySlot]);
  if (!item || !ItemTypeAdmits(*item, static_cast<uint32_t>(v->unitType), kAvatarUnitKind)) return false;
  if ((slot == 0 && item->purpose != ITEM_WEAPON) || (slot == 1 && item->purpose != ITEM_ARMOUR)) return false;
  // The item taken off goes to the inventory slot just vacated, so equipping works with a full
  // inventory. An empty avatar slot leaves 0 there.
  int32_t held = v->items[slot];
  v->items[slot] = a.inventory[inventorySlot];
  a.inventory[inventorySlot] = held < 1 ? 0 : held;
  return true;
}

bool LobbyShopUnequip(LobbyAvatarInfo& a, uint32_t row, uint32_t slot) {
  LobbyAvatarItem* v = Avatar(a, row);
  int free = FreeInventorySlot(a);
  if (!v || slot >= kLobbyAvatarSlots || v->items[slot] < 1 || free < 0) return false;
  a.inventory[free] = v->items[slot];
  v->items[slot] = 0;
  return true;
}

bool LobbyShopBuyAvatar(LobbyAvatarInfo& a, const LobbyCatalogue& c, int32_t unitType, std::string_view name) {
  const LobbyUnitOffer* offer = c.Unit(unitType);
  if (!offer || a.gold < offer->price) return false;
  // Nothing is paid until an empty row turns up; with all rows taken the loop falls through to the
  // refusal.
  for (LobbyAvatarItem& v : a.avatars) {
    if (v.unitType >= 0) continue;
    std::string_view spare(reinterpret_cast<const char*>(v.spare), sizeof v.spare);
    v = LobbyAvatarItem{};
    std::memcpy(v.spare, spare.data(), spare.size());   // kept as it lay
    plat::SetFieldText(v.name, name.substr(0, sizeof v.name - 1));
    v.unitType = unitType;
    v.maxHitPoints = offer->maxHitPoints;
    v.maxMana = offer->maxMana;
    v.attack = offer->attack;
    v.defence = offer->defence;
    a.gold -= offer->price;
    return true;
  }
  return false;
}

bool LobbyShopDeleteAvatar(LobbyAvatarInfo& a, uint32_t row) {
  LobbyAvatarItem* v = Avatar(a, row);
  if (!v) return false;
  // The negative type alone frees the row for LobbyShopBuyAvatar. Items the avatar wore are lost
  // with it, and no gold comes back.
  v->unitType = -1;
  for (int i = 0; i < kLobbyAvatarSlots; ++i) v->items[i] = 0;
  return true;
}

// The claim carries the complete state after one growth point. It is compared with what the record
// and catalogue allow, and copied over only when the whole of it agrees.
bool LobbyShopGrowth(LobbyAvatarInfo& a, const LobbyCatalogue& c, const LobbyGrowthClaim& claim) {
  LobbyAvatarItem* v = Avatar(a, claim.row);
  // Both counters are about to rise by one, so either at its maximum refuses the claim before the
  // addition could overflow.
  if (!v || a.growthPoints <= 0 || v->experience == INT32_MAX || v->experienceTotal == INT32_MAX) return false;
  const LobbyUnitGrowth* g = c.Growth(v->unitType);
  int32_t experience = v->experience + 1;
  int64_t threshold = 1;
  // At level 2, a step of 3 and a base of 4 give a threshold of 2 * 3 + 4 = 10. The product is
  // taken in 64 bits, and the result is at least 1.
  if (g) threshold = std::max<int64_t>(1, static_cast<int64_t>(v->level) * g->experienceStep + g->experienceBase);
  struct Stat {
    int32_t now, claimed, bound;
  } stats[] = {{v->maxHitPoints, claim.maxHitPoints, g ? g->maxHitPoints : 0},
               {v->maxMana, claim.maxMana, g ? g->maxMana : 0},
               {v->attack, claim.attack, g ? g->attack : 0},
               {v->defence, claim.defence, g ? g->defence : 0}};
  bool levelled = claim.level != v->level;
  // With a threshold of 10, experience 8 may go to 9 at the same level. From 9 the next point
  // reaches 10, so a claim that keeps the level is refused: it must name the next level and
  // experience 0. A unit type without growth data gathers experience but never levels.
  if (!levelled) {
    // Below the threshold nothing but the experience changes.
    if (claim.experience != experience || (g && experience >= threshold)) return false;
    for (const Stat& s : stats)
      if (s.claimed != s.now) return false;
  } else {
    // A level is reached only at the threshold, and a known unit type's at that.
    if (!g || experience < threshold || v->level == INT32_MAX || claim.level != v->level + 1 || claim.experience != 0)
      return false;
    // A stat may stay or rise up to its bound: from 50 with a bound of 5, claims of 50 to 55 pass.
    for (const Stat& s : stats)
      if (s.claimed < s.now || static_cast<int64_t>(s.claimed) - s.now > s.bound) return false;
  }
  a.growthPoints -= 1;
  v->experienceTotal += 1;
  v->level = claim.level;
  v->experience = claim.experience;
  v->maxHitPoints = claim.maxHitPoints;
  v->maxMana = claim.maxMana;
  v->attack = claim.attack;
  v->defence = claim.defence;
  return true;
}

bool LobbyShopItemsChanged(LobbyAvatarInfo& a, const LobbyCatalogue& c, uint32_t row,
                           const int32_t (&items)[kLobbyAvatarSlots], bool inPlay) {
  LobbyAvatarItem* v = Avatar(a, row);
  if (!v) return false;
  // Each slot as the avatar window fills it: a weapon first, armour second,
  // and nothing the avatar's unit type may not use (with the item table).
  if (!c.items.empty()) {
    for (int i = 0; i < kLobbyAvatarSlots; ++i) {
      if (items[i] < 1) continue;
      const ItemRecord* item = c.Item(items[i]);
      if (!item || !ItemTypeAdmits(*item, static_cast<uint32_t>(v->unitType), kAvatarUnitKind)) return false;
      if ((i == 0 && item->purpose != ITEM_WEAPON) || (i == 1 && item->purpose != ITEM_ARMOUR)) return false;
    }
  }
  // Compared as sorted lists, so order among the slots is ignored but copies count: held {3, 5}
  // and now {3, 3, 5} gives gained {3}. Items that disappeared are accepted as used up.
  std::vector<int32_t> held, now, gained;
  for (int i = 0; i < kLobbyAvatarSlots; ++i)
    if (v->items[i] >= 1) held.push_back(v->items[i]);
  for (int32_t i : items)
    if (i >= 1) now.push_back(i);
  std::sort(held.begin(), held.end());
  std::sort(now.begin(), now.end());
  // What it holds beyond its items before was picked up in play: only an
  // item the game drops at random can have been there to pick up.
  std::set_difference(now.begin(), now.end(), held.begin(), held.end(), std::back_inserter(gained));
  for (int32_t i : gained) {
    const ItemRecord* item = c.Item(i);
    if (!inPlay || !item || (item->flags & ITEM_RANDOM_DROP) == 0) return false;
  }
  for (int i = 0; i < kLobbyAvatarSlots; ++i) v->items[i] = items[i] < 1 ? 0 : items[i];
  return true;
}

bool LobbyBarterOfferValid(const LobbyAvatarInfo& a, const LobbyBarterOffer& o) {
  if (o.gold < 0 || o.gold > a.gold) return false;
  bool used[kLobbyInventorySlots] = {};
  for (int32_t slot : o.slots) {
    if (slot == -1) continue;
    // A slot named twice is refused because TakeOffer empties it the first time and would hand
    // over a 0 the second.
    if (slot < 0 || slot >= kLobbyInventorySlots || used[slot] || a.inventory[slot] < 1) return false;
    used[slot] = true;
  }
  return true;
}

void LobbyBarterOfferItems(const LobbyAvatarInfo& a, const LobbyBarterOffer& o, int32_t (&items)[4]) {
  for (int i = 0; i < 4; ++i) items[i] = o.slots[i] >= 0 && o.slots[i] < kLobbyInventorySlots ? a.inventory[o.slots[i]] : -1;
}

namespace {

// Takes the offer out of `from`: its items, in offer order.
std::vector<int32_t> TakeOffer(LobbyAvatarInfo& from, const LobbyBarterOffer& o) {
  // Slots are indexed unchecked here, so the offer must have passed LobbyBarterOfferValid against
  // this same record.
  std::vector<int32_t> items;
  for (int32_t slot : o.slots)
    if (slot >= 0) {
      items.push_back(from.inventory[slot]);
      from.inventory[slot] = 0;
    }
  from.gold -= o.gold;
  return items;
}

// May fail with some items already placed, so it is to be called only on a copy that can be thrown
// away.
bool GiveOffer(LobbyAvatarInfo& to, const std::vector<int32_t>& items, int32_t gold) {
  for (int32_t item : items) {
    int slot = FreeInventorySlot(to);
    if (slot < 0) return false;
    to.inventory[slot] = item;
  }
  int64_t total = static_cast<int64_t>(to.gold) + gold;
  if (!GoldFits(total)) return false;
  to.gold = static_cast<int32_t>(total);
  return true;
}

}  // namespace

bool LobbyBarterSwap(LobbyAvatarInfo& a, const LobbyBarterOffer& oa, LobbyAvatarInfo& b, const LobbyBarterOffer& ob) {
  if (!LobbyBarterOfferValid(a, oa) || !LobbyBarterOfferValid(b, ob)) return false;
  LobbyAvatarInfo na = a, nb = b;
  // Both offers are taken out before either is given, so slots freed by a side's own offer can
  // receive the partner's items: two full inventories can still trade two items for two, but not
  // one for three.
  std::vector<int32_t> fromA = TakeOffer(na, oa), fromB = TakeOffer(nb, ob);
  if (!GiveOffer(na, fromB, ob.gold) || !GiveOffer(nb, fromA, oa.gold)) return false;
  a = na;
  b = nb;
  return true;
}
