/*
 * Maps a bare state number to one call of that state's handler and reports whether the number is
 * known. Control passes through a single switch: the handler gets only the unit's pool offset, so
 * whatever else it needs it reads from the record itself. The number arrives by value, so a
 * handler that changes the unit's state does not cause a second handler to run in the same call.
 * Nothing here reads the unit after the handler returns, and no state is kept between calls.
 */
#include "world/orders/order_handler_table.h"

#include "world/orders/state_numbers.h"
#include "world/orders/unbuilt_states.h"
#include "world/states/build_repair_states.h"
#include "world/states/combat_states.h"
#include "world/states/everyday_states.h"
#include "world/states/gather_states.h"
#include "world/states/special_states.h"
#include "world/states/transport_states.h"

// A family's module plugs in here: its header is included above, each of its
// states calls its handler instead of UnbuiltStateHandler, and its library is
// added to this module's dependencies.
bool OrderHandlerTable(uint32_t state, uint32_t unit) {
  // The caller must strip the flag bits first. An idle unit with a kill request has the state word
  // 0x10000001; passed unmasked, that matches no case and returns false, while the masked value 1
  // reaches StateIdle. Cases are grouped by family, not by number, and the order has no effect as
  // long as each one ends in a break; without it, the next handler would run on the same unit as
  // well.
  switch (state) {
    // Idle, movement and item states.
    case STATE_IDLE: StateIdle(unit); break;
    case STATE_WANDER: StateWander(unit); break;
    case STATE_PICKUP_START: StatePickupStart(unit); break;
    case STATE_PICKUP_WALK: StatePickupWalk(unit); break;
    case STATE_MOVE_START: StateMoveStart(unit); break;
    case STATE_MOVE_ARRIVE: StateMoveArrive(unit); break;
    case STATE_MOVE_WALK: StateMoveWalk(unit); break;
    case STATE_ITEM_START: StateItemStart(unit); break;
    case STATE_ITEM_USE: StateItemUse(unit); break;
    case STATE_ITEM_WALK: StateItemWalk(unit); break;
    case STATE_FOLLOW_START: StateFollowStart(unit); break;
    case STATE_GOTO_POINT: StateGotoPoint(unit); break;
    case STATE_FOLLOW_WALK: StateFollowWalk(unit); break;
    case STATE_FOLLOW_WAIT: StateFollowWait(unit); break;
    case STATE_STEP_ASIDE: StateStepAside(unit); break;
    case STATE_STEPPING: StateStepping(unit); break;
    case STATE_USE_ITEM_START: StateUseItemStart(unit); break;
    case STATE_USE_ITEM: StateUseItem(unit); break;
    case STATE_USE_ITEM_WALK: StateUseItemWalk(unit); break;
    // Combat and patrol states.
    case STATE_CHASE: StateChase(unit); break;
    case STATE_ATTACK: StateAttack(unit); break;
    case STATE_ATTACK_ORDER: StateAttackOrder(unit); break;
    case STATE_ATTACK_ORDERED: StateAttackOrdered(unit); break;
    case STATE_ATTACK_ORDERED_CHASE: StateAttackOrderedChase(unit); break;
    // Going by state_numbers.h, 31 is not found in a record, because this handler is entered from
    // state 28. The case still gives the number an entry, so a direct call with 31 runs the
    // handler instead of reaching the default.
    case STATE_ATTACK_MOVE: StateAttackMove(unit); break;
    case STATE_ATTACK_MOVE_FIGHT: StateAttackMoveFight(unit); break;
    case STATE_ATTACK_MOVE_WALK: StateAttackMoveWalk(unit); break;
    case STATE_ATTACK_MOVE_CHASE: StateAttackMoveChase(unit); break;
    case STATE_PATROL_START: StatePatrolStart(unit); break;
    case STATE_PATROL_BACK: StatePatrolBack(unit); break;
    case STATE_PATROL_OUT: StatePatrolOut(unit); break;
    case STATE_PATROL_FIGHT_BACK: StatePatrolFightBack(unit); break;
    case STATE_PATROL_FIGHT_OUT: StatePatrolFightOut(unit); break;
    // Build and repair states.
    case STATE_REPAIR_START: StateRepairStart(unit); break;
    case STATE_REPAIR_WORK: StateRepairWork(unit); break;
    case STATE_REPAIR_WALK: StateRepairWalk(unit); break;
    case STATE_BUILD_START: StateBuildStart(unit); break;
    case STATE_BUILD_CONSTRUCT: StateBuildConstruct(unit); break;
    case STATE_BUILD_WALK: StateBuildWalk(unit); break;
    // The remote states have numbers far from their plain counterparts, and the group table treats
    // the two families differently: 90-92 share group 7 with 35-37, but 125-127 have group 0 while
    // 16-18 have group 4. A group test therefore does not find remote repair.
    case STATE_REMOTE_BUILD_START: StateRemoteBuildStart(unit); break;
    case STATE_REMOTE_BUILD: StateRemoteBuild(unit); break;
    case STATE_REMOTE_BUILD_WALK: StateRemoteBuildWalk(unit); break;
    case STATE_REMOTE_REPAIR_START: StateRemoteRepairStart(unit); break;
    case STATE_REMOTE_REPAIR: StateRemoteRepair(unit); break;
    case STATE_REMOTE_REPAIR_WALK: StateRemoteRepairWalk(unit); break;
    // Gathering states.
    case STATE_GATHER_START: StateGatherStart(unit); break;
    case STATE_GATHER_HARVEST: StateGatherHarvest(unit); break;
    case STATE_GATHER_TO_RESOURCE: StateGatherToResource(unit); break;
    case STATE_GATHER_DROP: StateGatherDrop(unit); break;
    case STATE_GATHER_RETURN: StateGatherReturn(unit); break;
    case STATE_GATHER_WAIT: StateGatherWait(unit); break;
    // 83-88 share group 8 and flag 0x20 with the plain gathering states 40-45. That range includes
    // 87, which is classed as gathering but has no handler here.
    case STATE_REMOTE_GATHER_START: StateRemoteGatherStart(unit); break;
    case STATE_REMOTE_HARVEST: StateRemoteHarvest(unit); break;
    case STATE_REMOTE_TO_RESOURCE: StateRemoteToResource(unit); break;
    case STATE_REMOTE_WAIT: StateRemoteWait(unit); break;
    case STATE_REMOTE_SEND: StateRemoteSend(unit); break;
    // Transport states.
    case STATE_LOAD_START: StateLoadStart(unit); break;
    case STATE_LOAD_BOARD: StateLoadBoard(unit); break;
    case STATE_LOAD_FETCH: StateLoadFetch(unit); break;
    case STATE_LOAD_APPROACH: StateLoadApproach(unit); break;
    case STATE_UNLOAD: StateUnload(unit); break;
    case STATE_UNLOADING: StateUnloading(unit); break;
    case STATE_UNLOAD_WALK: StateUnloadWalk(unit); break;
    case STATE_INSIDE: break;  // a passenger inside does nothing
    // Merge, transform, ability, food-taking and research states.
    case STATE_RESEARCH_START: StateResearchStart(unit); break;
    case STATE_RESEARCH: StateResearch(unit); break;
    case STATE_MERGE_START: StateMergeStart(unit); break;
    case STATE_MERGING: StateMerging(unit); break;
    case STATE_MERGE_WALK: StateMergeWalk(unit); break;
    case STATE_CAST_START: StateCastStart(unit); break;
    case STATE_CAST: StateCast(unit); break;
    case STATE_CAST_APPROACH: StateCastApproach(unit); break;
    case STATE_PORTAL: StatePortal(unit); break;
    case STATE_TRANSFORM: StateTransform(unit); break;
    case STATE_TRANSFORM_BACK: StateTransformBack(unit); break;
    case STATE_TAKE_START: StateTakeStart(unit); break;
    case STATE_TAKE: StateTake(unit); break;
    case STATE_TAKE_WALK: StateTakeWalk(unit); break;
    // States without behaviour in the unit tick: the building tick runs 80, 81,
    // 130 and 131, a unit waiting to come back (119) dies before dispatch.
    case 0: case 7: case 11: case 15: case 19: case 24: case 25: case 26: case 27: case 38: case 39:
    // Together with the cases above, these numbers cover 0-137 without a gap. A number that gains
    // a handler must leave this list, since a duplicate case label does not compile.
    case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 54: case 59: case 64:
    case 68: case 70: case 71: case 74: case 75: case 76: case 79: case 80: case 81: case 82:
    case 87: case 89: case 93: case 94: case 98: case 99: case 103: case 104: case 105: case 106:
    case 107: case 109: case 112: case 113: case 114: case 118: case 119: case 120: case 121:
    case 122: case 123: case 124: case 128: case 129: case 130: case 131: case 132: case 133:
    case 134:
      break;
    // Reached from 138 upwards.
    default: return false;
  }
  // True means that the number is known, not that anything ran: 0 and 69 return true as well.
  return true;
}
