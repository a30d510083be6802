// The window system's desktop in tests: its pixels, and the main window that
// most tests put on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/display/display_device.h"
#include "platform/win/desktop.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace testsupport {

// The desktop's pixels as the presenter copies them, rows top first.
inline std::vector<uint16_t> DesktopPixels() {
  const plat::PrimaryFrame frame;
  std::vector<uint16_t> out;
  out.reserve(static_cast<size_t>(frame.width()) * frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    const uint16_t* row = frame.pixels() + static_cast<size_t>(y) * frame.pitchPixels();
    out.insert(out.end(), row, row + frame.width());
  }
  return out;
}

// Paints the whole desktop in one colour, as a window's paint would.
inline void FillDesktop(uint16_t colour) {
  plat::DesktopPaint paint;
  std::fill_n(paint.pixels(), paint.width() * paint.height(), colour);
}

// Registers the window class "Main" with `proc` and creates an 800 x 600
// pop-up of it at the desktop's origin, the window system's primary window.
// Visible ones get the focus.
inline plat::HWND CreateMainWindow(plat::WNDPROC proc, uint32_t exStyle = 0,
                                   uint32_t style = plat::WS_POPUP | plat::WS_VISIBLE) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "Main";
  plat::RegisterClass(wc);
  const plat::HWND main = plat::CreateWindowEx(exStyle, "Main", "", style, 0, 0, 800, 600, 0, 0, 0, nullptr);
  plat::SetPrimaryWindow(main);
  if (style & plat::WS_VISIBLE) plat::SetFocus(main);
  return main;
}

}  // namespace testsupport
