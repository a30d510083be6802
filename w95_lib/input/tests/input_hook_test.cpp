// The input hook: which messages it takes, the key table, the events it queues,
// PrintScreen, Alt+F4, the buttons and latches, the pointer contexts, and the
// modifier refresh on other messages.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/messages.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using namespace plat;
using inputtest::At;
using inputtest::ClickContexts;
using inputtest::Key;

// Feeds window messages to InputHandleMessage on the test's own thread and checks the return value
// (whether the hook took the message), the state in gInputState and the events left in the ring.
// State carries over from message to message, so the order of calls within a test matters: a held
// Ctrl or Alt changes what a later key does. DrainKeys empties the ring and fails on a mouse
// event, so its expected list also shows that nothing else was queued. The modifier refresh reads
// the window system's own key state, which its test sets through DeliverKeyInput.
class InputHook : public inputtest::InputFixture {};

TEST_F(InputHook, AHeldKeyGivesOneEventHoweverManyRepeatsArrive) {
  EXPECT_TRUE(InputHandleMessage(WM_KEYDOWN, 'A', Key(0x1E)));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(InputHandleMessage(WM_KEYDOWN, 'A', Key(0x1E, KF_REPEAT_BIT)));
  EXPECT_TRUE(InputKeyDown(0x1E));
  // A release carries the repeat bit too, since that bit says the key was down before the message.
  // The bit alone therefore does not mark a repeat.
  EXPECT_TRUE(InputHandleMessage(WM_KEYUP, 'A', Key(0x1E, KF_REPEAT_BIT | KF_UP_BIT)));
  EXPECT_FALSE(InputKeyDown(0x1E));
  EXPECT_EQ(DrainKeys(), std::vector<uint32_t>{0x1E});
}

TEST_F(InputHook, CharactersArriveInTheSecondByteOneByteAtATime) {
  // A Hangul syllable comes as its two CP949 bytes, lead first.
  EXPECT_TRUE(InputHandleMessage(WM_CHAR, 0xB0, Key(0)));
  EXPECT_TRUE(InputHandleMessage(WM_CHAR, 0xA1, Key(0)));
  EXPECT_TRUE(InputHandleMessage(WM_CHAR, 'z', Key(0x2C)));
  // A character sits in bits 8-15 and leaves the low byte 0, where a key event has its scan code:
  // 'z' gives 0x7A00, without its scan code 0x2C.
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{0xB000, 0xA100, 'z' << 8}));
}

TEST_F(InputHook, TheLastMessagesParametersAreKept) {
  InputHandleMessage(WM_KEYDOWN, 0x12345, Key(0x1E));
  // Only the low 16 bits of wParam are kept, while lParam is kept whole.
  EXPECT_EQ(gInputState.lastWParam.load(), 0x2345);
  EXPECT_EQ(gInputState.lastLParam.load(), Key(0x1E));
}

TEST_F(InputHook, PrintScreenActsOnItsReleaseAloneOrWithCtrl) {
  constexpr uint8_t kScanPrint = 0x37;
  // Windows sends a program no WM_KEYDOWN for PrintScreen, so the release is the one message to
  // act on.
  const LPARAM up = Key(kScanPrint, KF_EXTENDED_BIT | KF_REPEAT_BIT | KF_UP_BIT);
  EXPECT_TRUE(InputHandleMessage(WM_KEYUP, VK_SNAPSHOT, up));
  EXPECT_EQ(gInputState.screenShotRequest.load(), 1);
  EXPECT_EQ(gInputState.screenShotContinuous.load(), 0);
  // Cleared by hand because no present runs here to do it; the last check of this field relies on
  // it.
  gInputState.screenShotRequest = 0;

  // Ctrl is never released in this test, so both PrintScreen releases below count as
  // Ctrl+PrintScreen.
  InputHandleMessage(WM_KEYDOWN, VK_CONTROL, Key(kScanCtrl));
  InputHandleMessage(WM_KEYUP, VK_SNAPSHOT, up);
  EXPECT_EQ(gInputState.screenShotContinuous.load(), 1) << "Ctrl+PrintScreen starts continuous shots";
  InputHandleMessage(WM_KEYUP, VK_SNAPSHOT, up);
  EXPECT_EQ(gInputState.screenShotContinuous.load(), 0) << "and again stops them";
  EXPECT_EQ(gInputState.screenShotRequest.load(), 0);
  EXPECT_EQ(DrainKeys(), std::vector<uint32_t>{kScanCtrl}) << "the releases queue nothing";
}

TEST_F(InputHook, AltF4SetsTheQuitRequestAndQueuesF4) {
  EXPECT_TRUE(InputHandleMessage(WM_SYSKEYDOWN, VK_MENU, Key(kScanAlt, KF_ALTDOWN_BIT)));
  EXPECT_TRUE(InputHandleMessage(WM_SYSKEYDOWN, VK_F4, Key(kScanF4, KF_ALTDOWN_BIT)));
  EXPECT_EQ(gInputState.quitRequest.load(), 1);
  EXPECT_TRUE(InputHandleMessage(WM_SYSKEYUP, VK_F4, Key(kScanF4, KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT)));
  // The hook takes WM_SYSCHAR, so the caller does not pass it on, but unlike WM_CHAR it gives no
  // event; as a character it would have queued 0x7300.
  EXPECT_TRUE(InputHandleMessage(WM_SYSCHAR, 's', Key(0x1F, KF_ALTDOWN_BIT)));
  EXPECT_FALSE(InputKeyDown(kScanF4));
  EXPECT_TRUE(InputKeyDown(kScanAlt));
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{kScanAlt, kScanF4})) << "the system character queues nothing";
}

TEST_F(InputHook, F4WithoutAltIsOnlyAKeyAndASystemKeyWithoutScanCodeIsDropped) {
  InputHandleMessage(WM_KEYDOWN, VK_F4, Key(kScanF4));
  // Key(0) has scan code 0. If it were not dropped, it would mark entry 0 of the key table and
  // queue the value 0.
  InputHandleMessage(WM_SYSKEYDOWN, VK_F10, Key(0));
  EXPECT_EQ(gInputState.quitRequest.load(), 0);
  EXPECT_FALSE(InputKeyDown(0));
  EXPECT_EQ(DrainKeys(), std::vector<uint32_t>{kScanF4});
}

// One row per button message. `buttonsBefore` often holds other buttons as well (left 1, right 2,
// middle 4), to show that a message changes its own bit alone: LeftUp turns 3 into 2.
struct ButtonCase {
  const char* name;
  uint32_t message;
  uint16_t code;
  InputLatch latch;
  uint16_t buttonsBefore;
  uint16_t buttonsAfter;
};

class InputHookButtons : public InputHook, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(InputHookButtons, SetTheirLatchCodeAndButtonsAndQueueAnEvent) {
  const ButtonCase& c = GetParam();
  gInputState.buttons = c.buttonsBefore;
  // Gives the button message a known earlier position to measure its movement from.
  InputHandleMessage(WM_MOUSEMOVE, 0, At(100, 50));
  EXPECT_TRUE(InputHandleMessage(c.message, 0, At(90, 60)));
  EXPECT_EQ(gInputState.latch[c.latch].load(), 1);
  for (int l = 0; l < kInputLatchCount; ++l) {
    // For a double click this means that the plain down latch stays 0, although Windows sends the
    // double click in place of the second press.
    if (l == c.latch) continue;
    EXPECT_EQ(gInputState.latch[l].load(), 0) << "latch " << l;
  }
  EXPECT_EQ(gInputState.lastMouseEvent.load(), c.code);
  EXPECT_EQ(gInputState.buttons.load(), c.buttonsAfter);
  EXPECT_EQ(gInputState.mouseX.load(), 90);
  // The deltas are the old position minus the new one: 100 - 90 = 10 and 50 - 60 = -10. A move to
  // the right or down is therefore negative.
  EXPECT_EQ(gInputState.mouseDx.load(), 10);
  EXPECT_EQ(gInputState.mouseDy.load(), -10);

  ASSERT_TRUE(InputEventPending());
  InputNextEvent();
  const CurrentInputEvent& e = gInputState.current;
  EXPECT_EQ(e.kind, kInputEventMouse);
  EXPECT_EQ(e.mouseEvent, c.code);
  EXPECT_EQ(e.buttons, c.buttonsAfter);
  EXPECT_EQ(e.x, 90);
  EXPECT_EQ(e.y, 60);
  EXPECT_EQ(e.dx, 10);
  EXPECT_EQ(e.dy, -10);
  EXPECT_FALSE(InputEventPending());
}

// The codes stand here as numbers rather than constants, so a changed constant fails the test. The
// last argument names each run after its row; GoogleTest needs these names to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    All, InputHookButtons,
    ::testing::Values(ButtonCase{"LeftDown", WM_LBUTTONDOWN, 2, kLatchLeftDown, 4, 5},
                      ButtonCase{"LeftUp", WM_LBUTTONUP, 4, kLatchLeftUp, 3, 2},
                      ButtonCase{"RightDown", WM_RBUTTONDOWN, 8, kLatchRightDown, 0, 2},
                      ButtonCase{"RightUp", WM_RBUTTONUP, 16, kLatchRightUp, 7, 5},
                      ButtonCase{"LeftDouble", WM_LBUTTONDBLCLK, 32, kLatchLeftDouble, 0, 1},
                      ButtonCase{"RightDouble", WM_RBUTTONDBLCLK, 64, kLatchRightDouble, 0, 2},
                      ButtonCase{"MiddleDown", WM_MBUTTONDOWN, 128, kLatchMiddleDown, 1, 5},
                      ButtonCase{"MiddleUp", WM_MBUTTONUP, 256, kLatchMiddleUp, 4, 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(InputHook, AMoveOfAHiddenCursorOnlyStoresThePosition) {
  EXPECT_TRUE(InputHandleMessage(WM_MOUSEMOVE, 0, At(640, 470)));
  EXPECT_EQ(gInputState.mouseX.load(), 640);
  EXPECT_EQ(gInputState.mouseY.load(), 470);
  // A move queues no event and, with the cursor hidden, sets no latch either, so mouseX and mouseY
  // are the only trace of it.
  EXPECT_EQ(gInputState.latch[kLatchMoved].load(), 0);
  EXPECT_FALSE(InputEventPending());
}

TEST_F(InputHook, PointerContextsAreRecordedOnlyForQueuedMouseEvents) {
  // Fill the ring with 31 clicks, each with its own context.
  for (int i = 0; i < 31; ++i) {
    // Context and x get the same number, so a click paired with the wrong context shows up as a
    // difference between `popped` and `x`.
    ClickContexts::SetLive(i);
    InputHandleMessage(i % 2 ? WM_LBUTTONUP : WM_LBUTTONDOWN, 0, At(i, 0));
  }
  // A full ring drops the next click together with its context, and keys
  // carry none.
  ClickContexts::SetLive(99);
  InputHandleMessage(WM_RBUTTONDOWN, 0, At(99, 0));
  EXPECT_EQ(gInputState.latch[kLatchRightDown].load(), 1) << "the state is updated all the same";
  EXPECT_EQ(ClickContexts::pushes, 31);
  // Takes click 0 with its context and so frees one place in both rings for click 31.
  InputNextEvent();
  ClickContexts::SetLive(31);
  InputHandleMessage(WM_RBUTTONDOWN, 0, At(31, 0));

  // Every click is handed out with the context of its own moment.
  EXPECT_EQ(ClickContexts::popped, 0);
  for (int i = 1; i <= 31; ++i) {
    InputNextEvent();
    EXPECT_EQ(gInputState.current.kind, kInputEventMouse);
    EXPECT_EQ(ClickContexts::popped, gInputState.current.x) << "event " << i;
  }
  InputHandleMessage(WM_KEYDOWN, 'A', inputtest::Key(0x1E));
  InputNextEvent();
  EXPECT_EQ(gInputState.current.kind, kInputEventKey);
  // One pop before the loop and 31 in it. A pop for a key would shift the contexts of all clicks
  // after it.
  EXPECT_EQ(ClickContexts::pops, 32) << "key events pop no context";
  EXPECT_EQ(ClickContexts::Waiting(), 0u);
}

TEST_F(InputHook, OtherMessagesAreLeftButRefreshTheModifierKeys) {
  // The window system's asynchronous key state, as its input delivery keeps it.
  DeliverKeyInput(WM_KEYDOWN, VK_SHIFT, Key(kScanLeftShift));
  DeliverKeyInput(WM_KEYDOWN, VK_MENU, Key(kScanAlt));
  // A stale entry: the table has Ctrl down while the window system has it up, and the refresh must
  // clear it.
  gInputState.keyDown[kScanCtrl] = 1;
  EXPECT_FALSE(InputHandleMessage(WM_PAINT, 0, 0));
  EXPECT_TRUE(InputKeyDown(kScanLeftShift));
  // Only the left Shift was pressed, but the refresh sets both entries, so afterwards the table
  // cannot tell left from right.
  EXPECT_TRUE(InputKeyDown(kScanRightShift));
  EXPECT_TRUE(InputKeyDown(kScanAlt));
  EXPECT_FALSE(InputKeyDown(kScanCtrl));
  // A held key has the top bit of its 16-bit state set, which makes the signed value negative.
  EXPECT_LT(gInputState.asyncShift.load(), 0);
  EXPECT_EQ(gInputState.asyncCtrl.load(), 0);
  EXPECT_LT(gInputState.asyncAlt.load(), 0);

  DeliverKeyInput(WM_KEYUP, VK_SHIFT, Key(kScanLeftShift, KF_UP_BIT));
  DeliverKeyInput(WM_KEYUP, VK_MENU, Key(kScanAlt, KF_UP_BIT));
  // The hook returns false, which leaves the composition to the window system, yet it still
  // refreshes the keys, this time from down to up.
  EXPECT_FALSE(InputHandleMessage(WM_IME_COMPOSITION, 0xB0A1, 8));
  EXPECT_FALSE(InputKeyDown(kScanLeftShift));
  EXPECT_FALSE(InputKeyDown(kScanAlt));
  EXPECT_FALSE(InputEventPending());
}

}  // namespace
