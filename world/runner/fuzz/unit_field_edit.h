// Edits of single fields of a unit record, as a crafted saved game could hold
// them: what the world fuzzers do to the units of a running world.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"
#include "world/units/unit_record.h"

inline void EditUnitField(UnitRecord& r, uint8_t field, uint32_t v) {
  const int32_t s = static_cast<int32_t>(v);
  switch (field % 44) {
    case 0: r.type = v; break;
    case 1: r.owner = v; break;
    case 2: r.state = v; break;
    case 3: r.stateTimer = v; break;
    case 4: r.target = v; break;
    case 5: r.targetX = s; break;
    case 6: r.targetY = s; break;
    case 7: r.x = s; break;
    case 8: r.y = s; break;
    case 9: r.direction = v; break;
    case 10: r.hp = s; break;
    case 11: r.mp = s; break;
    case 12: r.life = v; break;
    case 13: r.status = v; break;
    case 14: r.carry = s; break;
    case 15: r.bag[v & 3] = s >> 2; break;
    case 16: r.wayX = s; break;
    case 17: r.moveFlags = v; break;
    case 18: r.airSpeed = v; break;
    case 19: r.airSubX = s; break;
    case 20: std::memcpy(&r.flightX, &v, 4); break;
    case 21: std::memcpy(&r.flightY, &v, 4); break;
    case 22: r.pending.code = v; break;
    case 23: r.pending.target = v; break;
    case 24: r.queueCount = v; break;
    case 25: r.holdTicks = v; break;
    case 26: r.busyTicks = v; break;
    case 27: r.abilities = v; break;
    case 28: r.toggles = v; break;
    case 29: r.orderFlags = v; break;
    case 30: r.progress = s; break;
    case 31: r.airTurns = v; break;
    case 32: r.spellSource = v; break;
    case 33: r.nameIndex = s; break;
    case 34: r.holdElapsed = v; break;
    case 35: r.orderTarget = v; break;
    case 36: r.orderX = s; break;
    case 37: r.workX = s; break;
    case 38: r.level = s; break;
    case 39: r.exp = s; break;
    case 40: r.magics = v; break;
    case 41: r.dormant = v; break;
    case 42: r.homeX = s; break;
    default: r.maxHp = s; break;
  }
}

// The k-th unit of the live list, or of the dying list; 0 past its end.
inline uint32_t NthUnit(bool dying, uint8_t k) {
  uint32_t unit = dying ? gMapHeaderBlock.unitDying : gMapHeaderBlock.unitLive;
  for (; k != 0 && unit != 0; --k) unit = UnitAt(unit).next;
  return unit;
}
