// Message boxes: native on the Qt backend (the fatal and second-instance boxes
// come before the desktop or outside it), recorded on the null backend. Window
// thread; texts are CP949.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/win_types.h"

namespace plat {

constexpr uint32_t MB_OK = 0x00000000;
constexpr uint32_t MB_OKCANCEL = 0x00000001;
constexpr uint32_t MB_YESNO = 0x00000004;
constexpr uint32_t MB_ICONERROR = 0x00000010;
constexpr uint32_t MB_ICONQUESTION = 0x00000020;
constexpr uint32_t MB_ICONWARNING = 0x00000030;
constexpr uint32_t MB_ICONINFORMATION = 0x00000040;
constexpr uint32_t MB_TYPEMASK = 0x0000000F;
constexpr uint32_t MB_ICONMASK = 0x000000F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the button chosen; 0 when it cannot be shown
// (no window system, or not on the window thread).
int MessageBox(HWND owner, std::string_view text, std::string_view caption, uint32_t type);

}  // namespace plat
