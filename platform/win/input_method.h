// The input method manager's calls: a window's input context and its
// conversion status. One input method serves the desktop; its native-language
// bit (IME_CMODE_NATIVE) says whether text typed goes through it (Hangul
// composition) or reaches the windows as plain keys. Without an input method
// (the null backend unless a test installs one) there is no context and the
// status calls fail, so nothing changes.
//
// Any thread: the status is kept at once; the backend applies it on its own
// thread.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

using HIMC = uintptr_t;
constexpr uint32_t IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr uint32_t IME_CMODE_NATIVE = 0x0001;

// The input context of a live window, or 0 without an input method.
HIMC ImmGetContext(HWND hwnd);
bool ImmReleaseContext(HWND hwnd, HIMC context);
bool ImmGetConversionStatus(HIMC context, uint32_t* conversion, uint32_t* sentence);
bool ImmSetConversionStatus(HIMC context, uint32_t conversion, uint32_t sentence);

// Tests of the null backend: an input method present (or not) in the given
// conversion mode.
void ImmInstallForTests(bool installed, uint32_t conversion = IME_CMODE_NATIVE);

}  // namespace plat
