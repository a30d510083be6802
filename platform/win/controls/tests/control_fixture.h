// The standard controls on the null backend for one test: the test's thread
// is the window thread, the desktop is the display's picture, and a parent
// window records what its controls tell it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/win/controls/controls.h"
#include "platform/win/controls/dialog.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace controltest {

using namespace plat;

// What the parent was told.
struct Note {
  HWND from;
  uint16_t code;
  bool operator==(const Note&) const = default;
};

struct ParentLog {
  std::vector<Note> commands;             // WM_COMMAND (id ignored: from the control)
  std::vector<DRAWITEMSTRUCT> draws;      // WM_DRAWITEM, copied
  std::vector<uint32_t> measured;         // WM_MEASUREITEM item ids
  uint32_t measureHeight = 18;
  HBRUSH brush = nullptr;                 // answer to WM_CTLCOLOR*, null: none
  COLORREF textColour = RGB(0, 0, 0);
  std::function<void(const DRAWITEMSTRUCT&)> drawItem;  // draws an owner-drawn item

  void Clear() {
    commands.clear();
    draws.clear();
    measured.clear();
  }
  std::vector<uint16_t> CodesFrom(HWND control) const {
    std::vector<uint16_t> out;
    for (const Note& n : commands)
      if (n.from == control) out.push_back(n.code);
    return out;
  }
};
inline ParentLog gLog;

inline LRESULT ParentProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      gLog.commands.push_back({static_cast<HWND>(lParam), HIWORD(wParam)});
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      gLog.draws.push_back(*item);
      if (gLog.drawItem) gLog.drawItem(*item);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      gLog.measured.push_back(m->itemID);
      m->itemHeight = gLog.measureHeight + (m->itemData & 0xFF);
      return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      if (gLog.brush == nullptr) return 0;
      SetTextColor(reinterpret_cast<HDC>(wParam), gLog.textColour);
      SetBkColor(reinterpret_cast<HDC>(wParam), gLog.brush->colour);
      return reinterpret_cast<LRESULT>(gLog.brush);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The window system on the null backend with the standard controls
// registered, and the input and picture helpers that tests of windows use.
class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::Reset();
    WindowSystemInit(backend);
    RegisterStandardControls();
  }
  void TearDown() override {
    WindowSystemShutdown();
    display_test::Reset();
  }

  // A window class of that name, with that procedure.
  static bool Register(const char* name, WNDPROC proc) {
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClass(wc);
  }
  // A visible popup of a registered class.
  static HWND Popup(const char* name, int x, int y, int w, int h, HWND owner = 0) {
    return CreateWindowEx(0, name, "", WS_POPUP | WS_VISIBLE, x, y, w, h, owner, 0, 0, nullptr);
  }

  static void Pump() { PumpWaiting(); }
  // A click at a point of a window's client area, as the backend delivers it.
  static void Click(HWND hwnd, int x, int y, bool shift = false) {
    Point p{x, y};
    ClientToScreen(hwnd, &p);
    DeliverMouseInput(WM_LBUTTONDOWN, p, MK_LBUTTON | (shift ? MK_SHIFT : 0));
    DeliverMouseInput(WM_LBUTTONUP, p, shift ? MK_SHIFT : 0);
    Pump();
  }
  static void MouseAt(uint32_t message, HWND hwnd, int x, int y, WPARAM keys) {
    Point p{x, y};
    ClientToScreen(hwnd, &p);
    DeliverMouseInput(message, p, keys);
    Pump();
  }
  static void Key(WPARAM vk, bool up = false) {
    DeliverKeyInput(up ? WM_KEYUP : WM_KEYDOWN, vk, up ? static_cast<LPARAM>(KF_UP_BIT) : 1);
    Pump();
  }
  static void Press(WPARAM vk) {
    Key(vk);
    Key(vk, true);
  }
  static void Chars(const std::string& bytes) {
    for (unsigned char b : bytes) DeliverKeyInput(WM_CHAR, b, 1);
    Pump();
  }
  // A Hangul syllable typed through the input method: composed, then committed.
  static void Compose(const std::string& utf8Steps) {
    const std::u32string steps = cp949::ToUtf32(cp949::FromUtf8(utf8Steps));
    for (char32_t c : steps) DeliverKeyInput(WM_IME_COMPOSITION, Word(c), GCS_COMPSTR);
    Pump();
  }
  static void Commit(const std::string& utf8) {
    const std::string bytes = cp949::FromUtf8(utf8);
    DeliverKeyInput(WM_IME_COMPOSITION, Word(cp949::ToUtf32(bytes).back()), GCS_RESULTSTR);
    Chars(bytes);
  }
  static WPARAM Word(char32_t c) {
    const cp949::Encoded e = cp949::EncodeOne(c);
    if (e.length == 2) return static_cast<WPARAM>(static_cast<uint8_t>(e.bytes[0]) << 8 | static_cast<uint8_t>(e.bytes[1]));
    return static_cast<uint8_t>(e.bytes[0]);
  }
  static std::string K(const char* utf8) { return cp949::FromUtf8(utf8); }

  // The desktop's pixels under a window.
  static std::vector<uint16_t> Capture(HWND hwnd) {
    Rect r;
    GetWindowRect(hwnd, &r);
    PrimaryFrame frame;
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(frame.pixels()[y * frame.pitchPixels() + x]);
    return out;
  }
  // A window repainted whole, its children after it, compared with the
  // golden picture in `golden`.
  static ::testing::AssertionResult RepaintedMatches(HWND hwnd, const std::filesystem::path& golden, bool rgb555) {
    InvalidateRect(hwnd, nullptr, true);
    UpdateWindow(hwnd);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) UpdateWindow(c);
    PumpWaiting();
    Rect r;
    GetWindowRect(hwnd, &r);
    return controlgolden::Matches(golden, Capture(hwnd), r.width(), r.height(), rgb555);
  }

  NullBackend backend;
};

// A parent window that records what its controls tell it.
class ControlTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    gLog = ParentLog{};
    WindowSystemTest::SetUp();
    ASSERT_TRUE(Register("Parent", ParentProc));
    parent = Popup("Parent", 100, 100, 400, 300);
    ASSERT_NE(parent, 0u);
  }
  void TearDown() override {
    WindowSystemTest::TearDown();
    gLog = ParentLog{};
  }

  HWND Child(const char* cls, const std::string& text, uint32_t style, int id, int x, int y, int w, int h) {
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, 0, nullptr);
  }

  HWND parent = 0;
};

}  // namespace controltest
