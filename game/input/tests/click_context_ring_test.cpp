// The click context ring: capacity, pairing with the event ring, reset, and a
// click that keeps the targeting mode it was made under.
#include "game/input/click_context_ring.h"

#include "game/input/game_input.h"
#include "game/input/tests/input_fixture.h"

namespace inputtest {
namespace {

using ClickContextRingTest = InputFixture;

TEST_F(ClickContextRingTest, ThirtyOneWaitAndTheThirtySecondIsRefused) {
  for (uint32_t i = 0; i < 32; ++i) {
    fakes.words[3] = 100 + i;
    ClickContextPush();
  }
  EXPECT_EQ(ClickContextsWaiting(), 31u);
  // Twice round the ring, so that the positions wrap from 640 to 0.
  for (uint32_t i = 0; i < 31; ++i) {
    ClickContextPop();
    EXPECT_EQ(gClick.hoverObject, 100 + i);
  }
  EXPECT_EQ(ClickContextsWaiting(), 0u);
  for (uint32_t i = 0; i < 20; ++i) {
    fakes.words[0] = i;
    fakes.words[4] = 7;
    ClickContextPush();
    ClickContextPop();
    EXPECT_EQ(gClick.targetingMode, i);
    EXPECT_EQ(gClick.placeBuilding, 7u);
  }
  EXPECT_EQ(gClickContextRing.writePos.load() % CLICK_CONTEXT_BYTES, 0u);
}

TEST_F(ClickContextRingTest, AFullEventRingRecordsNoContext) {
  for (int i = 0; i < 31; ++i) {
    fakes.words[3] = static_cast<uint32_t>(i);
    Mouse(kMouseLeftDown, i, 0);
  }
  fakes.words[3] = 999;
  EXPECT_FALSE(InputQueueMouse(InputEvent{}));
  EXPECT_EQ(gClickWordReads.load(), 31u);
  EXPECT_EQ(ClickContextsWaiting(), 31u);
  // Each event still finds its own context.
  for (int i = 0; i < 31; ++i) {
    InputNextEvent();
    EXPECT_EQ(gClick.hoverObject, static_cast<uint32_t>(gInputState.current.x));
  }
}

TEST_F(ClickContextRingTest, EscapeThenAMapClickInOneDrainStillOrders) {
  fakes.words[0] = 5;  // an order waits for a map point
  Key(0x01);
  Mouse(kMouseLeftDown, 120, 80);
  GameEventDrain();
  const std::vector<std::string> expected = {"panelModeReset", "buttonSound", "panelPress 120,80",
                                             "minimapPress 120,80", "overInterfacePanel 120,80", "order 5 120,80",
                                             "panelModeReset"};
  EXPECT_EQ(fakes.log, expected);
}

TEST_F(ClickContextRingTest, TheInputResetEmptiesTheRingAndCancelsTheMode) {
  fakes.dragActive = true;
  Mouse(kMouseLeftDown, 1, 1);
  Mouse(kMouseLeftDown, 2, 2);
  InputReset();
  EXPECT_EQ(ClickContextsWaiting(), 0u);
  EXPECT_EQ(gClickContextRing.writePos.load(), 0u);
  EXPECT_FALSE(fakes.dragActive);
  EXPECT_EQ(fakes.log, std::vector<std::string>{"panelModeReset"});
  // A click after the reset pairs with its own context.
  fakes.words[3] = 42;
  Mouse(kMouseLeftDown, 3, 3);
  InputNextEvent();
  EXPECT_EQ(gClick.hoverObject, 42u);
}

TEST_F(ClickContextRingTest, AClickUsesTheObjectHoveredWhenItWasMade) {
  fakes.words[1] = 9;  // right click orders kind 9
  fakes.words[3] = 4640;
  Mouse(kMouseRightDown, 300, 200);
  fakes.words[1] = 0;  // the unit moved away before the frame drained
  fakes.words[3] = 0;
  GameEventDrain();
  EXPECT_EQ(gClick.hoverObject, 4640u);
  EXPECT_EQ(fakes.log.back(), "order 9 300,200");
}

}  // namespace
}  // namespace inputtest
