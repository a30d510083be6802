// The keyboard's codes as the window system's key messages carry them: the
// set-1 scan code with its extended-key flag, and the virtual key. Qt hands
// over the xkb keycode where the platform has one (the main block's keycode
// less 8 is its set-1 code; the extended keys are looked up) and a Qt key
// with modifiers always; events made without a native code (synthesised ones)
// take both codes from the Qt key.
#pragma once

#include <Qt>
#include <cstdint>

namespace plat {

struct KeyScanCode {
  uint8_t code = 0;  // 0: the key has none
  bool extended = false;
  bool operator==(const KeyScanCode&) const = default;
};

// The scan code of an xkb keycode; none for keys outside the table.
KeyScanCode ScanCodeForNativeKey(uint32_t xkbKeycode);
// The scan code of a Qt key; keypad keys (KeypadModifier) have their own.
KeyScanCode ScanCodeForQtKey(int key, Qt::KeyboardModifiers modifiers);
// The virtual key of a Qt key (keypad keys their own), 0 when it has none.
uint32_t VirtualKeyForQt(int key, Qt::KeyboardModifiers modifiers);

}  // namespace plat
