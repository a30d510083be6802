// One unit or building: a 464-byte record of the unit pool. The pool is
// stored in maps and saved games exactly as it lies in memory, so every
// offset and width here is a file format. A unit is named everywhere by the
// byte offset of its record in the pool (slot x 464); 0 means none.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"
#include "world/orders/order_slot.h"

// The record is packed and holds only four-byte fields and order slots, so a field that is added,
// widened or moved shifts everything behind it. Append nothing and reuse nothing without checking
// the offsets below, which spell out the layout that stored pools rely on.
struct FEN_PACKED UnitRecord {
  uint32_t type;   // 0-95 units, 96-169 buildings
  uint32_t owner;  // players 0-7; 8 and above neutral
  uint32_t selection;
  uint32_t orderFlags;
  int32_t maxHp;
  int32_t maxMp;
  int32_t hp;
  int32_t op;
  int32_t dp;
  int32_t mp;
  int32_t vp;
  int32_t progress;
  // For a building, bag[0] is 1 while it is under construction and the recounts leave it out; a
  // finished one has 0 there. A new site also keeps build work in bag[1].
  int32_t bag[4];
  int32_t weaponItem;
  int32_t armourItem;
  int32_t nameIndex;
  // A unit in the merging state uses supply only while this is not 0. CountKill sets it to 0 on a
  // killed building.
  int32_t carry;
  int32_t exp;
  int32_t level;
  uint32_t abilities;
  uint32_t toggles;
  // Compare the state number only after masking with STATE_CODE_MASK, or a set flag bit makes the
  // comparison fail.
  uint32_t state;  // bits 0-23 the state number, bit 28 kill request, bit 30 a hold runs
  uint32_t stateTimer;
  // Its meaning depends on the state: a building that trains (state 81) holds a unit type number
  // here, with 0xFFFFFFFF for none, so it must not be passed to UnitAt then.
  uint32_t target;
  int32_t targetX;
  int32_t targetY;
  uint32_t stateParam;
  int32_t workX;
  int32_t workY;
  uint32_t dropSite;
  OrderSlot pending;
  uint32_t rallyUnit;
  uint32_t holdTicks;
  uint32_t status;
  uint32_t life;
  uint32_t flashTimer;
  uint32_t direction;  // facing 1-8, clockwise from up
  uint32_t moveFlags;
  uint32_t moveMode;
  uint32_t airTurns;
  int32_t x;
  int32_t y;
  // Measured like x and y, not as a cell index: with 32 to a cell, a walker created at x 105 has
  // cellX 96, the origin of column 3.
  int32_t cellX;
  int32_t cellY;
  int32_t wayX;
  int32_t wayY;
  int32_t homeX;
  int32_t homeY;
  uint32_t orderTarget;
  int32_t orderX;
  int32_t orderY;
  uint32_t orderCode;
  uint32_t magics;
  uint32_t holdElapsed;
  uint32_t spellSource;
  uint32_t busyTicks;
  uint32_t stateSave;
  // The reserved words keep the fields behind them in place, so they cannot be dropped.
  uint32_t reserved0FC;
  uint32_t reserved100[3];
  uint32_t dormant;
  uint32_t airSpeed;
  int32_t airSubX;
  int32_t airSubY;
  float flightX;
  float flightY;
  uint32_t queueCount;
  // The queue fills 0x128 to 0x1C7, which is 160 bytes or ten slots of the 16 bytes that `pending`
  // also takes. Another queue size would move the list links.
  OrderSlot queue[ORDER_QUEUE_SIZE];
  uint32_t prev;  // list links (pool offsets), 0 none
  uint32_t next;
};
// The last link lies at 0x1CC, so the record ends at 0x1D0, which is 464. The pool's size check
// rests on the same number: 2,048 x 464 = 950,272.
FEN_RECORD_SIZE(UnitRecord, 464);
FEN_RECORD_OFFSET(UnitRecord, owner, 0x004);
FEN_RECORD_OFFSET(UnitRecord, selection, 0x008);
FEN_RECORD_OFFSET(UnitRecord, orderFlags, 0x00C);
FEN_RECORD_OFFSET(UnitRecord, maxHp, 0x010);
FEN_RECORD_OFFSET(UnitRecord, maxMp, 0x014);
FEN_RECORD_OFFSET(UnitRecord, hp, 0x018);
FEN_RECORD_OFFSET(UnitRecord, op, 0x01C);
FEN_RECORD_OFFSET(UnitRecord, dp, 0x020);
FEN_RECORD_OFFSET(UnitRecord, mp, 0x024);
FEN_RECORD_OFFSET(UnitRecord, vp, 0x028);
FEN_RECORD_OFFSET(UnitRecord, progress, 0x02C);
FEN_RECORD_OFFSET(UnitRecord, bag, 0x030);
FEN_RECORD_OFFSET(UnitRecord, weaponItem, 0x040);
FEN_RECORD_OFFSET(UnitRecord, armourItem, 0x044);
FEN_RECORD_OFFSET(UnitRecord, nameIndex, 0x048);
FEN_RECORD_OFFSET(UnitRecord, carry, 0x04C);
FEN_RECORD_OFFSET(UnitRecord, exp, 0x050);
FEN_RECORD_OFFSET(UnitRecord, level, 0x054);
FEN_RECORD_OFFSET(UnitRecord, abilities, 0x058);
FEN_RECORD_OFFSET(UnitRecord, toggles, 0x05C);
FEN_RECORD_OFFSET(UnitRecord, state, 0x060);
FEN_RECORD_OFFSET(UnitRecord, stateTimer, 0x064);
FEN_RECORD_OFFSET(UnitRecord, target, 0x068);
FEN_RECORD_OFFSET(UnitRecord, targetX, 0x06C);
FEN_RECORD_OFFSET(UnitRecord, targetY, 0x070);
FEN_RECORD_OFFSET(UnitRecord, stateParam, 0x074);
FEN_RECORD_OFFSET(UnitRecord, workX, 0x078);
FEN_RECORD_OFFSET(UnitRecord, workY, 0x07C);
FEN_RECORD_OFFSET(UnitRecord, dropSite, 0x080);
FEN_RECORD_OFFSET(UnitRecord, pending, 0x084);
FEN_RECORD_OFFSET(UnitRecord, rallyUnit, 0x094);
FEN_RECORD_OFFSET(UnitRecord, holdTicks, 0x098);
FEN_RECORD_OFFSET(UnitRecord, status, 0x09C);
FEN_RECORD_OFFSET(UnitRecord, life, 0x0A0);
FEN_RECORD_OFFSET(UnitRecord, flashTimer, 0x0A4);
FEN_RECORD_OFFSET(UnitRecord, direction, 0x0A8);
FEN_RECORD_OFFSET(UnitRecord, moveFlags, 0x0AC);
FEN_RECORD_OFFSET(UnitRecord, moveMode, 0x0B0);
FEN_RECORD_OFFSET(UnitRecord, airTurns, 0x0B4);
FEN_RECORD_OFFSET(UnitRecord, x, 0x0B8);
FEN_RECORD_OFFSET(UnitRecord, y, 0x0BC);
FEN_RECORD_OFFSET(UnitRecord, cellX, 0x0C0);
FEN_RECORD_OFFSET(UnitRecord, cellY, 0x0C4);
FEN_RECORD_OFFSET(UnitRecord, wayX, 0x0C8);
FEN_RECORD_OFFSET(UnitRecord, wayY, 0x0CC);
FEN_RECORD_OFFSET(UnitRecord, homeX, 0x0D0);
FEN_RECORD_OFFSET(UnitRecord, homeY, 0x0D4);
FEN_RECORD_OFFSET(UnitRecord, orderTarget, 0x0D8);
FEN_RECORD_OFFSET(UnitRecord, orderX, 0x0DC);
FEN_RECORD_OFFSET(UnitRecord, orderY, 0x0E0);
FEN_RECORD_OFFSET(UnitRecord, orderCode, 0x0E4);
FEN_RECORD_OFFSET(UnitRecord, magics, 0x0E8);
FEN_RECORD_OFFSET(UnitRecord, holdElapsed, 0x0EC);
FEN_RECORD_OFFSET(UnitRecord, spellSource, 0x0F0);
FEN_RECORD_OFFSET(UnitRecord, busyTicks, 0x0F4);
FEN_RECORD_OFFSET(UnitRecord, stateSave, 0x0F8);
FEN_RECORD_OFFSET(UnitRecord, reserved0FC, 0x0FC);
FEN_RECORD_OFFSET(UnitRecord, reserved100, 0x100);
FEN_RECORD_OFFSET(UnitRecord, dormant, 0x10C);
FEN_RECORD_OFFSET(UnitRecord, airSpeed, 0x110);
FEN_RECORD_OFFSET(UnitRecord, airSubX, 0x114);
FEN_RECORD_OFFSET(UnitRecord, airSubY, 0x118);
FEN_RECORD_OFFSET(UnitRecord, flightX, 0x11C);
FEN_RECORD_OFFSET(UnitRecord, flightY, 0x120);
FEN_RECORD_OFFSET(UnitRecord, queueCount, 0x124);
FEN_RECORD_OFFSET(UnitRecord, queue, 0x128);
// UNIT_POOL_LAYOUT repeats these two link offsets as plain numbers, so both places must change
// together.
FEN_RECORD_OFFSET(UnitRecord, prev, 0x1C8);
FEN_RECORD_OFFSET(UnitRecord, next, 0x1CC);

inline constexpr uint32_t UNIT_RECORD_SIZE = sizeof(UnitRecord);
// Drops the flag bits from a state: 0x10000051, state 81 with a kill request, becomes 0x51, which
// is 81.
inline constexpr uint32_t STATE_CODE_MASK = 0x00FFFFFF;
