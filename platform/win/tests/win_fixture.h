// A window system on the null backend for one test; the test's thread is the
// window thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/accelerators.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/modal_loop.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace wintest {

// The window system runs from SetUp to TearDown, so a derived SetUp has to call this one before it
// registers classes or makes windows.
class WinFixture : public ::testing::Test {
 protected:
  void SetUp() override { plat::WindowSystemInit(backend); }
  void TearDown() override { plat::WindowSystemShutdown(); }

  // As a member it is built before SetUp and destroyed after TearDown, so it outlives the window
  // system that uses it. Tests also read from it what reached the desktop.
  plat::NullBackend backend;
};

// A log of (window, message) pairs that test procedures append to.
struct Seen {
  plat::HWND hwnd;
  uint32_t message;
  bool operator==(const Seen&) const = default;
};
// One log for the whole process, which nothing here empties: a test clears it before the step it
// checks.
inline std::vector<Seen> gSeen;

inline bool IsLogged(uint32_t m) {
  switch (m) {
    case plat::WM_CREATE:
    case plat::WM_DESTROY:
    case plat::WM_NCDESTROY:
    case plat::WM_SETFOCUS:
    case plat::WM_KILLFOCUS:
    case plat::WM_ACTIVATE:
    case plat::WM_PAINT:
    case plat::WM_TIMER:
    case plat::WM_COMMAND:
    case plat::WM_CLOSE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_KEYDOWN:
    case plat::WM_CAPTURECHANGED:
      return true;
    default:
      return m >= plat::WM_USER;
  }
}

inline plat::LRESULT LoggingProc(plat::HWND h, uint32_t m, plat::WPARAM w, plat::LPARAM l) {
  // Logged before the default handling, so a message comes ahead of those that its own handling
  // sends.
  if (IsLogged(m)) gSeen.push_back({h, m});
  return plat::DefWindowProc(h, m, w, l);
}

inline bool RegisterWindowClass(const char* name, plat::WNDPROC proc, plat::HCURSOR cursor = 0) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  return plat::RegisterClass(wc);
}

inline void RegisterLoggingClass(const char* name = "Log") { RegisterWindowClass(name, LoggingProc); }

// Visible from the start, so its creation already logs messages such as those of activation. The
// owner is not a parent: x and y stay desktop coordinates.
inline plat::HWND MakePopup(int x, int y, int w, int h, uint32_t exStyle = 0, plat::HWND owner = 0,
                            const char* cls = "Log") {
  return plat::CreateWindowEx(exStyle, cls, "", plat::WS_POPUP | plat::WS_VISIBLE, x, y, w, h, owner, 0, 0, nullptr);
}

// The id goes where a pop-up passes its menu. x and y count from the parent's client area.
inline plat::HWND MakeChild(plat::HWND parent, int id, int x, int y, int w, int h, const char* cls = "Log") {
  return plat::CreateWindowEx(0, cls, "", plat::WS_CHILD | plat::WS_VISIBLE, x, y, w, h, parent, id, 0, nullptr);
}

}  // namespace wintest
