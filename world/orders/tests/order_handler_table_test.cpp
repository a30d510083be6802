#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "world/orders/order_handler_table.h"
#include "world/orders/unbuilt_states.h"
#include "world/orders/tests/order_test_units.h"

namespace {

class OrderHandlerTableTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    UnbuiltStateCallsReset();
  }
};

// The states that have no behaviour in the unit tick.
const std::set<uint32_t> kWithoutBehaviour = {
    0,  7,  11, 15, 19, 24, 25, 26, 27, 38,  39,  46,  47,  48,  49,  50,  51,  52,  54,  59,
    64, 68, 70, 71, 74, 75, 76, 79, 80, 81,  82,  87,  89,  93,  94,  98,  99,  103, 104, 105,
    106, 107, 109, 112, 113, 114, 118, 119, 120, 121, 122, 123, 124, 128, 129, 130, 131, 132, 133, 134,
    69,  // a passenger inside
};

// The states whose handlers are built: idle, movement and item states, the
// combat and patrol states, the build and repair states, the gathering and
// transport states, and the research, merge, ability, portal, transform and
// food-taking states.
const std::set<uint32_t> kBuilt = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 23, 28,
                                   29, 30, 31, 32, 33, 34, 35, 36, 37, 53, 55, 56, 57, 58, 72, 73, 90, 91, 92, 125,
                                   126, 127, 135, 136, 137, 40, 41, 42, 43, 44, 45, 83, 84, 85, 86, 88, 60, 61, 62,
                                   63, 65, 66, 67, 77, 78, 95, 96, 97, 100, 101, 102, 108, 110, 111, 115, 116, 117};

TEST_F(OrderHandlerTableTest, EveryStateHasAnEntryAndNothingPastThemRuns) {
  const uint32_t unit = Spawn();
  for (uint32_t state = 0; state < STATE_COUNT; ++state) {
    if (kBuilt.count(state)) continue;
    UnitAt(unit).state = state;
    UnitRecord before;
    std::memcpy(&before, &UnitAt(unit), sizeof before);
    EXPECT_TRUE(OrderHandlerTable(state, unit)) << state;
    EXPECT_EQ(std::memcmp(&before, &UnitAt(unit), sizeof before), 0) << "the stand-in changes nothing: " << state;
    EXPECT_EQ(UnbuiltStateCalls(state), kWithoutBehaviour.count(state) ? 0u : 1u) << state;
  }
  EXPECT_EQ(UnbuiltStateCallsTotal(), STATE_COUNT - kWithoutBehaviour.size() - kBuilt.size());

  UnbuiltStateCallsReset();
  for (uint32_t state : {138u, 142u, 0xFFFFFFu, STATE_KILL_REQUEST | STATE_IDLE, 0xFFFFFFFFu})
    EXPECT_FALSE(OrderHandlerTable(state, unit)) << state;
  EXPECT_EQ(UnbuiltStateCallsTotal(), 0u);
  EXPECT_EQ(UnbuiltStateCalls(200), 0u);
}

}  // namespace
