// Qt events sent to the game's Qt window reach the input ring as the game reads
// them: scan codes of arrows, keypad and right-hand keys, Tab, a double click
// as 2, 4, 32, 4, input-method text as CP949 bytes, and a close request during
// a game as Alt+F4. On Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/qt/desktop_view.h"
#include "platform/win/qt/qt_backend.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/desktop.h"
#include "w95_lib/input/tests/input_fixture.h"

namespace {

using namespace plat;
using inputtest::ClickContexts;

// Offers each message to the input code first. What that handles stops here, and the rest gets the
// default treatment.
LRESULT MainProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (InputHandleMessage(message, wParam, lParam)) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Runs the whole way from Qt to the ring: an event sent to the view becomes messages in the queue,
// pumping dispatches them to MainProc, and that hands them to the input code. The tests then read
// the ring with the fixture's Drain and DrainKeys.
class QtToRing : public inputtest::InputFixture {
 protected:
  // The view gets 800 x 600 pixels so that a place in it is the same place on the desktop. Pumping
  // comes before InputReset, so that messages from making and sizing the windows leave nothing in
  // the input state that a test starts with.
  void SetUp() override {
    InputFixture::SetUp();
    backend_ = std::make_unique<QtBackend>();
    WindowSystemInit(*backend_);
    main_ = testsupport::CreateMainWindow(MainProc);
    backend_->view().resize(800, 600);
    Pump();
    InputReset();
  }
  void TearDown() override {
    // The function given to SetCloseRequestAsAltF4 is not part of the fixture, so it is taken back
    // here and cannot act in the next test.
    SetCloseRequestAsAltF4({});
    WindowSystemShutdown();
    backend_.reset();
    InputFixture::TearDown();
  }

  // Sending only puts messages in the queue; the pump after it carries them to the ring. When this
  // returns, the effect of the event can be checked.
  void Send(QEvent& event) {
    QCoreApplication::sendEvent(&backend_->view(), &event);
    Pump();
  }
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, uint32_t native, const char* text = "") {
    QKeyEvent event(type, key, modifiers, native, 0, 0, QString::fromUtf8(text));
    Send(event);
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, uint64_t time) {
    // One fixed place for each event, so that distance never keeps two presses from being a double
    // click; the time alone decides.
    QMouseEvent event(type, QPointF(120, 90), QPointF(120, 90), button, buttons, Qt::NoModifier);
    event.setTimestamp(time);
    Send(event);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  std::unique_ptr<QtBackend> backend_;
  HWND main_ = 0;
};

TEST_F(QtToRing, ArrowsKeypadAndRightHandKeysGiveTheirScanCodes) {
  constexpr auto P = QEvent::KeyPress;
  constexpr auto R = QEvent::KeyRelease;
  Key(P, Qt::Key_Up, Qt::NoModifier, 111);
  Key(R, Qt::Key_Up, Qt::NoModifier, 111);
  Key(P, Qt::Key_Left, Qt::NoModifier, 0);  // synthesised, without a native code
  // Keycode 80 gives 80 - 8 = 0x48, the scan code that Up has as an extended key. In the ring both
  // therefore read 0x48.
  Key(P, Qt::Key_8, Qt::KeypadModifier, 80, "8");
  Key(P, Qt::Key_Down, Qt::KeypadModifier, 0);  // keypad 2 without Num Lock
  Key(P, Qt::Key_Control, Qt::ControlModifier, 105);
  EXPECT_TRUE(InputKeyDown(0x1D)) << "right Ctrl counts as Ctrl";
  Key(R, Qt::Key_Control, Qt::NoModifier, 105);
  EXPECT_FALSE(InputKeyDown(0x1D));
  Key(P, Qt::Key_Alt, Qt::AltModifier, 108);
  EXPECT_TRUE(InputKeyDown(0x38)) << "right Alt counts as Alt";
  Key(R, Qt::Key_Alt, Qt::NoModifier, 108);
  EXPECT_FALSE(InputKeyDown(0x38));
  EXPECT_TRUE(InputKeyDown(0x4B));
  // A press stands in the list as its scan code and a typed character as its byte shifted up by 8,
  // so keypad 8 gives 0x48 and then '8' << 8. The releases add nothing.
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{0x48, 0x4B, 0x48, '8' << 8, 0x50, 0x1D, 0x38}));
}

TEST_F(QtToRing, TabAndBacktabStayKeysOfTheGame) {
  Key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 23, "\t");
  // Qt reports Tab with Shift as a key of its own, yet it has to keep Tab's scan code 23 - 8 =
  // 0x0F.
  Key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, 23, "\t");
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{0x0F, '\t' << 8, 0x0F, '\t' << 8}));
}

TEST_F(QtToRing, ADoubleClickGivesDownUpDoubleClickUp) {
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1000);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 1050);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1100);
  // Same time as the press before it: Qt reports one physical press twice. Only one of the two may
  // reach the ring, as the single 32 below.
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 1100);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 1150);
  std::vector<uint16_t> codes;
  for (const CurrentInputEvent& e : Drain()) {
    EXPECT_EQ(e.kind, kInputEventMouse);
    EXPECT_EQ(e.x, 120);
    EXPECT_EQ(e.y, 90);
    codes.push_back(e.mouseEvent);
  }
  EXPECT_EQ(codes, (std::vector<uint16_t>{2, 4, 32, 4}));
  EXPECT_EQ(gInputState.latch[kLatchLeftDouble].load(), 1);
}

TEST_F(QtToRing, AFullRingDropsTheClickAndItsContextTogether) {
  // Sent without text, so that each press adds one entry and no character. The 31 entries fill the
  // ring.
  for (int i = 0; i < 31; ++i) Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
  ClickContexts::SetLive(7);
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 10);
  EXPECT_EQ(ClickContexts::pushes, 0);
  // The latch is set although the ring had no room for the press.
  EXPECT_EQ(gInputState.latch[kLatchRightDown].load(), 1);
  // Takes one entry out, which makes room for the release that follows.
  InputNextEvent();
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 20);
  EXPECT_EQ(ClickContexts::pushes, 1);
  // Of the 31 key presses 30 are left. They come out first, and the next entry is the release with
  // its context 7.
  for (int i = 0; i < 30; ++i) InputNextEvent();
  InputNextEvent();
  EXPECT_EQ(gInputState.current.mouseEvent, kMouseRightUp);
  EXPECT_EQ(ClickContexts::popped, 7);
}

TEST_F(QtToRing, ACommittedHangulSyllableArrivesAsItsTwoCp949Bytes) {
  QInputMethodEvent composing(QString::fromUtf8("\xED\x95\x9C"), {});
  Send(composing);
  EXPECT_FALSE(InputEventPending()) << "composition goes to the window, not the ring";
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QString::fromUtf8("\xED\x95\x9C"));
  Send(commit);
  // Each CP949 byte is a character entry of its own, with no scan code: 0xC7 << 8, then 0xD1 << 8.
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{0xC700, 0xD100}));
}

TEST_F(QtToRing, ClosingTheWindowDuringAGameActsAsAltF4) {
  ShowWindow(main_, SW_SHOW);
  Pump();
  SetCloseRequestAsAltF4([] { return true; });
  backend_->view().close();
  Pump();
  EXPECT_EQ(gInputState.quitRequest.load(), 1);
  // Alt is 0x38 and F4 is 0x3B + 3 = 0x3E. Their releases follow but add no entries, and they
  // leave Alt up, as the last check shows.
  EXPECT_EQ(DrainKeys(), (std::vector<uint32_t>{0x38, 0x3E}));
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_FALSE(InputKeyDown(0x38));
}

}  // namespace
