/*
 * Turns a Qt mouse or key event into window system messages and delivers them at once, keeping no
 * state between events. A mouse point passes through the view's letterbox to become desktop pixels
 * before delivery. A key press gives its key message first and its characters after it, all with
 * the same scan code; a release gives the key message alone.
 */
#include "platform/win/qt/qt_input.h"

#include "platform/cp949/cp949.h"
#include "platform/win/desktop.h"
#include "platform/win/messages.h"
#include "platform/win/qt/desktop_view.h"

namespace plat {

namespace {

// For a press, Qt's buttons() already includes the button going down; for a release it no longer
// includes the one going up. The flags therefore show the state after the event.
WPARAM MouseKeys(const QMouseEvent& event) {
  WPARAM keys = 0;
  Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event.modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Buttons other than these three give 0, on which DeliverQtMouse drops the event.
uint32_t ButtonMessage(const QMouseEvent& event) {
  bool down = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
  switch (event.button()) {
    case Qt::LeftButton:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return 0;
  }
}

}  // namespace

void DeliverQtMouse(const DesktopView& view, const QMouseEvent& event, uint32_t message) {
  if (message == 0) message = ButtonMessage(event);
  if (message == 0) return;
  QPoint at = event.position().toPoint();
  Point desktop = view.CurrentLetterbox().ToDesktop(Point{at.x(), at.y()});
  DeliverMouseInput(message, desktop, MouseKeys(event));
}

// Relies on letters, digits and F keys running unbroken in both numberings: Key_F5 is 4 past
// Key_F1 and gives VK_F1 + 4. Qt reports Shift+Tab as Backtab, so that maps to Tab too.
uint32_t VirtualKeyForQtKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint32_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint32_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<uint32_t>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

void DeliverQtKey(const QKeyEvent& event, bool down) {
  if (event.isAutoRepeat()) return;
  const uint32_t vk = VirtualKeyForQtKey(event.key());
  // xkb keycodes are the set-1 scan codes plus 8 for the main block.
  const uint32_t native = event.nativeScanCode();
  // Keycode 38 gives scan code 30 (0x1E), which makes lParam 0x1E0001 with its repeat count of 1.
  // A keycode below 8 would wrap in the unsigned subtraction, so it counts as unknown.
  const uint32_t scan = native >= 8 ? (native - 8) & 0xFF : 0;
  const bool alt = (event.modifiers() & Qt::AltModifier) || event.key() == Qt::Key_Alt;
  const bool system = alt || vk == VK_F10;
  if (vk != 0 || scan != 0) {
    uint32_t lParam = 1 | (scan << 16);
    if (alt) lParam |= KF_ALTDOWN_BIT;
    if (!down) lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DeliverKeyInput(message, vk, static_cast<LPARAM>(lParam));
  }
  if (!down || event.text().isEmpty() || (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return;
  const std::string bytes = cp949::FromUtf8(event.text().toStdString());
  // Unsigned bytes keep values above 0x7F from turning negative in the message. A Hangul syllable
  // is two bytes, sent lead byte first.
  for (unsigned char b : bytes) DeliverKeyInput(WM_CHAR, b, static_cast<LPARAM>(1 | (scan << 16)));
}

}  // namespace plat
