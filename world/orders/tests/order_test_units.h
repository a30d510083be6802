// The small world the order tests work in: a fresh pool, empty unit types,
// the game's adoption rules, and units made on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "world/orders/order_adoption.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

inline bool operator==(const OrderSlot& a, const OrderSlot& b) {
  return a.code == b.code && a.target == b.target && a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& out, const OrderSlot& s) {
  return out << "{0x" << std::hex << s.code << ", 0x" << s.target << std::dec << ", " << s.x << ", " << s.y << "}";
}

class OrderWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    MapHeaderBlockReset();
    UnitPoolFresh();
    UnitTypesReset();
    gAdoptionRules = AdoptionRules::Game;
  }
  void TearDown() override { gAdoptionRules = AdoptionRules::Game; }

  // A live unit of `type` at (x, y), idle, able to do everything.
  static uint32_t Spawn(uint32_t type = 0, int32_t x = 100, int32_t y = 200) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.state = STATE_IDLE;
    r.abilities = 0xFFFFFFFF;
    r.x = x;
    r.y = y;
    return u;
  }
};
