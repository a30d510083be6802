#include <gtest/gtest.h>

#include "world/orders/state_tables.h"
#include "world/orders/tests/order_test_units.h"

namespace {

using StateTablesTest = OrderWorld;

TEST_F(StateTablesTest, LookupsReadTheNumberBesideTheKillAndHoldBits) {
  const uint32_t unit = Spawn();
  UnitAt(unit).state = STATE_MERGING | STATE_HOLD_RUNS | STATE_KILL_REQUEST;
  EXPECT_EQ(UnitOrderCode(unit), STATE_MERGING);
  EXPECT_EQ(UnitOrderFlags(unit), STATE_FLAG_MERGING);
  EXPECT_EQ(UnitOrderGroup(unit), 17u);

  // Scripts looking for a group never match a state from 103 on.
  for (uint32_t state = 103; state < STATE_COUNT; ++state) {
    UnitAt(unit).state = state;
    EXPECT_EQ(UnitOrderGroup(unit), 0u) << state;
  }
  UnitAt(unit).state = STATE_COUNT;  // past the tables: no flags, no group
  EXPECT_EQ(UnitOrderFlags(unit), 0u);
  EXPECT_EQ(UnitOrderGroup(unit), 0u);
}

}  // namespace
