// The input method on Qt's offscreen platform: preedit text reaches the game
// as the character being composed, committed text as its two CP949 bytes,
// and the native bit turns the view's input method on and off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <string>

#include "game/ui/ime_mode.h"
#include "platform/win/desktop.h"
#include "platform/win/input_method.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/qt/desktop_view.h"
#include "platform/win/qt/qt_backend.h"
#include "testsupport/desktop.h"
#include "w95_lib/app/app_context.h"

namespace {

using namespace plat;

// Gathers the low byte of each WM_CHAR, so a committed two-byte character shows up as two chars.
std::string gTyped;

// Feeds composition messages to the game's handler and still passes every message on to
// DefWindowProc.
LRESULT MainProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_COMPOSITION) ImeComposition(wParam, lParam);
  if (message == WM_CHAR) gTyped += static_cast<char>(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ImeQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImeStateReset();
    gTyped.clear();
    backend_ = std::make_unique<QtBackend>();
    WindowSystemInit(*backend_);
    gAppContext.mainWindow = testsupport::CreateMainWindow(MainProc);
    backend_->view().resize(800, 600);
    Pump();
  }
  // The window system was given a reference to the backend, so it shuts down before the backend is
  // destroyed.
  void TearDown() override {
    gAppContext.mainWindow = 0;
    WindowSystemShutdown();
    backend_.reset();
    ImeStateReset();
  }
  // Qt's events go first because handling them may post window messages, which the loop then
  // drains.
  static void Pump() {
    QCoreApplication::processEvents();
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  // sendEvent delivers to the view before it returns; the Pump after it dispatches any messages
  // that this queued.
  void Send(QEvent& event) {
    QCoreApplication::sendEvent(&backend_->view(), &event);
    Pump();
  }
  std::unique_ptr<QtBackend> backend_;
};

TEST_F(ImeQtTest, PreeditComposesAndCommitTypesTwoBytes) {
  // The three UTF-8 bytes are one character, whose CP949 code is C7 D1.
  QInputMethodEvent composing(QString::fromUtf8("\xED\x95\x9C"), {});  // U+D55C
  Send(composing);
  EXPECT_EQ(gImeComposing.load(), 1);
  EXPECT_STREQ(ImeComposingText().bytes, "\xC7\xD1");
  // An empty preedit with a commit string ends the composition and delivers the character in one
  // event.
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QString::fromUtf8("\xED\x95\x9C"));
  Send(commit);
  EXPECT_EQ(gImeComposing.load(), 0);
  EXPECT_EQ(gTyped, "\xC7\xD1");
}

TEST_F(ImeQtTest, TheNativeBitTurnsTheViewsInputMethodOnAndOff) {
  // Remembers the native mode that the backend starts in. ImeAlphanumeric does not overwrite it,
  // which is why ImeChatOpened can turn the input method on again.
  ImeGetNativeMode();
  EXPECT_EQ(gImeNativeMode, 1u);
  ImeAlphanumeric();
  Pump();
  EXPECT_FALSE(backend_->view().testAttribute(Qt::WA_InputMethodEnabled));
  ImeChatOpened();
  Pump();
  EXPECT_TRUE(backend_->view().testAttribute(Qt::WA_InputMethodEnabled));
  ImeChatClosed();
  Pump();
  EXPECT_FALSE(backend_->view().testAttribute(Qt::WA_InputMethodEnabled));
  // Closing the chat line saved the mode before switching back to alphanumeric, so the remembered
  // value is still native.
  EXPECT_EQ(gImeNativeMode, 1u);
}

}  // namespace
