// Window, class, show and placement flags.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace plat {

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and so cannot be tested with a mask: a window is overlapped when neither
// WS_POPUP nor WS_CHILD is set.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
// Two bits, one of them WS_BORDER (0x00800000). A window with just a border also gives a nonzero
// result for style & WS_CAPTION, so test for a caption by comparing the masked value with
// WS_CAPTION itself.
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_TABSTOP = 0x00010000;

// Extended window styles.
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
// These commands are plain numbers, not bits, and must not be combined: 1 | 2 would be
// SW_SHOWMAXIMIZED.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags and the z-order places.
constexpr uint32_t SWP_NOSIZE = 0x0001;
// The NO flags opt out: without them SetWindowPos applies the size, position and z-order it is
// given.
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
// Win32 defines these two as -1 and -2; here they are the same values as unsigned 32-bit numbers.
constexpr HWND HWND_TOPMOST = 0xFFFFFFFFu;
constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFEu;

// Get/SetWindowLongPtr indexes.
constexpr int GWLP_WNDPROC = -4;
// The indexes are negative because Win32 uses those from 0 up for a window's own extra bytes.
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// GetWindow relations.
constexpr uint32_t GW_HWNDNEXT = 2;
constexpr uint32_t GW_HWNDPREV = 3;
constexpr uint32_t GW_OWNER = 4;
constexpr uint32_t GW_CHILD = 5;

}  // namespace plat
