// Qt input as window messages: key messages with set-1 scan codes from native
// keycodes and from Qt keys alone, characters as CP949 bytes, double clicks
// from press times, input-method composition and commits, and the close
// request routed as Alt+F4. On Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/null_backend.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/qt/qt_key_codes.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/desktop.h"

namespace {

using namespace plat;

// Holds one translator for the length of a test, so a composition or a press from one call still
// counts in the next, as it does between real events.
class QtInput : public ::testing::Test {
 protected:
  // An input-method event with a pre-edit text and a committed text.
  std::vector<TranslatedInput> Compose(const char* preedit, const char* commit = "") {
    // The pre-edit text goes in through the constructor and the committed text through its own
    // setter, so one event can carry both: a finished syllable and the start of the next.
    QInputMethodEvent event(QString::fromUtf8(preedit), {});
    event.setCommitString(QString::fromUtf8(commit));
    return translator_.InputMethod(event);
  }

  QtInputTranslator translator_;
};

// A key message as the test writes it down.
struct KeyMessage {
  // Stands for message, wParam and the parts of lParam that matter, so that expected values can be
  // written field by field and not as one packed number.
  uint32_t message;
  WPARAM wParam;
  uint8_t scan;
  bool extended;
  bool alt;
  bool up;
  // Lets whole lists be compared, which checks their length and order as well.
  bool operator==(const KeyMessage&) const = default;
};

// The test framework prints with this when a comparison fails. The scan code is turned into an int
// because a uint8_t would be written as a character, and std::dec puts the stream back from
// hexadecimal.
std::ostream& operator<<(std::ostream& out, const KeyMessage& m) {
  return out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", scan 0x" << int{m.scan} << std::dec
             << (m.extended ? " ext" : "") << (m.alt ? " alt" : "") << (m.up ? " up" : "") << "}";
}

// Takes lParam apart: the repeat count in the low 16 bits, the scan code in the next 8, the flags
// above. It also checks that none of the messages is a mouse message.
std::vector<KeyMessage> AsKeyMessages(const std::vector<TranslatedInput>& in) {
  std::vector<KeyMessage> out;
  for (const TranslatedInput& m : in) {
    const uint32_t bits = static_cast<uint32_t>(m.lParam);
    EXPECT_FALSE(m.mouse);
    EXPECT_EQ(bits & 0xFFFF, 1u) << "a repeat count of 1";
    // The cast to uint8_t cuts off the flags above the scan code. A message counts as a release
    // only when the up bit and the bit for a key that was down before are both set, so a release
    // with just one of them fails the comparison.
    out.push_back({m.message, m.wParam, static_cast<uint8_t>(bits >> 16), (bits & KF_EXTENDED_BIT) != 0,
                   (bits & KF_ALTDOWN_BIT) != 0, (bits & KF_UP_BIT) != 0 && (bits & KF_REPEAT_BIT) != 0});
  }
  return out;
}

// The keypad digits start at 0x60, so 8 is 0x60 + 8.
constexpr WPARAM kVkNumpad8 = 0x68;

// One key event and the messages that have to come of it. An empty expected list means that the
// event is dropped.
struct KeyCase {
  // Also becomes part of the test's name, for which the framework takes letters, digits and
  // underscores, so no spaces or signs.
  const char* name;
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  uint32_t native;  // xkb keycode, 0 for a synthesised event
  const char* text;
  bool autoRepeat;
  std::vector<KeyMessage> expected;
};

// The fixture is made anew for each case, so no case sees what another left in the translator.
class QtInputKeys : public QtInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QtInputKeys, BecomeKeyAndCharacterMessages) {
  const KeyCase& c = GetParam();
  // The two zeros are the native virtual key and the native modifiers, so the cases depend on the
  // keycode, the Qt key, its modifiers and the text.
  QKeyEvent event(c.type, c.key, c.modifiers, c.native, 0, 0, QString::fromUtf8(c.text), c.autoRepeat);
  EXPECT_EQ(AsKeyMessages(translator_.Key(event)), c.expected);
}

constexpr auto P = QEvent::KeyPress;
constexpr auto R = QEvent::KeyRelease;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// Many keys come twice, with a native keycode and with 0, to show that both ways give one scan
// code: A is 38 - 8 = 0x1E or the letter's own 0x1E. Alt's press and release carry the Alt bit
// even where Qt's modifiers do not show Alt. F10 is a system key without that bit. Ctrl and Alt
// together give ordinary messages, so the symbol they type arrives as WM_CHAR. Delete has a text
// in Qt but gives no character.
INSTANTIATE_TEST_SUITE_P(
    All, QtInputKeys,
    ::testing::Values(
        KeyCase{"LetterNative", P, Qt::Key_A, kNone, 38, "a", false,
                {{WM_KEYDOWN, 'A', 0x1E, false, false, false}, {WM_CHAR, 'a', 0x1E, false, false, false}}},
        KeyCase{"LetterSynthesised", P, Qt::Key_A, kNone, 0, "a", false,
                {{WM_KEYDOWN, 'A', 0x1E, false, false, false}, {WM_CHAR, 'a', 0x1E, false, false, false}}},
        KeyCase{"LetterReleased", R, Qt::Key_A, kNone, 38, "a", false, {{WM_KEYUP, 'A', 0x1E, false, false, true}}},
        KeyCase{"AutoRepeatDropped", P, Qt::Key_A, kNone, 38, "a", true, {}},
        KeyCase{"UpNative", P, Qt::Key_Up, kNone, 111, "", false, {{WM_KEYDOWN, VK_UP, 0x48, true, false, false}}},
        KeyCase{"LeftSynthesised", P, Qt::Key_Left, kNone, 0, "", false,
                {{WM_KEYDOWN, VK_LEFT, 0x4B, true, false, false}}},
        KeyCase{"RightNative", P, Qt::Key_Right, kNone, 114, "", false,
                {{WM_KEYDOWN, VK_RIGHT, 0x4D, true, false, false}}},
        KeyCase{"DownSynthesised", P, Qt::Key_Down, kNone, 0, "", false,
                {{WM_KEYDOWN, VK_DOWN, 0x50, true, false, false}}},
        KeyCase{"Keypad8Native", P, Qt::Key_8, kKeypad, 80, "8", false,
                {{WM_KEYDOWN, kVkNumpad8, 0x48, false, false, false}, {WM_CHAR, '8', 0x48, false, false, false}}},
        KeyCase{"Keypad8Synthesised", P, Qt::Key_8, kKeypad, 0, "", false,
                {{WM_KEYDOWN, kVkNumpad8, 0x48, false, false, false}}},
        KeyCase{"KeypadUpWithoutNumLock", P, Qt::Key_Up, kKeypad, 0, "", false,
                {{WM_KEYDOWN, VK_UP, 0x48, false, false, false}}},
        KeyCase{"KeypadEnter", P, Qt::Key_Enter, kKeypad, 104, "\r", false,
                {{WM_KEYDOWN, VK_RETURN, 0x1C, true, false, false}, {WM_CHAR, '\r', 0x1C, true, false, false}}},
        KeyCase{"LeftCtrl", P, Qt::Key_Control, Qt::ControlModifier, 37, "", false,
                {{WM_KEYDOWN, VK_CONTROL, 0x1D, false, false, false}}},
        KeyCase{"RightCtrlNative", P, Qt::Key_Control, Qt::ControlModifier, 105, "", false,
                {{WM_KEYDOWN, VK_CONTROL, 0x1D, true, false, false}}},
        KeyCase{"RightAltNative", P, Qt::Key_Alt, Qt::AltModifier, 108, "", false,
                {{WM_SYSKEYDOWN, VK_MENU, 0x38, true, true, false}}},
        KeyCase{"AltSynthesised", P, Qt::Key_Alt, kNone, 0, "", false,
                {{WM_SYSKEYDOWN, VK_MENU, 0x38, false, true, false}}},
        KeyCase{"AltReleased", R, Qt::Key_Alt, kNone, 64, "", false,
                {{WM_SYSKEYUP, VK_MENU, 0x38, false, true, true}}},
        KeyCase{"AltF4", P, Qt::Key_F4, Qt::AltModifier, 70, "", false,
                {{WM_SYSKEYDOWN, VK_F4, 0x3E, false, true, false}}},
        KeyCase{"AltLetterIsASystemCharacter", P, Qt::Key_S, Qt::AltModifier, 39, "s", false,
                {{WM_SYSKEYDOWN, 'S', 0x1F, false, true, false}, {WM_SYSCHAR, 's', 0x1F, false, true, false}}},
        KeyCase{"CtrlAltTypesAThirdSymbol", P, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, 24, "@", false,
                {{WM_KEYDOWN, 'Q', 0x10, false, false, false}, {WM_CHAR, '@', 0x10, false, false, false}}},
        KeyCase{"F10IsASystemKey", P, Qt::Key_F10, kNone, 76, "", false,
                {{WM_SYSKEYDOWN, VK_F10, 0x44, false, false, false}}},
        KeyCase{"F12Synthesised", P, Qt::Key_F12, kNone, 0, "", false,
                {{WM_KEYDOWN, VK_F12, 0x58, false, false, false}}},
        KeyCase{"PrintScreenPressNeverArrives", P, Qt::Key_Print, kNone, 107, "", false, {}},
        KeyCase{"PrintScreenRelease", R, Qt::Key_Print, kNone, 107, "", false,
                {{WM_KEYUP, VK_SNAPSHOT, 0x37, true, false, true}}},
        KeyCase{"Tab", P, Qt::Key_Tab, kNone, 23, "\t", false,
                {{WM_KEYDOWN, VK_TAB, 0x0F, false, false, false}, {WM_CHAR, '\t', 0x0F, false, false, false}}},
        KeyCase{"Backtab", P, Qt::Key_Backtab, Qt::ShiftModifier, 0, "\t", false,
                {{WM_KEYDOWN, VK_TAB, 0x0F, false, false, false}, {WM_CHAR, '\t', 0x0F, false, false, false}}},
        KeyCase{"EscapeTypesItsControlCharacter", P, Qt::Key_Escape, kNone, 9, "\x1b", false,
                {{WM_KEYDOWN, VK_ESCAPE, 0x01, false, false, false}, {WM_CHAR, 0x1B, 0x01, false, false, false}}},
        KeyCase{"DeleteTypesNothing", P, Qt::Key_Delete, kNone, 119, "\x7f", false,
                {{WM_KEYDOWN, VK_DELETE, 0x53, true, false, false}}},
        KeyCase{"ShiftedDigitSynthesised", P, Qt::Key_Exclam, Qt::ShiftModifier, 0, "!", false,
                {{WM_KEYDOWN, '1', 0x02, false, false, false}, {WM_CHAR, '!', 0x02, false, false, false}}},
        KeyCase{"HangulTextWithoutAKey", P, 0, kNone, 0, "\xED\x95\x9C", false,
                {{WM_CHAR, 0xC7, 0, false, false, false}, {WM_CHAR, 0xD1, 0, false, false, false}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Covers the whole computed range, from keycode 9 (code 1) to 96 (code 0x58).
TEST(QtKeyCodes, TheMainBlocksNativeKeycodesAreTheScanCodesPlusEight) {
  for (uint32_t keycode = 9; keycode <= 96; ++keycode) {
    if (keycode == 77) continue;  // Num Lock: extended
    EXPECT_EQ(ScanCodeForNativeKey(keycode), (KeyScanCode{static_cast<uint8_t>(keycode - 8), false})) << keycode;
  }
  // One below the range and one beyond the listed keys. Keycode 8 would come out as code 0, which
  // is the value for no key.
  EXPECT_EQ(ScanCodeForNativeKey(8), KeyScanCode{});
  EXPECT_EQ(ScanCodeForNativeKey(300), KeyScanCode{});
}

// Sets the two routes against each other: what a Qt key gives alone has to be what the native
// keycode of the same key gives. A comes as 0x1E from both.
TEST(QtKeyCodes, EveryLetterAndDigitKeepsItsNativeScanCodeWithoutOne) {
  // xkb keycodes of the letters in the order A to Z, and of 1 to 9 and 0.
  constexpr uint32_t kLetters[26] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                     57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(ScanCodeForQtKey(Qt::Key_A + i, Qt::NoModifier), ScanCodeForNativeKey(kLetters[i])) << char('A' + i);
  // Here d counts places along the row of digits, and place 10 is the key 0. Its keycode is 9 + 10
  // = 19 and its scan code 19 - 8 = 0x0B.
  for (int d = 1; d <= 10; ++d)
    EXPECT_EQ(ScanCodeForQtKey(d == 10 ? Qt::Key_0 : Qt::Key_0 + d, Qt::NoModifier),
              ScanCodeForNativeKey(static_cast<uint32_t>(9 + d)))
        << d;
}

// Mouse events at window pixels; the view shows the 800 x 600 desktop at twice
// its size.
class QtInputMouse : public QtInput {
 protected:
  // Plays the part of a real mouse by keeping the buttons held between calls. Qt gives with each
  // event the buttons as they are after it, so a press includes its own button and a release no
  // longer does. The time is passed in because double clicks are judged by it, and the tests need
  // to set it to the millisecond.
  std::vector<TranslatedInput> Send(QEvent::Type type, Qt::MouseButton button, QPointF at, uint64_t time) {
    Qt::MouseButtons buttons = held_;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~button;
    held_ = buttons;
    QMouseEvent event(type, at, at, button, buttons, Qt::NoModifier);
    event.setTimestamp(time);
    return translator_.Mouse(event, box_);
  }
  // The messages of a series of events, one message each at most.
  std::vector<uint32_t> Messages(std::vector<std::vector<TranslatedInput>> all) {
    // By now the events have been translated. The Send calls stand in a braced list, which C++
    // evaluates from left to right, so the translator saw them in the order written.
    std::vector<uint32_t> out;
    for (const auto& one : all) {
      // An event that gives nothing leaves no trace in the result. The expected list is then
      // shorter than the list of events.
      EXPECT_LE(one.size(), 1u);
      for (const TranslatedInput& m : one) out.push_back(m.message);
    }
    return out;
  }
  // Both sides double exactly (1600 / 800 and 1200 / 600), so there are no bars, and a desktop
  // pixel is half the window pixel.
  Letterbox box_ = Letterbox::Fit(1600, 1200, 800, 600);
  Qt::MouseButtons held_;
  // Both limits are read from Qt, not fixed here, so that the tests can put a press exactly on a
  // limit or one step beyond it on any platform.
  const int interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  const int distance_ = QGuiApplication::styleHints()->mouseDoubleClickDistance();
};

TEST_F(QtInputMouse, PositionsAreDesktopPixelsAndButtonsTheirFlags) {
  // 401 / 2 and 301 / 2 drop their halves and give 200 and 150.
  auto moved = Send(QEvent::MouseMove, Qt::NoButton, {401, 301}, 10);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(moved[0].mouse);
  EXPECT_EQ(moved[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(moved[0].desktop.x, 200);
  EXPECT_EQ(moved[0].desktop.y, 150);
  auto pressed = Send(QEvent::MouseButtonPress, Qt::RightButton, {401, 301}, 20);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].message, WM_RBUTTONDOWN);
  EXPECT_EQ(pressed[0].wParam, MK_RBUTTON);
  auto released = Send(QEvent::MouseButtonRelease, Qt::RightButton, {401, 301}, 30);
  // The flags tell which buttons are down after the event, so the release of the only button
  // leaves none.
  EXPECT_EQ(released[0].wParam, 0u);
  // A button with no message of its own gives no message, not a move or some other press.
  EXPECT_TRUE(Send(QEvent::MouseButtonPress, Qt::BackButton, {1, 1}, 40).empty());
}

// A view that comes under a resting pointer learns where the pointer is.
TEST_F(QtInputMouse, ThePointerComingOverTheViewIsAMoveToWhereItIs) {
  // The three places are the local, the scene and the global one. They are equal here, so the
  // result is the same whichever is read.
  QEnterEvent entered(QPointF(401, 301), QPointF(401, 301), QPointF(401, 301));
  const std::vector<TranslatedInput> out = translator_.Enter(entered, box_);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].mouse);
  EXPECT_EQ(out[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(out[0].desktop.x, 200);
  EXPECT_EQ(out[0].desktop.y, 150);
}

// In the first series five events give four messages: the second press is already the double
// click, and Qt's own event for it adds nothing. In the second series the press at 5040 comes 20
// ms after the double click at 5020 and is still a plain press, because a double click does not
// count as the first half of another.
TEST_F(QtInputMouse, ASecondPressSoonAndNearIsADoubleClickWhicheverWayQtReportsIt) {
  const QPointF at{100, 100};
  // Exactly at the allowed distance, which still counts as near.
  const QPointF near{100.0 + distance_, 100.0};
  // Exactly at the allowed interval, which still counts as soon.
  const uint64_t soon = static_cast<uint64_t>(interval_);
  // Qt sending the second press and then its own double-click event.
  EXPECT_EQ(Messages({Send(QEvent::MouseButtonPress, Qt::LeftButton, at, 1000),
                      Send(QEvent::MouseButtonRelease, Qt::LeftButton, at, 1010),
                      Send(QEvent::MouseButtonPress, Qt::LeftButton, near, 1000 + soon),
                      Send(QEvent::MouseButtonDblClick, Qt::LeftButton, near, 1000 + soon),
                      Send(QEvent::MouseButtonRelease, Qt::LeftButton, near, 1000 + soon)}),
            (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  // Qt sending the double-click event in place of the second press; a third
  // press is a press again.
  EXPECT_EQ(Messages({Send(QEvent::MouseButtonPress, Qt::RightButton, at, 5000),
                      Send(QEvent::MouseButtonRelease, Qt::RightButton, at, 5010),
                      Send(QEvent::MouseButtonDblClick, Qt::RightButton, at, 5020),
                      Send(QEvent::MouseButtonRelease, Qt::RightButton, at, 5030),
                      Send(QEvent::MouseButtonPress, Qt::RightButton, at, 5040),
                      Send(QEvent::MouseButtonRelease, Qt::RightButton, at, 5050)}),
            (std::vector<uint32_t>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP, WM_RBUTTONDOWN,
                                   WM_RBUTTONUP}));
}

// Each press fails for a reason: the second left one comes 1 ms too late, the third is 30 ms after
// it but one pixel too far, and the right one follows a press of another button. The middle button
// has no double click here, so even Qt's own double-click event gives WM_MBUTTONDOWN.
TEST_F(QtInputMouse, LatePressesFarPressesOtherButtonsAndTheMiddleButtonAreNoDoubleClicks) {
  const QPointF at{300, 300};
  // One millisecond past the interval, the first value that must not count.
  const uint64_t late = static_cast<uint64_t>(interval_) + 1;
  EXPECT_EQ(Messages({Send(QEvent::MouseButtonPress, Qt::LeftButton, at, 100),
                      Send(QEvent::MouseButtonRelease, Qt::LeftButton, at, 110),
                      Send(QEvent::MouseButtonPress, Qt::LeftButton, at, 100 + late),
                      Send(QEvent::MouseButtonRelease, Qt::LeftButton, at, 120 + late),
                      Send(QEvent::MouseButtonPress, Qt::LeftButton, {300.0 + distance_ + 1, 300}, 130 + late),
                      Send(QEvent::MouseButtonRelease, Qt::LeftButton, at, 140 + late),
                      Send(QEvent::MouseButtonPress, Qt::RightButton, at, 150 + late),
                      Send(QEvent::MouseButtonRelease, Qt::RightButton, at, 160 + late),
                      Send(QEvent::MouseButtonPress, Qt::MiddleButton, at, 170 + late),
                      Send(QEvent::MouseButtonRelease, Qt::MiddleButton, at, 180 + late),
                      Send(QEvent::MouseButtonDblClick, Qt::MiddleButton, at, 190 + late),
                      Send(QEvent::MouseButtonRelease, Qt::MiddleButton, at, 200 + late)}),
            (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                   WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
                                   WM_MBUTTONDOWN, WM_MBUTTONUP}));
}

// Input-method events as composition and character messages.
std::vector<std::pair<uint32_t, WPARAM>> Pairs(const std::vector<TranslatedInput>& in, std::vector<LPARAM>* lParams) {
  // Returns message and wParam, and appends each lParam to the caller's list. The list grows over
  // several calls, so a test can check the values of a whole sequence at its end.
  std::vector<std::pair<uint32_t, WPARAM>> out;
  for (const TranslatedInput& m : in) {
    out.emplace_back(m.message, m.wParam);
    lParams->push_back(m.lParam);
  }
  return out;
}

TEST_F(QtInput, CompositionGoesAsItsCharacterAndACommitAsCp949Bytes) {
  std::vector<LPARAM> lParams;
  // 하 (0xC7CF) being composed, then 한 (0xC7D1), then committed.
  EXPECT_EQ(Pairs(Compose("\xED\x95\x98"), &lParams),
            (std::vector<std::pair<uint32_t, WPARAM>>{{WM_IME_COMPOSITION, 0xC7CF}}));
  // A new pre-edit text replaces the one before it. The message tells the whole character again,
  // not the change.
  EXPECT_EQ(Pairs(Compose("\xED\x95\x9C"), &lParams),
            (std::vector<std::pair<uint32_t, WPARAM>>{{WM_IME_COMPOSITION, 0xC7D1}}));
  EXPECT_EQ(Pairs(Compose("", "\xED\x95\x9C"), &lParams),
            (std::vector<std::pair<uint32_t, WPARAM>>{{WM_IME_COMPOSITION, 0xC7D1}, {WM_CHAR, 0xC7}, {WM_CHAR, 0xD1}}));
  // The two characters carry an lParam of 1: a repeat count of 1 and no scan code, as no key typed
  // them.
  EXPECT_EQ(lParams, (std::vector<LPARAM>{GCS_COMPSTR, GCS_COMPSTR, GCS_RESULTSTR, 1, 1}));
}

TEST_F(QtInput, ACommitWithTheNextCompositionAndAGivenUpCompositionAreTold) {
  std::vector<LPARAM> lParams;
  // Only starts a composition; its messages were checked in the test above and are not collected
  // here.
  Compose("\xED\x95\x9C");
  // 한 committed while ㄱ starts the next syllable; then ㄱ is given up.
  EXPECT_EQ(Pairs(Compose("\xE3\x84\xB1", "\xED\x95\x9C"), &lParams),
            (std::vector<std::pair<uint32_t, WPARAM>>{
                {WM_IME_COMPOSITION, 0xC7D1}, {WM_CHAR, 0xC7}, {WM_CHAR, 0xD1}, {WM_IME_COMPOSITION, 0xA4A1}}));
  // An empty text while something was being composed is told once, with neither a character nor a
  // flag, so that the window can take the unfinished one away.
  EXPECT_EQ(Pairs(Compose(""), &lParams),
            (std::vector<std::pair<uint32_t, WPARAM>>{{WM_IME_COMPOSITION, 0}}));
  // The result and its characters come before the new composition, so a window finishes one
  // syllable before it starts to show the next.
  EXPECT_EQ(lParams, (std::vector<LPARAM>{GCS_RESULTSTR, 1, 1, GCS_COMPSTR, 0}));
  // The same event as before now gives nothing, because the translator remembers that no
  // composition is under way.
  EXPECT_TRUE(Compose("").empty()) << "nothing to give up any more";
}

// Routing through a window system on the null backend.
class QtInputRouting : public QtInput {
 protected:
  // Takes the messages that making the window caused, so that the tests count just their own.
  void SetUp() override {
    WindowSystemInit(backend_);
    main_ = testsupport::CreateMainWindow(DefWindowProc);
    Take();
  }
  void TearDown() override {
    // A test may have set a function that refers to its own local variable, so the function is
    // taken back before the next test.
    SetCloseRequestAsAltF4({});
    WindowSystemShutdown();
  }
  std::vector<MSG> Take() {
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // Paints are dispatched and left out: they stay in the queue until they are answered, so the
      // loop would otherwise not end.
      if (msg.message == WM_PAINT) {
        DispatchMessage(&msg);
        continue;
      }
      out.push_back(msg);
    }
    return out;
  }
  // A member by value, so it is still there when TearDown shuts the window system down.
  NullBackend backend_;
  HWND main_ = 0;
};

TEST_F(QtInputRouting, MouseMessagesGoToTheWindowUnderThePointerAndTheRestToTheFocus) {
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(30, 40), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Window and desktop have the same size here, so the click stays at (30, 40).
  DeliverTranslatedInput(translator_.Mouse(click, Letterbox::Fit(800, 600, 800, 600)));
  DeliverTranslatedInput(Compose("", "\xED\x95\x9C"));
  const std::vector<MSG> messages = Take();
  // One message for the click, and three for the commit: the composition's result and the two
  // bytes of the syllable.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[0].lParam, MAKELPARAM(30, 40));
  for (const MSG& m : messages) EXPECT_EQ(m.hwnd, main_);
  EXPECT_EQ(messages[1].message, WM_IME_COMPOSITION);
  EXPECT_EQ(messages[3].message, WM_CHAR);
}

TEST_F(QtInputRouting, ACloseRequestDuringAGameIsAltF4AndOtherwiseWmClose) {
  // Sent before any function is set, which has to give the same as a function that answers false.
  DeliverQtCloseRequest();
  std::vector<MSG> messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);

  bool inGame = false;
  // Captured by reference: the function is asked at each close request, so changing the variable
  // below changes the route without setting the function again.
  SetCloseRequestAsAltF4([&] { return inGame; });
  DeliverQtCloseRequest();
  EXPECT_EQ(Take()[0].message, WM_CLOSE);
  inGame = true;
  DeliverQtCloseRequest();
  std::vector<KeyMessage> keys;
  for (const MSG& m : Take()) {
    EXPECT_EQ(m.hwnd, main_);
    // Puts the message from the queue back into the translator's form, so that AsKeyMessages can
    // take its lParam apart. One message goes in and one comes out, so index 0 exists.
    TranslatedInput one;
    one.message = m.message;
    one.wParam = m.wParam;
    one.lParam = m.lParam;
    keys.push_back(AsKeyMessages({one})[0]);
  }
  // The releases come in the reverse order of the presses, F4 before Alt, so Alt is held for as
  // long as F4 is down. F4 is 0x3B + 3 = 0x3E.
  EXPECT_EQ(keys, (std::vector<KeyMessage>{{WM_SYSKEYDOWN, VK_MENU, 0x38, false, true, false},
                                           {WM_SYSKEYDOWN, VK_F4, 0x3E, false, true, false},
                                           {WM_SYSKEYUP, VK_F4, 0x3E, false, true, true},
                                           {WM_SYSKEYUP, VK_MENU, 0x38, false, true, true}}));
  // Asks for the key state besides the messages, because an Alt that stayed down would turn the
  // keys that follow into system keys.
  EXPECT_EQ(GetAsyncKeyState(static_cast<int>(VK_MENU)), 0) << "Alt is up again";
}

}  // namespace
