// The input event ring on one thread: capacity, order across the wrap, what a
// taken event copies, waiting for a key, reset and waiting for the buttons.
#include <gtest/gtest.h>

#include "w95_lib/input/tests/input_fixture.h"

namespace {

using inputtest::ClickContexts;

// Plays writer and reader from one thread: events go in through the queue and post calls or the
// hook, and InputNextEvent moves the oldest one into gInputState.current, which the checks read.
// No other thread can supply an event, so a test has to queue before it takes, or it would wait
// for ever. The fixture resets the module state around each test, so both indexes start at 0.
class InputRing : public inputtest::InputFixture {};

TEST_F(InputRing, HoldsThirtyOneEventsAndDropsTheThirtySecond) {
  // Values 0 to 30 fill the ring. One of its 32 slots stays empty, because equal indexes mean an
  // empty ring.
  for (uint32_t i = 0; i < 31; ++i) EXPECT_TRUE(InputQueueKey(i)) << i;
  EXPECT_FALSE(InputQueueKey(31));
  InputNextEvent();
  EXPECT_EQ(gInputState.current.keyValue, 0u);
  EXPECT_TRUE(InputQueueKey(32)) << "one taken makes room for one";
  EXPECT_FALSE(InputQueueKey(33));
  // The refused 31 and 33 must leave no gap: 32 comes directly after 30.
  for (uint32_t want = 1; want <= 30; ++want) {
    InputNextEvent();
    EXPECT_EQ(gInputState.current.keyValue, want);
  }
  InputNextEvent();
  EXPECT_EQ(gInputState.current.keyValue, 32u);
  EXPECT_FALSE(InputEventPending());
}

TEST_F(InputRing, IndexesAreByteOffsetsThatWrapAfterTheLastSlot) {
  for (uint32_t i = 0; i < 100; ++i) {
    // A slot takes 28 bytes, so the index is 868 at i = 31 and 0 again at i = 32.
    EXPECT_EQ(gInputEventRing.writeIndex.load(), (i % 32) * 28);
    InputPostKey(i);
    InputNextEvent();
    EXPECT_EQ(gInputState.current.keyValue, i);
  }
  EXPECT_EQ(gInputEventRing.readIndex.load(), (100 % 32) * 28u);
}

TEST_F(InputRing, AKeyEventCopiesOnlyKindAndValueAndAMouseEventPopsItsContextFirst) {
  InputEvent click{};
  click.kind = kInputEventMouse;
  click.mouseEvent = kMouseRightDown;
  click.buttons = kButtonRight;
  click.x = 7;
  click.y = 8;
  click.dx = -1;
  click.dy = 2;
  ClickContexts::SetLive(7);
  ASSERT_TRUE(InputQueueMouse(click));
  InputPostKey(0x1C);
  // The context is popped before the event's fields are copied.
  static CurrentInputEvent seenAtPop;
  // Replaces the fixture's pop with a snapshot of `current`. The lambda captures nothing, so
  // seenAtPop has to be static.
  gLibHooks.ClickContextPop = [] { seenAtPop = gInputState.current; };
  // A marker that no mouse event carries: had the fields been copied before the pop, the snapshot
  // would hold kMouseRightDown.
  gInputState.current.mouseEvent = 999;

  InputNextEvent();
  EXPECT_EQ(seenAtPop.mouseEvent, 999);
  CurrentInputEvent e = gInputState.current;
  EXPECT_EQ(e.kind, kInputEventMouse);
  EXPECT_EQ(e.mouseEvent, kMouseRightDown);
  EXPECT_EQ(e.buttons, kButtonRight);
  EXPECT_EQ(e.x, 7);
  EXPECT_EQ(e.y, 8);
  EXPECT_EQ(e.dx, -1);
  EXPECT_EQ(e.dy, 2);

  InputNextEvent();
  e = gInputState.current;
  EXPECT_EQ(e.kind, kInputEventKey);
  EXPECT_EQ(e.keyValue, 0x1Cu);
  EXPECT_EQ(e.mouseEvent, kMouseRightDown) << "the mouse fields keep the last mouse event";
  EXPECT_EQ(e.x, 7);
}

TEST_F(InputRing, WaitKeyPassesOverMouseEventsAndGivesTheLowByte) {
  InputEvent click{};
  click.kind = kInputEventMouse;
  click.mouseEvent = kMouseLeftDown;
  InputQueueMouse(click);
  InputQueueMouse(click);
  InputPostKey(0xB000);  // a character: its low byte is 0
  InputPostKey(0x1C);
  EXPECT_EQ(InputWaitKey(), 0);
  EXPECT_EQ(InputWaitKey(), 0x1C);
  EXPECT_FALSE(InputEventPending());
  EXPECT_EQ(ClickContexts::pops, 2);
}

TEST_F(InputRing, ResetEmptiesBothRingsAndClearsButtonsLatchesAndTheMouseCode) {
  for (int i = 0; i < 5; ++i) InputHandleMessage(plat::WM_LBUTTONDOWN, 0, inputtest::At(i, i));
  InputPostKey(0x1E);
  gInputState.buttons = kButtonLeft | kButtonMiddle;
  gInputState.latch[kLatchMiddleUp] = 1;
  gInputState.current.mouseEvent = kMouseLeftDown;
  InputReset();
  EXPECT_FALSE(InputEventPending());
  EXPECT_EQ(gInputEventRing.readIndex.load(), gInputEventRing.writeIndex.load());
  // Five clicks and one key leave the writer at 6 * 28 = 168, and the reader jumps there.
  EXPECT_NE(gInputEventRing.readIndex.load(), 0u) << "the reader catches up; the writer's index is not touched";
  EXPECT_EQ(ClickContexts::resets, 1);
  EXPECT_EQ(ClickContexts::Waiting(), 0u);
  EXPECT_EQ(gInputState.buttons.load(), 0);
  for (const auto& latch : gInputState.latch) EXPECT_EQ(latch.load(), 0);
  EXPECT_EQ(gInputState.current.mouseEvent, 0);

  InputPostKey(0x1F);
  InputNextEvent();
  EXPECT_EQ(gInputState.current.keyValue, 0x1Fu);
}

TEST_F(InputRing, WaitButtonsUpReturnsOnceEveryHeldButtonHasBeenReleased) {
  // Nothing held: at once.
  InputWaitButtonsUp();
  EXPECT_EQ(ClickContexts::resets, 1);

  // Left and right held; both released already (their up latches are set).
  InputHandleMessage(plat::WM_LBUTTONDOWN, 0, 0);
  InputHandleMessage(plat::WM_RBUTTONDOWN, 0, 0);
  // Set by hand, the latches leave `buttons` at 3 (left 1, right 2). Without them the wait would
  // block, since nobody else delivers the releases.
  gInputState.latch[kLatchLeftUp] = 1;
  gInputState.latch[kLatchRightUp] = 1;
  InputWaitButtonsUp();
  // The wait ends with a reset, which also drops the two queued clicks.
  EXPECT_EQ(ClickContexts::resets, 2);
  EXPECT_EQ(gInputState.buttons.load(), 0);
  EXPECT_FALSE(InputEventPending());
}

}  // namespace
