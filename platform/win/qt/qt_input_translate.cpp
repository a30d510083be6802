/*
 * Translates Qt key, mouse, enter and input method events into lists of window system messages,
 * which DeliverTranslatedInput then hands on in order, by the mouse or the key path. Translation
 * itself delivers nothing, but it remembers the buttons held, the last press and whether a
 * composition is open, so events must be translated in the order they arrive. A request to close
 * the window takes the same route when a stored predicate says so, as a made-up Alt+F4 keystroke.
 */
#include "platform/win/qt/qt_input_translate.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <cstdlib>
#include <string>

#include "platform/cp949/cp949.h"
#include "platform/win/desktop.h"
#include "platform/win/messages.h"
#include "platform/win/qt/qt_key_codes.h"

namespace plat {

namespace {

constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanF4 = 0x3E;

// The low word is a repeat count of 1 and the scan code starts at bit 16, so F4 (0x3E) gives
// 0x3E0001 before the flags. A release also sets the repeat bit, since the key was down before it.
LPARAM KeyBits(KeyScanCode scan, bool alt, bool up) {
  uint32_t bits = 1u | (uint32_t{scan.code} << 16);
  if (scan.extended) bits |= KF_EXTENDED_BIT;
  if (alt) bits |= KF_ALTDOWN_BIT;
  if (up) bits |= KF_REPEAT_BIT | KF_UP_BIT;
  return static_cast<LPARAM>(bits);
}

TranslatedInput ForFocus(uint32_t message, WPARAM wParam, LPARAM lParam) {
  TranslatedInput m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  return m;
}

// The character's CP949 code as one word: lead byte high, trail byte low.
WPARAM CharacterWord(const std::string& bytes) {
  // The syllable with bytes B0 A1 gives 0xB0A1; a single-byte "A" gives 0x41. The casts to uint8_t
  // stop a lead byte above 0x7F from sign-extending into the high bits.
  if (bytes.size() >= 2)
    return static_cast<WPARAM>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
  return bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
}

// The CP949 bytes of the last character of a text.
std::string LastCharacter(const QString& text) {
  // UTF-32 makes a character outside the basic plane one element, where QString holds it as two
  // halves.
  const std::u32string all = text.toStdU32String();
  if (all.empty()) return {};
  const cp949::Encoded one = cp949::EncodeOne(all.back());
  return one.length == 0 ? std::string("?") : std::string(one.bytes, static_cast<size_t>(one.length));
}

// Takes the common base of mouse and enter events, so that Mouse and Enter report buttons and
// modifiers alike.
WPARAM MouseKeys(const QSinglePointEvent& event) {
  WPARAM keys = 0;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event.modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Holds an empty function until SetCloseRequestAsAltF4 sets one; DeliverQtCloseRequest tests for
// that before calling it.
std::function<bool()>& CloseAsAltF4Predicate() {
  static std::function<bool()> predicate;
  return predicate;
}

}  // namespace

std::vector<TranslatedInput> QtInputTranslator::Key(const QKeyEvent& event) {
  std::vector<TranslatedInput> out;
  const bool down = event.type() == QEvent::KeyPress;
  if (!down && event.type() != QEvent::KeyRelease) return out;
  if (event.isAutoRepeat()) return out;
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Print Screen's press never reaches a window; its release does.
  if (down && key == Qt::Key_Print) return out;

  // The native code names the physical key, so it wins; the Qt key is the fallback for events that
  // carry no native code.
  KeyScanCode scan =
      event.nativeScanCode() != 0 ? ScanCodeForNativeKey(event.nativeScanCode()) : ScanCodeForQtKey(key, modifiers);
  const uint32_t vk = VirtualKeyForQt(key, modifiers);
  const bool alt = (modifiers & Qt::AltModifier) || key == Qt::Key_Alt;
  // Alt with Ctrl is the key that types a third symbol, not a system key.
  const bool system = (alt && !(modifiers & Qt::ControlModifier)) || vk == VK_F10;
  // F10 without Alt takes the system form but leaves the Alt bit clear, hence both conditions.
  const LPARAM bits = KeyBits(scan, system && alt, !down);
  // Without a scan code there is no key message, yet a press can still type its text below.
  if (scan.code != 0) {
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(ForFocus(message, vk, bits));
  }
  if (!down) return out;
  const QString text = event.text();
  // A lone DEL character is not passed on as typed text; the key message already stands for that
  // key.
  if (text.isEmpty() || text == QStringLiteral("\x7f")) return out;
  for (unsigned char byte : cp949::FromUtf8(text.toStdString()))
    out.push_back(ForFocus(system ? WM_SYSCHAR : WM_CHAR, byte, bits));
  return out;
}

std::vector<TranslatedInput> QtInputTranslator::Mouse(const QMouseEvent& event, const Letterbox& box) {
  std::vector<TranslatedInput> out;
  const QPointF at = event.position();
  TranslatedInput m;
  m.mouse = true;
  m.desktop = box.ToDesktop(Point{static_cast<int32_t>(at.x()), static_cast<int32_t>(at.y())});
  m.wParam = MouseKeys(event);
  const Qt::MouseButton button = event.button();

  switch (event.type()) {
    case QEvent::MouseMove:
      m.message = WM_MOUSEMOVE;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // Double clicks are told from the press times, as the window system
      // does. Qt's own double-click event counts only where it stands for the
      // press; where Qt sent the press as well, the button is down already.
      if (event.type() == QEvent::MouseButtonDblClick && (held_ & button)) return out;
      // Marked before the button is sorted out, so buttons that send no message are tracked too.
      held_ |= button;
      if (button == Qt::MiddleButton) {
        // Forgetting the last press keeps left, middle, left from counting as a double click.
        lastPress_ = Press{};
        m.message = WM_MBUTTONDOWN;
        break;
      }
      if (button != Qt::LeftButton && button != Qt::RightButton) return out;
      const QStyleHints* hints = QGuiApplication::styleHints();
      const uint64_t time = event.timestamp();
      const QPointF moved = at - lastPress_.at;
      // With an interval of 400 ms, left presses at 1000, 1300, 1500 and 1700 on one spot give
      // down, double, down, double: wasDouble stops the third from pairing with the second. A
      // timestamp earlier than the last wraps to a huge difference and fails the test. Distance is
      // measured on each axis in view pixels, before letterbox scaling.
      const bool isDouble = lastPress_.button == button && !lastPress_.wasDouble &&
                            time - lastPress_.time <= static_cast<uint64_t>(hints->mouseDoubleClickInterval()) &&
                            std::abs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                            std::abs(moved.y()) <= hints->mouseDoubleClickDistance();
      lastPress_ = Press{button, time, at, isDouble};
      const bool left = button == Qt::LeftButton;
      m.message = isDouble ? (left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK) : (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
      break;
    }
    case QEvent::MouseButtonRelease:
      // Cleared for each released button, or a later double-click event for it would be dropped as
      // already down.
      held_ &= ~button;
      if (button == Qt::LeftButton) {
        m.message = WM_LBUTTONUP;
      } else if (button == Qt::RightButton) {
        m.message = WM_RBUTTONUP;
      } else if (button == Qt::MiddleButton) {
        m.message = WM_MBUTTONUP;
      } else {
        return out;
      }
      break;
    default:
      return out;
  }
  out.push_back(m);
  return out;
}

std::vector<TranslatedInput> QtInputTranslator::Enter(const QEnterEvent& event, const Letterbox& box) {
  // Until the pointer moves, the game would otherwise take it for resting on
  // the desktop's top-left corner, and scroll its view there.
  TranslatedInput m;
  m.mouse = true;
  m.message = WM_MOUSEMOVE;
  const QPointF at = event.position();
  m.desktop = box.ToDesktop(Point{static_cast<int32_t>(at.x()), static_cast<int32_t>(at.y())});
  m.wParam = MouseKeys(event);
  return {m};
}

std::vector<TranslatedInput> QtInputTranslator::InputMethod(const QInputMethodEvent& event) {
  std::vector<TranslatedInput> out;
  const QString& commit = event.commitString();
  const QString& preedit = event.preeditString();
  // One event can both commit a character and begin the next, so the result goes out before the
  // new composition. Clearing composing_ here keeps a commit with no preedit from also being
  // reported as given up.
  if (!commit.isEmpty()) {
    out.push_back(ForFocus(WM_IME_COMPOSITION, CharacterWord(LastCharacter(commit)), GCS_RESULTSTR));
    for (unsigned char byte : cp949::FromUtf8(commit.toStdString())) out.push_back(ForFocus(WM_CHAR, byte, 1));
    composing_ = false;
  }
  if (!preedit.isEmpty()) {
    out.push_back(ForFocus(WM_IME_COMPOSITION, CharacterWord(LastCharacter(preedit)), GCS_COMPSTR));
    composing_ = true;
  } else if (composing_) {
    // The composition was given up without a result.
    out.push_back(ForFocus(WM_IME_COMPOSITION, 0, 0));
    composing_ = false;
  }
  return out;
}

// Alt encloses F4 as on a real keyboard, and all four messages carry the Alt bit, Alt's own
// release included.
std::vector<TranslatedInput> QtInputTranslator::AltF4() {
  const KeyScanCode alt{kScanAlt, false};
  const KeyScanCode f4{kScanF4, false};
  return {
      ForFocus(WM_SYSKEYDOWN, VK_MENU, KeyBits(alt, true, false)),
      ForFocus(WM_SYSKEYDOWN, VK_F4, KeyBits(f4, true, false)),
      ForFocus(WM_SYSKEYUP, VK_F4, KeyBits(f4, true, true)),
      ForFocus(WM_SYSKEYUP, VK_MENU, KeyBits(alt, true, true)),
  };
}

void DeliverTranslatedInput(const std::vector<TranslatedInput>& messages) {
  for (const TranslatedInput& m : messages) {
    if (m.mouse) {
      DeliverMouseInput(m.message, m.desktop, m.wParam);
    } else {
      DeliverKeyInput(m.message, m.wParam, m.lParam);
    }
  }
}

void SetCloseRequestAsAltF4(std::function<bool()> duringGame) { CloseAsAltF4Predicate() = std::move(duringGame); }

// The predicate is asked anew at each request, so the answer follows the program's current state.
// With none set, or when it returns false, the plain close request goes out.
void DeliverQtCloseRequest() {
  const std::function<bool()>& duringGame = CloseAsAltF4Predicate();
  if (duringGame && duringGame()) {
    DeliverTranslatedInput(QtInputTranslator::AltF4());
  } else {
    DeliverCloseRequest();
  }
}

}  // namespace plat
