/*
 * Tests the numbers in a production record before they are used as table indexes, and relies on
 * the same tests to give back costs when a building is destroyed. CancelProduction refunds the
 * product in work according to the state code, then walks the queue from its first slot; a number
 * that fails its test is passed over.
 */
#include "world/buildings/production_checks.h"

#include "world/buildings/building_tick.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint32_t kQueue = ORDER_QUEUE_SIZE;

void RefundUpgrade(uint32_t upgrade, uint32_t owner) {
  if (!ResearchTargetValid(upgrade)) return;
  UpgradeClearPending(static_cast<int32_t>(upgrade), static_cast<int32_t>(owner));
  UpgradeRefund(static_cast<int32_t>(upgrade), static_cast<int32_t>(owner));
}

void RefundItem(uint32_t item, uint32_t owner) {
  if (ItemNumberValid(item)) PlayerRefundItem(static_cast<int32_t>(item), static_cast<int32_t>(owner));
}

void RefundQueuedRequest(uint32_t building, const OrderSlot& request) {
  // Casts leave before the kind is looked at, so the kind bits of a cast are never taken for a
  // production request.
  if ((request.code & ORDER_CAST) != 0) return;
  const uint32_t owner = UnitAt(building).owner;
  switch (request.code & ORDER_KIND_MASK) {
    case REQUEST_TRAIN:
      if (TrainTypeValid(request.target)) PlayerRefundCostA(static_cast<int32_t>(request.target), building);
      break;
    case REQUEST_RESEARCH: RefundUpgrade(request.target, owner); break;
    case REQUEST_MAKE_ITEM: RefundItem(request.target, owner); break;
    default: break;
  }
}

}  // namespace

bool SupplyOwnerValid(uint32_t owner) { return owner < static_cast<uint32_t>(OWNER_COUNT); }
bool TrainTypeValid(uint32_t type) { return type < static_cast<uint32_t>(UNIT_TYPE_COUNT); }

bool ResearchTargetValid(uint32_t upgrade) { return UpgradeNumberValid(static_cast<int32_t>(upgrade)); }

bool ItemNumberValid(uint32_t item) {
  // With ten items loaded, 0 to 9 pass; the signed comparison makes a negative count reject every
  // number.
  return item < static_cast<uint32_t>(ITEM_TABLE_CAPACITY) && static_cast<int64_t>(item) < gItemCount;
}

bool TrainAvatarValid(uint32_t owner, int32_t slotPlusOne, bool& isAvatar, AvatarUnit& avatar) {
  isAvatar = slotPlusOne != 0;
  if (!isAvatar) return true;
  if (slotPlusOne < 1 || slotPlusOne > AVATAR_SLOT_COUNT || owner >= static_cast<uint32_t>(PLAYER_COUNT)) return false;
  // A slotPlusOne of 3 reads slot 2. For an ordinary unit the entry was left untouched above.
  return AvatarUnitOf(static_cast<int32_t>(owner), slotPlusOne - 1, avatar);
}

void CancelProduction(uint32_t building) {
  const UnitRecord& b = UnitAt(building);
  switch (b.state & STATE_CODE_MASK) {
    case STATE_TRAIN_START:
    case STATE_TRAINING:
      if (TrainTypeValid(b.target)) PlayerRefundCostA(static_cast<int32_t>(b.target), building);
      break;
    case STATE_ITEM_MAKE_START:
    case STATE_ITEM_MAKING: RefundItem(b.target, b.owner); break;
    case STATE_RESEARCH_START:
    case STATE_RESEARCH: RefundUpgrade(b.target, b.owner); break;
    default: break;
  }
  // A count beyond the queue is cut to its size, so a bad record cannot lead the loop past the
  // array.
  const uint32_t count = b.queueCount < kQueue ? b.queueCount : kQueue;
  for (uint32_t i = 0; i < count; ++i) RefundQueuedRequest(building, UnitAt(building).queue[i]);
}
