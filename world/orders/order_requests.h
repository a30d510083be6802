// Order requests: how scripts, computer players and the command layer tell a
// unit what to do next. Nothing outside a unit's own tick changes what the
// unit is doing; a request only waits in the unit's record, as the pending
// request (replacing whatever was pending) or appended to its queue of ten,
// until the unit adopts it at the start of a tick (order_adoption.h).
//
// Units are named by their pool offset. The issuers leave a unit that does
// not exist or is dead alone; with `queued` set they append to the queue,
// otherwise they replace the pending request. They never clear the queue.
#pragma once

#include <cstdint>

#include "world/orders/order_slot.h"

// OrderSlot.code: bits 0-23 the request kind (a magic kind in a cast), and
// flag bits above.
inline constexpr uint32_t ORDER_KIND_MASK = 0x00FFFFFF;
inline constexpr uint32_t ORDER_FROM_COMMAND = 0x01000000;  // written by the command layer
inline constexpr uint32_t ORDER_FORCED = 0x10000000;        // adopted without the adoption test
inline constexpr uint32_t ORDER_CAST = 0x20000000;          // use the ability named by bits 0-23
// OrderSlot.target of requests 2, 7 and 22: a value, not a unit.
inline constexpr uint32_t ORDER_TARGET_VALUE = 0x80000000;

// Request kinds 0-41; the ones not named start nothing.
inline constexpr uint32_t REQUEST_KIND_COUNT = 42;
inline constexpr uint32_t REQUEST_STOP = 0;
inline constexpr uint32_t REQUEST_MOVE = 1;
inline constexpr uint32_t REQUEST_ITEM = 2;  // drop or give an item
inline constexpr uint32_t REQUEST_REPAIR = 3;
inline constexpr uint32_t REQUEST_FOLLOW = 4;
inline constexpr uint32_t REQUEST_ATTACK = 5;
inline constexpr uint32_t REQUEST_BUILD = 6;
inline constexpr uint32_t REQUEST_GATHER = 7;
inline constexpr uint32_t REQUEST_PATROL = 9;
inline constexpr uint32_t REQUEST_LOAD = 10;
inline constexpr uint32_t REQUEST_MERGE = 11;
inline constexpr uint32_t REQUEST_ATTACK_BUILDINGS = 13;
inline constexpr uint32_t REQUEST_TRAIN = 16;
inline constexpr uint32_t REQUEST_TRANSFORM = 17;
inline constexpr uint32_t REQUEST_USE_ITEM = 22;
inline constexpr uint32_t REQUEST_RESEARCH = 23;
inline constexpr uint32_t REQUEST_TRANSFORM_BACK = 27;
inline constexpr uint32_t REQUEST_HOLD_POSITION = 33;
inline constexpr uint32_t REQUEST_MAKE_ITEM = 34;
inline constexpr uint32_t REQUEST_TAKE = 35;  // take carried food from another unit
inline constexpr uint32_t REQUEST_UNLOAD = 36;

// Train, research and item requests are queued only while fewer than this
// many requests wait.
inline constexpr uint32_t ORDER_PRODUCTION_QUEUE_LIMIT = 5;

// The issuers, one per request kind that scripts and computer players give.
void UnitOrderStop(uint32_t unit, bool queued);  // as pending: cancels it, the unit goes on
void UnitOrderMove(uint32_t unit, int32_t x, int32_t y, bool queued);  // only a unit able to move
// Drop (no target: the value tagged as a value) or give an item.
void UnitIssueOrder02(uint32_t unit, uint32_t target, uint32_t value, int32_t x, int32_t y, bool queued);
void UnitIssueOrder03(uint32_t unit, uint32_t target, bool queued);  // repair; needs a live target
void UnitIssueOrder04(uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued);
// Attack; a unit that may not attack follows instead (request 4).
void UnitIssueOrder05(uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued);
// `buildingIndex` is the building type less 96; the point is cut to its cell corner.
void UnitOrderBuild(uint32_t unit, uint32_t buildingIndex, int32_t x, int32_t y, bool queued);
void UnitIssueOrder07(uint32_t unit, int32_t x, int32_t y, bool queued);
void UnitIssueOrder09(uint32_t unit, int32_t x, int32_t y, bool queued);
void UnitIssueOrder10(uint32_t unit, uint32_t target, bool queued);
void UnitIssueOrder11(uint32_t unit, uint32_t target, bool queued);
void UnitOrderTrain(uint32_t unit, uint32_t type, bool queued);
void UnitIssueOrder17(uint32_t unit, bool queued);
void UnitOrderResearch(uint32_t unit, uint32_t upgrade, bool queued);
void UnitIssueOrder27(uint32_t unit, bool queued);
void UnitIssueOrder33(uint32_t unit, bool queued);  // also sets the hold-position bit at once
void UnitIssueOrder34(uint32_t unit, uint32_t item, bool queued);
void UnitIssueOrder35(uint32_t unit, uint32_t target, int32_t value, bool queued);
void UnitIssueOrder36(uint32_t unit, int32_t x, int32_t y, bool queued);
void UnitOrderCast(uint32_t unit, uint32_t magicKind, uint32_t target, int32_t x, int32_t y, bool queued);

// Script routines that change the record without a request: bit 31 of
// `orderFlags` (the building-attack mode), and the second target and point.
void UnitSetFlag31(uint32_t unit);
void UnitClearFlag31(uint32_t unit);
void UnitSetSecondTarget(uint32_t unit, uint32_t target, int32_t x, int32_t y);

// Appends a request to the unit's queue; a full queue (10 or more, as a
// crafted record may count) takes nothing.
void UnitQueueOrder(uint32_t code, uint32_t unit, uint32_t target, int32_t x, int32_t y);

// What a state calls when it is done: the oldest queued request becomes the
// pending one (adopted next tick) and the rest move down one place, the last
// slot keeping its old contents; with an empty queue `orderCode` becomes 0
// and the unit goes idle.
void UnitNextQueuedOrder(uint32_t unit);

// State 1, unless the unit is in exactly that state already; the state timer
// restarts when it has reached the type's idle length.
void UnitGoIdle(uint32_t unit);
// Holds the unit for `ticks` ticks (nothing for 0): adoption waits and the
// tick only animates.
void UnitHold(uint32_t unit, uint32_t ticks);
// The unit dies at its next tick.
void UnitKill(uint32_t unit);
