// Production at a building: units (1), avatar units (5), research (12) and
// items (26). The producer's queue is its order queue: the item made now is
// its target word (-1 none) and the waiting items are the first queue
// entries. Costs are paid when an item enters the queue and refunded to the
// producer's owner when it is cancelled.
#include <algorithm>

#include "game/commands/command_checks.h"
#include "game/commands/command_handlers.h"
#include "game/commands/command_state.h"
#include "game/commands/transport_calls.h"
#include "game/render/text_overlay.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/buildings/production_checks.h"
#include "world/items/item_rules.h"
#include "world/orders/order_requests.h"
#include "world/orders/order_slot.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"

namespace {

// Counts waiting entries only; the item being made now is not in the queue.
constexpr uint32_t kProductionLimit = 4;
constexpr uint32_t kQueueFullLine = 57;
constexpr uint32_t kNothing = 0xFFFFFFFF;  // the target word of a producer making nothing
// A cancel place arrives in the unsigned a4, so 0xFFFFFFFF there becomes this value after the
// cast.
constexpr int32_t kCancelNewest = -1;

// States of a producer by what it makes now.
bool Researching(uint32_t s) { return s == 77 || s == 78; }
bool MakingItem(uint32_t s) { return s == 130 || s == 131; }
bool Training(uint32_t s) { return s == 80 || s == 81; }

// Clamped to the array's size, so that no index built from the count runs past the queue.
uint32_t QueueCount(const UnitRecord& u) { return std::min<uint32_t>(u.queueCount, ORDER_QUEUE_SIZE); }

// Every refusal goes through here, so that only the machine of the player who gave the command
// announces it.
void AnnounceToLocal(uint32_t sender, int32_t reason) {
  if (sender == LocalPlayer()) AnnounceTextLine(reason);
}

// Avatar slots count from 1 in commands and queue entries but from 0 in AvatarUnitOf: slot 1 asks
// for index 0, and slot 0 is refused.
bool AvatarOf(uint32_t player, uint32_t slot, AvatarUnit& avatar) {
  return slot >= 1 && slot <= static_cast<uint32_t>(AVATAR_SLOT_COUNT) &&
         AvatarUnitOf(static_cast<int32_t>(player), static_cast<int32_t>(slot) - 1, avatar);
}

// Whether value v of a cancelled item of `code` names something refundable.
bool RefundValid(uint32_t code, uint32_t v, uint32_t owner, uint32_t avatarSlot) {
  AvatarUnit avatar;
  switch (code) {
    case CMD_PRODUCE: return TrainTypeValid(v);
    case CMD_PRODUCE_AVATAR: return AvatarOf(owner, avatarSlot, avatar);
    case CMD_RESEARCH: return ResearchTargetValid(v);
    case CMD_BUY_ITEM: return ItemNumberValid(v);
    default: return false;
  }
}

// The value must have passed RefundValid first, since it indexes the unit table unchecked. A
// unit's refund is read from the table at the time of the cancel, not from a price kept with the
// queue entry.
void Refund(uint32_t code, uint32_t v, uint32_t owner, uint32_t avatarSlot) {
  const int32_t p = static_cast<int32_t>(owner);
  switch (code) {
    case CMD_PRODUCE:
      gPlayerSlots.resourceA[owner] += static_cast<uint32_t>(gUnitTypes[v].berryCost);
      gPlayerSlots.resourceB[owner] += static_cast<uint32_t>(gUnitTypes[v].waterCost);
      break;
    case CMD_PRODUCE_AVATAR: {
      AvatarUnit avatar;
      if (AvatarOf(owner, avatarSlot, avatar)) gPlayerSlots.resourceA[owner] += static_cast<uint32_t>(AvatarItemLinearStat(avatar));
      break;
    }
    case CMD_RESEARCH:
      // Research holds a queued mark as well as a payment, so its cancel takes a step more than
      // the other kinds.
      UpgradeClearPending(static_cast<int32_t>(v), p);
      UpgradeRefund(static_cast<int32_t>(v), p);
      break;
    case CMD_BUY_ITEM: PlayerRefundItem(static_cast<int32_t>(v), p); break;
    default: break;
  }
}

// The kind of a production request code in the queue.
uint32_t CodeOfRequest(uint32_t request, uint32_t unitCode) {
  switch (request & ORDER_KIND_MASK) {
    case REQUEST_RESEARCH: return CMD_RESEARCH;
    case REQUEST_MAKE_ITEM: return CMD_BUY_ITEM;
    default: return unitCode;
  }
}

// Cancels item k (0 the one made now, 1-4 a waiting one) when it holds v.
void Cancel(uint32_t code, uint32_t producer, int32_t k, uint32_t v) {
  UnitRecord& u = UnitAt(producer);
  const uint32_t owner = u.owner;
  const uint32_t count = QueueCount(u);
  if (code == CMD_PRODUCE || code == CMD_PRODUCE_AVATAR) {
    // Cancelling the newest picks the last waiting entry, or the item being made when none waits.
    // With three waiting, k becomes 3 and v comes from queue[2]. As v is read from the unit
    // itself, the match against v further down then holds.
    if (k == kCancelNewest) {
      const uint32_t unitCode = code;
      if (count == 0) {
        const uint32_t state = u.state & STATE_CODE_MASK;
        v = u.target;
        k = 0;
        // The item made now has no request code left to read, so the producer's state tells what
        // is refunded; a producer in none of these states has nothing to cancel.
        if (Researching(state)) code = CMD_RESEARCH;
        else if (MakingItem(state)) code = CMD_BUY_ITEM;
        else if (!Training(state)) return;
      } else {
        k = static_cast<int32_t>(count);
        v = u.queue[count - 1].target;
        code = CodeOfRequest(u.queue[count - 1].code, unitCode);
      }
      if (unitCode == CMD_PRODUCE_AVATAR) code = CMD_PRODUCE_AVATAR;
    }
  }
  // Place 0 passes even with an empty queue, since it means the item being made; any other place
  // must hold a waiting entry.
  if (k < 0 || static_cast<uint32_t>(k) > count || k > static_cast<int32_t>(kProductionLimit)) return;
  if (k == 0) {
    // The queue may have moved on since the command was given; when the place now holds another
    // value, nothing is cancelled.
    if (u.target != v) return;
    const uint32_t slot = static_cast<uint32_t>(u.targetY);
    if (!RefundValid(code, v, owner, slot)) return;
    Refund(code, v, owner, slot);
    // Emptied before the next order is taken, so that a repeated cancel no longer matches the
    // value just refunded.
    u.target = kNothing;
    UnitNextQueuedOrder(producer);
    return;
  }
  const uint32_t at = static_cast<uint32_t>(k) - 1;
  if (u.queue[at].target != v) return;
  // The avatar slot travels in the entry's y, and is read before the shift below overwrites the
  // entry.
  const uint32_t slot = static_cast<uint32_t>(u.queue[at].y);
  if (!RefundValid(code, v, owner, slot)) return;
  // Closes the gap and keeps the order of the rest: cancelling place 2 of 4 copies entries 2 and 3
  // down to 1 and 2, and the count becomes 3.
  for (uint32_t i = at; i + 1 < count; ++i) u.queue[i] = u.queue[i + 1];
  u.queueCount = count - 1;
  Refund(code, v, owner, slot);
}

// The producer a production record names, when the record may act.
bool Producer(const Command& c) { return SenderLiveUnit(c.a2, c.sender); }

bool Full(uint32_t producer) { return QueueCount(UnitAt(producer)) >= kProductionLimit; }

}  // namespace

// Appends an order to the unit's queue, or drops it when the queue is full, telling only the
// owner's machine. The caller gets no result, which is why the production commands check Full
// before they take any payment.
void UnitQueueAppend(uint32_t unit, uint32_t word, uint32_t value, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  if (u.queueCount >= ORDER_QUEUE_SIZE) {
    if (u.owner == LocalPlayer()) AnnounceText(gMessageLines.Line(kQueueFullLine));
    return;
  }
  UnitQueueOrder(word, unit, value, x, y);
}

// When a3 is 1 the record is a cancel: a4 is the place in the queue and a1 the value expected
// there. Otherwise a4 and a5 go into the queue entry as its x and y.
void CmdProduce(const Command& c) {
  if (!Producer(c)) return;
  if (c.a3 == 1) return Cancel(CMD_PRODUCE, c.a2, static_cast<int32_t>(c.a4), c.a1);
  if (!TrainTypeValid(c.a1) || Full(c.a2)) return;
  int32_t reason = 0;
  if (!PlayerCanAffordUnit(static_cast<int32_t>(c.a1), static_cast<int32_t>(c.sender), reason))
    return AnnounceToLocal(c.sender, reason);
  // The subtraction is unsigned and would wrap below zero, so it must stay behind the
  // affordability check.
  gPlayerSlots.resourceA[c.sender] -= static_cast<uint32_t>(gUnitTypes[c.a1].berryCost);
  gPlayerSlots.resourceB[c.sender] -= static_cast<uint32_t>(gUnitTypes[c.a1].waterCost);
  UnitQueueAppend(c.a2, REQUEST_TRAIN, c.a1, static_cast<int32_t>(c.a4), static_cast<int32_t>(c.a5));
}

void CmdProduceAvatar(const Command& c) {
  if (!Producer(c)) return;
  if (c.a3 == 1) return Cancel(CMD_PRODUCE_AVATAR, c.a2, static_cast<int32_t>(c.a4), c.a1);
  AvatarUnit avatar;
  if (!TrainTypeValid(c.a1) || !AvatarOf(c.sender, c.a5, avatar) || Full(c.a2)) return;
  const int32_t slot = static_cast<int32_t>(c.a5);
  // One avatar unit may exist only once, so a slot already in the game or in production is refused
  // without an announcement.
  if (TransportAvatarUnitPresent(c.sender, slot) || TransportAvatarUnitInProduction(c.sender, slot)) return;
  // Supply is tested as it would stand with the new unit. With 48 used and a unit of 3, need is
  // 51: a cap of 50 gives the cap message, while a cap of 60 with 50 provided gives the shortage
  // message.
  const int32_t need = AvatarItemTypeValue(avatar) + gSupplyUsed[c.sender];
  if (need > gMapHeaderBlock.supplyCap[c.sender]) return AnnounceToLocal(c.sender, AFFORD_SUPPLY_CAP);
  // The tribe number is added to the reason, so each tribe gets its own shortage line.
  if (gSupplyProvided[c.sender] < need) return AnnounceToLocal(c.sender, AFFORD_NO_SUPPLY + gPlayerSlots.tribes[c.sender]);
  const int32_t cost = AvatarItemLinearStat(avatar);
  // Both sides are widened to 64 bits, so that comparing a signed cost with the resource does not
  // depend on sign conversion.
  if (static_cast<int64_t>(cost) > static_cast<int64_t>(gPlayerSlots.resourceA[c.sender]))
    return AnnounceToLocal(c.sender, AFFORD_SHORT_A);
  gPlayerSlots.resourceA[c.sender] -= static_cast<uint32_t>(cost);
  // The slot takes the place of y here; Cancel reads it back from there to find which avatar unit
  // to refund.
  UnitQueueAppend(c.a2, REQUEST_TRAIN, c.a1, static_cast<int32_t>(c.a4), slot);
}

void CmdResearch(const Command& c) {
  if (!Producer(c)) return;
  if (c.a3 == 1) return Cancel(CMD_RESEARCH, c.a2, static_cast<int32_t>(c.a4), c.a1);
  if (!ResearchTargetValid(c.a1) || Full(c.a2)) return;
  const int32_t u = static_cast<int32_t>(c.a1), p = static_cast<int32_t>(c.sender);
  const int32_t reason = UpgradeAvailability2(u, p);
  if (reason != UPGRADE_AVAILABLE) {
    // Only a shortage of resources is announced; the other reasons refuse the research silently.
    if (reason == UPGRADE_SHORT_A || reason == UPGRADE_SHORT_B) AnnounceToLocal(c.sender, reason);
    return;
  }
  if (!UpgradePay(u, p)) return;
  // Each upgrade takes four entries in the player's row and the mark goes into the second: upgrade
  // 3 uses index 13. It is set only once payment has succeeded.
  gMapHeaderBlock.upgradeState[c.sender][c.a1 * 4 + 1] |= UPGRADE_QUEUED;
  UnitQueueAppend(c.a2, REQUEST_RESEARCH, c.a1, 0, 0);
}

void CmdBuyItem(const Command& c) {
  if (!Producer(c)) return;
  if (c.a3 == 1) return Cancel(CMD_BUY_ITEM, c.a2, static_cast<int32_t>(c.a4), c.a1);
  if (!ItemNumberValid(c.a1) || Full(c.a2)) return;
  const int32_t item = static_cast<int32_t>(c.a1), p = static_cast<int32_t>(c.sender);
  const int32_t reason = PlayerCanAffordItem(item, p);
  if (reason != ITEM_AFFORDABLE) return AnnounceToLocal(c.sender, reason);
  // Paying can still fail after the check above, and then nothing is queued.
  if (!PlayerPayItem(item, p)) return;
  UnitQueueAppend(c.a2, REQUEST_MAKE_ITEM, c.a1, static_cast<int32_t>(c.a4), static_cast<int32_t>(c.a5));
}
