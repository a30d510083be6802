#include "world/orders/order_adoption.h"

#include "world/orders/order_requests.h"
#include "world/orders/state_numbers.h"
#include "world/records/item_record.h"
#include "world/records/record_checks.h"
#include "world/records/unit_type_record.h"
#include "world/records/weapon_record.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

AdoptionRules gAdoptionRules = AdoptionRules::Game;

namespace {

// Inside a construction, status effects, no request adopted.
constexpr uint32_t kLifeRefusing = LIFE_BUILDER_INSIDE | LIFE_STATUS_EFFECTS | LIFE_EFFECT_27;
constexpr uint32_t kBuildingTypeCount = UNIT_TYPE_COUNT - FIRST_BUILDING_TYPE;

// What the target of a request kind holds.
enum class Target : uint8_t {
  Unit,          // 0 or a unit
  UnitOrValue,   // a unit, or a value tagged with bit 31
  Hint,          // read only for its bit 31, then replaced
  Anything,      // a kind without a start: any value that indexes the pool
  Building,      // a building index 0-73; in the y = -1 form the building, a unit
  UnitType,
  Upgrade,
  Item,
};

constexpr Target TargetOf(uint32_t kind) {
  switch (kind) {
    case REQUEST_ITEM:
    case REQUEST_USE_ITEM: return Target::UnitOrValue;
    case REQUEST_GATHER: return Target::Hint;
    case 8: case 12: case 14: case 15: case 18: case 19: case 20: case 21: case 24: case 25: case 26:
    case 28: case 29: case 30: case 31: case 32: case 37: case 38: case 39: case 40: case 41:
      return Target::Anything;
    case REQUEST_BUILD: return Target::Building;
    case REQUEST_TRAIN: return Target::UnitType;
    case REQUEST_RESEARCH: return Target::Upgrade;
    case REQUEST_MAKE_ITEM: return Target::Item;
    default: return Target::Unit;
  }
}

bool UnitOrNone(uint32_t target) { return target == 0 || UnitOffsetValid(target); }

// A kind without a start leaves the unit in its state with this value as its
// working target, so the value must at least name a record of the pool.
bool InPool(uint32_t target) { return target / UNIT_RECORD_SIZE < UNIT_POOL_SLOTS; }

// The kind the adoption test compares: bits 0-23 of every code, so a cast
// compares by its magic kind.
uint32_t RequestKind(uint32_t code) { return code & ORDER_KIND_MASK; }

// The request leaves the unit and ends the current order: the next queued
// request becomes pending, or the unit goes idle.
void Skip(uint32_t unit) { UnitNextQueuedOrder(unit); }

void StartRequest(uint32_t unit, uint32_t code) {
  UnitRecord& r = UnitAt(unit);
  r.status &= ~STATUS_IDLE;
  if ((code & ORDER_CAST) != 0) {
    r.stateParam = code & ORDER_KIND_MASK;
    r.state = STATE_CAST_START;
    return;
  }
  const bool remoteWorker = r.type == REMOTE_WORKER_TYPE;
  switch (code & ORDER_KIND_MASK) {
    case REQUEST_STOP:
      r.life &= ~LIFE_HOLD_POSITION;
      UnitGoIdle(unit);
      break;
    case REQUEST_MOVE: r.state = STATE_MOVE_START; break;
    case REQUEST_ITEM:
      if ((r.target & ORDER_TARGET_VALUE) != 0) {
        r.carry = static_cast<int32_t>(r.target & ~ORDER_TARGET_VALUE);
        r.target = 0;
      } else {
        r.carry = r.targetX;
        r.targetX = UnitAt(r.target).x;
        r.targetY = UnitAt(r.target).y;
      }
      r.state = STATE_ITEM_START;
      break;
    case REQUEST_REPAIR: r.state = remoteWorker ? STATE_REMOTE_REPAIR_START : STATE_REPAIR_START; break;
    case REQUEST_FOLLOW:
      r.state = STATE_FOLLOW_START;
      r.life &= ~LIFE_HOLD_POSITION;
      break;
    case REQUEST_ATTACK:
    case REQUEST_ATTACK_BUILDINGS:
      if (r.target == unit) {
        Skip(unit);
        break;
      }
      if ((code & ORDER_KIND_MASK) == REQUEST_ATTACK) r.orderFlags &= ~ORDER_FLAG_BUILDING_ATTACK;
      else r.orderFlags |= ORDER_FLAG_BUILDING_ATTACK;
      r.state = STATE_ATTACK_ORDER;
      break;
    case REQUEST_BUILD: r.state = remoteWorker ? STATE_REMOTE_BUILD_START : STATE_BUILD_START; break;
    case REQUEST_GATHER: r.state = remoteWorker ? STATE_REMOTE_GATHER_START : STATE_GATHER_START; break;
    case REQUEST_PATROL: r.state = STATE_PATROL_START; break;
    case REQUEST_LOAD: r.state = STATE_LOAD_START; break;
    case REQUEST_MERGE:
      if ((r.abilities & ABILITY_MERGE) == 0) {
        Skip(unit);
        break;
      }
      r.state = STATE_MERGE_START;
      r.life &= ~LIFE_TRANSFORMED;
      break;
    case REQUEST_TRAIN: r.state = STATE_TRAIN_START; break;
    case REQUEST_TRANSFORM:
      if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || gUnitTypes[r.type].disguiseUnit == 0 ||
          (r.abilities & ABILITY_TRANSFORM) == 0) {
        Skip(unit);
        break;
      }
      r.state = STATE_TRANSFORM;
      r.stateTimer = 0;
      break;
    case REQUEST_USE_ITEM:
      if ((r.target & ORDER_TARGET_VALUE) != 0) {
        r.carry = static_cast<int32_t>(r.target & ~ORDER_TARGET_VALUE);
        r.target = 0;
        r.orderTarget = 0;
      } else {
        r.carry = r.targetX;
        r.targetX = r.orderX = UnitAt(r.target).x;
        r.targetY = r.orderY = UnitAt(r.target).y;
      }
      r.state = STATE_USE_ITEM_START;
      break;
    case REQUEST_RESEARCH: r.state = STATE_RESEARCH_START; break;
    case REQUEST_TRANSFORM_BACK:
      if ((r.abilities & ABILITY_TRANSFORM_BACK) == 0) {
        Skip(unit);
        break;
      }
      r.state = STATE_TRANSFORM_BACK;
      r.stateTimer = 0;
      break;
    case REQUEST_HOLD_POSITION: UnitGoIdle(unit); break;
    case REQUEST_MAKE_ITEM: r.state = STATE_ITEM_MAKE_START; break;
    case REQUEST_TAKE:
      r.carry = r.targetX;
      r.state = STATE_TAKE_START;
      break;
    case REQUEST_UNLOAD: r.state = STATE_UNLOAD; break;
    default: break;  // adopted, and the unit goes on with what it does
  }
}

}  // namespace

bool OrderRequestValid(const OrderSlot& request) {
  const uint32_t kind = request.code & ORDER_KIND_MASK;
  if ((request.code & ORDER_CAST) != 0) return kind < static_cast<uint32_t>(MAGIC_COUNT) && UnitOrNone(request.target);
  if (kind >= REQUEST_KIND_COUNT) return false;
  const uint32_t target = request.target;
  switch (TargetOf(kind)) {
    case Target::Unit: return UnitOrNone(target);
    case Target::UnitOrValue: return (target & ORDER_TARGET_VALUE) != 0 || UnitOrNone(target);
    case Target::Hint: return true;
    case Target::Anything: return InPool(target);
    case Target::Building: return request.y == -1 ? UnitOrNone(target) : target < kBuildingTypeCount;
    case Target::UnitType: return target < static_cast<uint32_t>(UNIT_TYPE_COUNT);
    case Target::Upgrade: return target < static_cast<uint32_t>(UPGRADE_COUNT);
    case Target::Item: return target < static_cast<uint32_t>(ITEM_TABLE_CAPACITY);
  }
  return false;
}

bool UnitAdoptionTest(uint32_t unit) {
  UnitRecord& r = UnitAt(unit);
  if (r.dormant != 0) return false;
  if ((r.state & (STATE_KILL_REQUEST | STATE_HOLD_RUNS)) != 0) return false;
  if ((r.status & STATUS_BUSY) != 0) return false;
  if ((r.life & kLifeRefusing) != 0) return false;
  if (gAdoptionRules == AdoptionRules::Editor) return true;

  const uint32_t s = r.state & STATE_CODE_MASK, k = RequestKind(r.pending.code);
  if (s == STATE_TRANSFORM || s == STATE_TRANSFORM_BACK) return false;
  if (s == STATE_MERGING) return k == REQUEST_MERGE && r.pending.y == -1;  // only the cancel
  if (s == STATE_REMOTE_BUILD) return k == REQUEST_BUILD && r.pending.y == -1;  // only letting go
  if (k == REQUEST_UNLOAD && (r.abilities & ABILITY_TRANSPORT) == 0) {
    if (s == STATE_INSIDE) return true;  // a passenger told to get out
    r.pending.code = 0;
    return false;
  }
  return s != STATE_INSIDE;
}

void UnitAdoptRequest(uint32_t unit) {
  UnitRecord& r = UnitAt(unit);
  if (r.holdTicks != 0) {
    r.holdTicks = r.holdTicks - 1;
    if (r.holdTicks == 0) {
      r.state &= ~STATE_HOLD_RUNS;
      r.life &= ~LIFE_STATUS_EFFECTS;
    }
  }
  if (r.pending.code == 0) return;
  if (!OrderRequestValid(r.pending)) {
    r.pending.code = 0;
    return;
  }
  if ((r.pending.code & ORDER_FORCED) == 0 && !UnitAdoptionTest(unit)) return;

  const OrderSlot request = r.pending;
  r.orderCode = request.code & ~ORDER_FROM_COMMAND;
  r.orderTarget = r.target = request.target;
  r.orderX = r.targetX = request.x;
  r.orderY = r.targetY = request.y;
  // The request leaves `pending` before it starts, so that a start that ends
  // the order at once hands the next queued request on instead of losing it.
  r.pending.code = 0;
  // A forced request never takes back a kill request: the unit still dies.
  const uint32_t kill = r.state & STATE_KILL_REQUEST;
  StartRequest(unit, request.code);
  r.state |= kill;
}
