// The commands that act on one unit of the sender: orders given now or
// queued, items, abilities switched on and off, marks, names.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/commands/command_checks.h"
#include "game/commands/command_handlers.h"
#include "game/session/unit_names.h"
#include "world/abilities/ability_checks.h"
#include "world/abilities/magic_start_effect.h"
#include "world/buildings/production_checks.h"
#include "world/items/item_rules.h"
#include "world/orders/order_adoption.h"
#include "world/orders/order_requests.h"
#include "world/services/game_hooks.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kPlain = ~COMMAND_QUEUED;
// The four switched abilities of the unit order: requests 18-21, their
// status bits and magic kinds.
constexpr uint32_t kSwitchFirst = 18, kSwitchLast = 21;
constexpr uint32_t kSwitchMasks[4] = {0x4000, 0x8000, 0x10000, 0x20000};
constexpr int32_t kSwitchKinds[4] = {32, 33, 34, 35};
// The switched ability of the ability order.
constexpr uint32_t kSwitchedAbility = 19;
constexpr uint32_t kSwitchedAbilityBits = 0x840, kSwitchedAbilityOn = 0x800;
constexpr uint32_t kItemSlots = 6;
constexpr uint32_t kStateMarked = 0x10000000;
constexpr uint32_t kVariantFlag = 0x80000000;
constexpr int kNameBytes = 16;

bool Unit(const Command& c) { return SenderLiveUnit(c.a2, c.sender); }
bool Dead(const UnitRecord& u) { return (u.life & LIFE_DEAD) != 0; }

void AvatarUpdateFromUnit(uint32_t unit) {
  if (gWorldGameHooks.avatarUpdateFromUnit) gWorldGameHooks.avatarUpdateFromUnit(unit);
}

// An order: queued behind the unit's orders, or pending (adopted next tick,
// the queue emptied). A request that every machine would drop at adoption is
// not given at all.
void Order(uint32_t unit, bool queued, uint32_t word, uint32_t target, uint32_t x, uint32_t y) {
  const OrderSlot request{word, target, static_cast<int32_t>(x), static_cast<int32_t>(y)};
  if (!OrderRequestValid(request)) return;
  if (queued) return UnitQueueAppend(unit, word, target, request.x, request.y);
  UnitRecord& u = UnitAt(unit);
  u.pending = request;
  u.status &= ~STATUS_IDLE;
  u.queueCount = 0;
}

// Requests 18-21 given unqueued switch one of four continuous abilities.
void SwitchAbility(uint32_t unit, uint32_t request, uint32_t a3) {
  UnitRecord& u = UnitAt(unit);
  const uint32_t m = kSwitchMasks[request - kSwitchFirst];
  const int32_t kind = kSwitchKinds[request - kSwitchFirst];
  if (Dead(u)) return;
  if (a3 == 1) {
    u.status &= ~m;
    return;
  }
  if ((u.abilities >> request & 1) == 0) return;
  if (!MagicStartEffect(kind, unit)) {
    UnitAt(unit).status &= ~m;
    return;
  }
  UnitRecord& after = UnitAt(unit);
  const int32_t cost = gMagicTable[kind].hpCost;
  if (after.progress > cost) {
    after.progress -= cost;
    after.status |= m;
  }
}

void UnitOrder(uint32_t unit, uint32_t a1, uint32_t a3, uint32_t a4, uint32_t a5) {
  if (a1 >= kSwitchFirst && a1 <= kSwitchLast) return SwitchAbility(unit, a1, a3);
  Order(unit, (a1 & COMMAND_QUEUED) != 0, (a1 & kPlain) | ORDER_FROM_COMMAND, a3, a4, a5);
}

}  // namespace

void CmdNone(const Command&) {}

void CmdUnitOrder(const Command& c) {
  if (Unit(c)) UnitOrder(c.a2, c.a1, c.a3, c.a4, c.a5);
}

void CmdUseItem(const Command& c) {
  const uint32_t item = c.a1 & kPlain;
  if (!Unit(c) || !ItemNumberValid(item)) return;
  ItemApply(c.a2, static_cast<int32_t>(item));
  AvatarUpdateFromUnit(c.a2);
}

void CmdItemSlotOrder(const Command& c) {
  const uint32_t slot = c.a1 & kPlain;
  if (!Unit(c) || slot < 1 || slot > kItemSlots) return;
  const int32_t r = ItemUseSlot(c.a2, static_cast<int32_t>(slot));
  AvatarUpdateFromUnit(c.a2);
  if (r <= 1) return;
  const bool queued = (c.a1 & COMMAND_QUEUED) != 0;
  const uint32_t word = REQUEST_USE_ITEM | ORDER_FROM_COMMAND;
  if (c.a3 != 0) Order(c.a2, queued, word, c.a3, slot, c.a5);
  else Order(c.a2, queued, word, slot | ORDER_TARGET_VALUE, c.a4, c.a5);
}

void CmdSetOptionBit(const Command& c) {
  if (!Unit(c) || c.a1 > 31) return;
  UnitRecord& u = UnitAt(c.a2);
  if (c.a3 == 1) u.toggles &= ~(1u << c.a1);
  else u.toggles |= 1u << c.a1;
}

void CmdMarkUnit(const Command& c) {
  if (!Unit(c)) return;
  UnitRecord& u = UnitAt(c.a2);
  u.state |= kStateMarked;
  u.carry = 1;
  if (gWorldGameHooks.playUnitSoundSlot4) gWorldGameHooks.playUnitSoundSlot4(c.a2);
}

void CmdSetSecondTarget(const Command& c) {
  if (!Unit(c) || (c.a3 != 0 && !UnitOffsetValid(c.a3))) return;
  UnitRecord& u = UnitAt(c.a2);
  u.rallyUnit = c.a3;
  u.wayX = static_cast<int32_t>(c.a4);
  u.wayY = static_cast<int32_t>(c.a5);
}

void CmdAbilityOrder(const Command& c) {
  if (!Unit(c)) return;
  const uint32_t unit = c.a2;
  if (c.a1 != kSwitchedAbility) {
    const uint32_t kind = c.a1 & kPlain;
    return Order(unit, (c.a1 & COMMAND_QUEUED) != 0, kind | ORDER_CAST | ORDER_FROM_COMMAND, c.a3, c.a4, c.a5);
  }
  UnitRecord& u = UnitAt(unit);
  if (c.a3 == 0xFFFFFFFF) {
    if (!Dead(u)) u.status &= ~kSwitchedAbilityBits;
    return;
  }
  if ((u.status & kSwitchedAbilityOn) != 0 || Dead(u)) return;
  if (!AbilityCanUse(unit, static_cast<int32_t>(kSwitchedAbility))) return;
  if (!MagicStartEffect(static_cast<int32_t>(kSwitchedAbility), unit)) return;
  UnitRecord& after = UnitAt(unit);
  after.mp -= gMagicTable[kSwitchedAbility].mpCost;
  after.hp -= gMagicTable[kSwitchedAbility].hpCost;
  after.status |= kSwitchedAbilityBits;
}

void CmdIdleHold(const Command& c) {
  if (!Unit(c)) return;
  UnitAt(c.a2).life |= LIFE_HOLD_POSITION;
  UnitOrder(c.a2, REQUEST_HOLD_POSITION, c.a3, c.a4, c.a5);
}

void CmdSetVariantFlag(const Command& c) {
  if (!Unit(c) || (c.a3 & ~kVariantFlag) != 0) return;
  UnitRecord& u = UnitAt(c.a2);
  u.orderFlags = (u.orderFlags & ~kVariantFlag) | c.a3;
}

void CmdRename(const Command& c) {
  if (!SenderLiveUnit(c.a1, c.sender)) return;
  // The 16 bytes of arguments 2-5, ended at the first NUL or after 16.
  char name[kNameBytes + 1] = {};
  const uint32_t words[4] = {c.a2, c.a3, c.a4, c.a5};
  std::memcpy(name, words, kNameBytes);
  UnitRecord& u = UnitAt(c.a1);
  const int32_t old = u.nameIndex;
  if (name[0] == 0) {
    u.nameIndex = 0;
    UnitNameRelease(old);
    return;
  }
  // The new name is taken first: the same name shares its entry, and a full
  // table leaves the unit with the name it had.
  const int32_t index = UnitNameAdd(std::string_view(name, std::strlen(name)));
  if (index == 0) return;
  UnitAt(c.a1).nameIndex = index;
  if (old != index) UnitNameRelease(old);
}
