/*
 * Answers from fixed data and arithmetic alone, with no state kept between calls. Runs of keys
 * whose codes follow one another are computed; the rest come from one table, whose rows hold the
 * scan code and the virtual key side by side so that the two answers for a Qt key agree. The
 * lookup for native keycodes does not use that table and works from its own range and list. A key
 * that is found nowhere gives scan code 0 or virtual key 0, so callers have to allow for zero.
 */
#include "platform/win/qt/qt_key_codes.h"

#include "platform/win/messages.h"

namespace plat {

namespace {

// Virtual keys beyond those that messages.h names.
constexpr uint8_t kVkClear = 0x0C;
constexpr uint8_t kVkCapital = 0x14;
constexpr uint8_t kVkLeftWin = 0x5B;
constexpr uint8_t kVkRightWin = 0x5C;
constexpr uint8_t kVkApps = 0x5D;
// The keypad digits run upwards from this code, so the table adds the digit to it: keypad 8 is
// 0x60 + 8 = 0x68.
constexpr uint8_t kVkNumpad0 = 0x60;
constexpr uint8_t kVkMultiply = 0x6A;
constexpr uint8_t kVkAdd = 0x6B;
constexpr uint8_t kVkSubtract = 0x6D;
constexpr uint8_t kVkDecimal = 0x6E;
constexpr uint8_t kVkDivide = 0x6F;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScroll = 0x91;
constexpr uint8_t kVkOemSemicolon = 0xBA;
constexpr uint8_t kVkOemPlus = 0xBB;
constexpr uint8_t kVkOemComma = 0xBC;
constexpr uint8_t kVkOemMinus = 0xBD;
constexpr uint8_t kVkOemPeriod = 0xBE;
constexpr uint8_t kVkOemSlash = 0xBF;
constexpr uint8_t kVkOemGrave = 0xC0;
constexpr uint8_t kVkOemOpenBracket = 0xDB;
constexpr uint8_t kVkOemBackslash = 0xDC;
constexpr uint8_t kVkOemCloseBracket = 0xDD;
constexpr uint8_t kVkOemQuote = 0xDE;

// One row per Qt key, not per physical key. Qt names a key by the symbol it types, so Key_Minus
// and Key_Underscore have a row each with the same scan code 0x0C and the same virtual key.
struct KeyEntry {
  int key;
  bool keypad;  // the entry of the key on the keypad
  uint8_t scan;
  // Parts keys that share a scan code: Home is 0x47 with the flag, keypad 7 is 0x47 without it.
  bool extended;
  uint8_t vk;
};

// Brings the wider constants of messages.h down to the byte that a row stores. A value above 0xFF
// would lose its high bits here without a word from the compiler.
constexpr uint8_t Vk(uint32_t vk) { return static_cast<uint8_t>(vk); }

// Keys that are not letters, digits or function keys. A keypad entry wins for
// a key with the keypad modifier; otherwise the plain entry holds.
constexpr KeyEntry kKeys[] = {
    {Qt::Key_Escape, false, 0x01, false, Vk(VK_ESCAPE)},
    {Qt::Key_Minus, false, 0x0C, false, kVkOemMinus},
    {Qt::Key_Underscore, false, 0x0C, false, kVkOemMinus},
    {Qt::Key_Equal, false, 0x0D, false, kVkOemPlus},
    {Qt::Key_Plus, false, 0x0D, false, kVkOemPlus},
    {Qt::Key_Backspace, false, 0x0E, false, Vk(VK_BACK)},
    {Qt::Key_Tab, false, 0x0F, false, Vk(VK_TAB)},
    {Qt::Key_Backtab, false, 0x0F, false, Vk(VK_TAB)},
    {Qt::Key_BracketLeft, false, 0x1A, false, kVkOemOpenBracket},
    {Qt::Key_BraceLeft, false, 0x1A, false, kVkOemOpenBracket},
    {Qt::Key_BracketRight, false, 0x1B, false, kVkOemCloseBracket},
    {Qt::Key_BraceRight, false, 0x1B, false, kVkOemCloseBracket},
    {Qt::Key_Return, false, 0x1C, false, Vk(VK_RETURN)},
    {Qt::Key_Enter, false, 0x1C, true, Vk(VK_RETURN)},
    {Qt::Key_Control, false, 0x1D, false, Vk(VK_CONTROL)},
    {Qt::Key_Semicolon, false, 0x27, false, kVkOemSemicolon},
    {Qt::Key_Colon, false, 0x27, false, kVkOemSemicolon},
    {Qt::Key_Apostrophe, false, 0x28, false, kVkOemQuote},
    {Qt::Key_QuoteDbl, false, 0x28, false, kVkOemQuote},
    {Qt::Key_QuoteLeft, false, 0x29, false, kVkOemGrave},
    {Qt::Key_AsciiTilde, false, 0x29, false, kVkOemGrave},
    {Qt::Key_Shift, false, 0x2A, false, Vk(VK_SHIFT)},
    {Qt::Key_Backslash, false, 0x2B, false, kVkOemBackslash},
    {Qt::Key_Bar, false, 0x2B, false, kVkOemBackslash},
    {Qt::Key_Comma, false, 0x33, false, kVkOemComma},
    {Qt::Key_Less, false, 0x33, false, kVkOemComma},
    {Qt::Key_Period, false, 0x34, false, kVkOemPeriod},
    {Qt::Key_Greater, false, 0x34, false, kVkOemPeriod},
    {Qt::Key_Slash, false, 0x35, false, kVkOemSlash},
    {Qt::Key_Question, false, 0x35, false, kVkOemSlash},
    {Qt::Key_Print, false, 0x37, true, Vk(VK_SNAPSHOT)},
    {Qt::Key_Alt, false, 0x38, false, Vk(VK_MENU)},
    {Qt::Key_AltGr, false, 0x38, true, Vk(VK_MENU)},
    {Qt::Key_Space, false, 0x39, false, Vk(VK_SPACE)},
    {Qt::Key_CapsLock, false, 0x3A, false, kVkCapital},
    {Qt::Key_NumLock, false, 0x45, true, kVkNumLock},
    {Qt::Key_Pause, false, 0x45, false, Vk(VK_PAUSE)},
    {Qt::Key_ScrollLock, false, 0x46, false, kVkScroll},
    {Qt::Key_Home, false, 0x47, true, Vk(VK_HOME)},
    {Qt::Key_Up, false, 0x48, true, Vk(VK_UP)},
    {Qt::Key_PageUp, false, 0x49, true, Vk(VK_PRIOR)},
    {Qt::Key_Left, false, 0x4B, true, Vk(VK_LEFT)},
    {Qt::Key_Right, false, 0x4D, true, Vk(VK_RIGHT)},
    {Qt::Key_End, false, 0x4F, true, Vk(VK_END)},
    {Qt::Key_Down, false, 0x50, true, Vk(VK_DOWN)},
    {Qt::Key_PageDown, false, 0x51, true, Vk(VK_NEXT)},
    {Qt::Key_Insert, false, 0x52, true, Vk(VK_INSERT)},
    {Qt::Key_Delete, false, 0x53, true, Vk(VK_DELETE)},
    {Qt::Key_Meta, false, 0x5B, true, kVkLeftWin},
    {Qt::Key_Super_L, false, 0x5B, true, kVkLeftWin},
    {Qt::Key_Super_R, false, 0x5C, true, kVkRightWin},
    {Qt::Key_Menu, false, 0x5D, true, kVkApps},
    // The shifted digits of the main block.
    {Qt::Key_Exclam, false, 0x02, false, '1'},
    {Qt::Key_At, false, 0x03, false, '2'},
    {Qt::Key_NumberSign, false, 0x04, false, '3'},
    {Qt::Key_Dollar, false, 0x05, false, '4'},
    {Qt::Key_Percent, false, 0x06, false, '5'},
    {Qt::Key_AsciiCircum, false, 0x07, false, '6'},
    {Qt::Key_Ampersand, false, 0x08, false, '7'},
    {Qt::Key_Asterisk, false, 0x09, false, '8'},
    {Qt::Key_ParenLeft, false, 0x0A, false, '9'},
    {Qt::Key_ParenRight, false, 0x0B, false, '0'},
    // The keypad: with Num Lock its digits and signs, without it the
    // movement keys, all on the keypad's own codes.
    {Qt::Key_7, true, 0x47, false, kVkNumpad0 + 7},
    {Qt::Key_8, true, 0x48, false, kVkNumpad0 + 8},
    {Qt::Key_9, true, 0x49, false, kVkNumpad0 + 9},
    {Qt::Key_4, true, 0x4B, false, kVkNumpad0 + 4},
    {Qt::Key_5, true, 0x4C, false, kVkNumpad0 + 5},
    {Qt::Key_6, true, 0x4D, false, kVkNumpad0 + 6},
    {Qt::Key_1, true, 0x4F, false, kVkNumpad0 + 1},
    {Qt::Key_2, true, 0x50, false, kVkNumpad0 + 2},
    {Qt::Key_3, true, 0x51, false, kVkNumpad0 + 3},
    {Qt::Key_0, true, 0x52, false, kVkNumpad0},
    {Qt::Key_Period, true, 0x53, false, kVkDecimal},
    {Qt::Key_Comma, true, 0x53, false, kVkDecimal},
    {Qt::Key_Asterisk, true, 0x37, false, kVkMultiply},
    {Qt::Key_Minus, true, 0x4A, false, kVkSubtract},
    {Qt::Key_Plus, true, 0x4E, false, kVkAdd},
    {Qt::Key_Slash, true, 0x35, true, kVkDivide},
    {Qt::Key_Enter, true, 0x1C, true, Vk(VK_RETURN)},
    {Qt::Key_Home, true, 0x47, false, Vk(VK_HOME)},
    {Qt::Key_Up, true, 0x48, false, Vk(VK_UP)},
    {Qt::Key_PageUp, true, 0x49, false, Vk(VK_PRIOR)},
    {Qt::Key_Left, true, 0x4B, false, Vk(VK_LEFT)},
    {Qt::Key_Clear, true, 0x4C, false, kVkClear},
    {Qt::Key_Right, true, 0x4D, false, Vk(VK_RIGHT)},
    {Qt::Key_End, true, 0x4F, false, Vk(VK_END)},
    {Qt::Key_Down, true, 0x50, false, Vk(VK_DOWN)},
    {Qt::Key_PageDown, true, 0x51, false, Vk(VK_NEXT)},
    {Qt::Key_Insert, true, 0x52, false, Vk(VK_INSERT)},
    {Qt::Key_Delete, true, 0x53, false, Vk(VK_DELETE)},
};

// Set-1 codes of the letters A to Z.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Goes through the table once. A row whose keypad flag equals the event's wins at once, wherever
// it stands; a plain row is only remembered, for a keypad event whose key has no row of its own.
// Escape with the keypad modifier so gets the plain Escape row, while Up with it gets the keypad's
// 0x48 without the extended flag.
const KeyEntry* FindEntry(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  const KeyEntry* plain = nullptr;
  for (const KeyEntry& entry : kKeys) {
    if (entry.key != key) continue;
    if (entry.keypad == keypad) return &entry;
    // A keypad row is not kept as a fallback: Key_Clear or Key_8 without the modifier finds
    // nothing.
    if (!entry.keypad) plain = &entry;
  }
  // Null when the key has no usable row, so the callers test the pointer before they read it.
  return plain;
}

}  // namespace

// Keycode 77 has to be tested before the range that contains it. The range would give 77 - 8 =
// 0x45 without the extended flag, which is the answer for Pause (127).
KeyScanCode ScanCodeForNativeKey(uint32_t xkbKeycode) {
  // Num Lock sits in the main block but is reported as an extended key.
  if (xkbKeycode == 77) return {0x45, true};
  // The range starts at 9 because 8 would give code 0, which means no key. It ends at 96, which
  // gives 0x58, the code of F12.
  if (xkbKeycode >= 9 && xkbKeycode <= 96) return {static_cast<uint8_t>(xkbKeycode - 8), false};
  // Beyond the main block no fixed distance leads from keycode to scan code: 112 is 0x49 but 113
  // is 0x4B. Each key is therefore listed.
  switch (xkbKeycode) {
    case 104:
      return {0x1C, true};  // keypad Enter
    case 105:
      return {0x1D, true};  // right Ctrl
    case 106:
      return {0x35, true};  // keypad /
    case 107:
      return {0x37, true};  // Print Screen
    case 108:
      return {0x38, true};  // right Alt
    case 110:
      return {0x47, true};  // Home
    case 111:
      return {0x48, true};  // Up
    case 112:
      return {0x49, true};  // Page Up
    case 113:
      return {0x4B, true};  // Left
    case 114:
      return {0x4D, true};  // Right
    case 115:
      return {0x4F, true};  // End
    case 116:
      return {0x50, true};  // Down
    case 117:
      return {0x51, true};  // Page Down
    case 118:
      return {0x52, true};  // Insert
    case 119:
      return {0x53, true};  // Delete
    case 127:
      return {0x45, false};  // Pause
    case 133:
      return {0x5B, true};  // left Windows key
    case 134:
      return {0x5C, true};  // right Windows key
    case 135:
      return {0x5D, true};  // Menu
    default:
      return {};
  }
}

// Tries the computed runs first and the table last. Digits with the keypad modifier are kept out
// of the arithmetic so that they reach their table rows: Key_8 gives 0x02 + 7 = 0x09 on the main
// block and 0x48 on the keypad.
KeyScanCode ScanCodeForQtKey(int key, Qt::KeyboardModifiers modifiers) {
  // Letters need an array, since scan codes follow the rows of the keyboard and not the alphabet.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return {kLetterScan[key - Qt::Key_A], false};
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (!keypad && key >= Qt::Key_1 && key <= Qt::Key_9) return {static_cast<uint8_t>(0x02 + (key - Qt::Key_1)), false};
  // Zero stands after 9 on the keyboard (0x0A, then 0x0B) but before 1 among Qt's keys, so the sum
  // above cannot cover it.
  if (!keypad && key == Qt::Key_0) return {0x0B, false};
  // F1 to F10 run from 0x3B to 0x44. F11 and F12 lie apart from them, hence the two lines of their
  // own.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return {static_cast<uint8_t>(0x3B + (key - Qt::Key_F1)), false};
  if (key == Qt::Key_F11) return {0x57, false};
  if (key == Qt::Key_F12) return {0x58, false};
  if (const KeyEntry* entry = FindEntry(key, modifiers)) return {entry->scan, entry->extended};
  return {};
}

// Here the table is asked before the digits are computed, the other way round from the scan codes.
// The table has digits as keypad rows only, so Key_8 with the keypad modifier gives 0x68, and
// without it falls through to '8'.
uint32_t VirtualKeyForQt(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint32_t>('A' + (key - Qt::Key_A));
  // Virtual keys of the function keys have no gap after F10, so one sum serves up to F12, which is
  // VK_F1 + 11.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<uint32_t>(key - Qt::Key_F1);
  if (const KeyEntry* entry = FindEntry(key, modifiers)) return entry->vk;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint32_t>('0' + (key - Qt::Key_0));
  return 0;
}

}  // namespace plat
