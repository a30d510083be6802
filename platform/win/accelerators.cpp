/*
 * Keeps accelerator tables in the shared window-system state under numeric handles and matches key
 * messages against them. A table must be created before its handle can translate anything, and a
 * destroyed handle simply matches nothing.
 */
#include "platform/win/accelerators.h"

#include "platform/win/messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat {

using detail::S;

HACCEL CreateAcceleratorTable(std::span<const ACCEL> entries) {
  // 0 stands for "no table", and TranslateAccelerator turns it away.
  if (entries.empty()) return 0;
  detail::State& s = S();
  HACCEL table = s.nextAccelerator++;
  s.accelerators[table] = std::vector<ACCEL>(entries.begin(), entries.end());
  return table;
}

bool DestroyAcceleratorTable(HACCEL table) { return S().accelerators.erase(table) > 0; }

bool TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  if (!msg || !hwnd || !table || !IsWindow(hwnd)) return false;
  auto found = S().accelerators.find(table);
  if (found == S().accelerators.end()) return false;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return false;

  // A negative state means that the key is down.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool alt = (static_cast<uint32_t>(msg->lParam) & KF_ALTDOWN_BIT) != 0 || GetKeyState(VK_MENU) < 0;
  uint32_t key = static_cast<uint32_t>(msg->wParam & 0xFFFF);

  // The first matching entry wins, so order matters among duplicates. Ctrl and Alt must match both
  // ways: Ctrl+Alt+X does not trigger an entry for Ctrl+X.
  for (const ACCEL& a : found->second) {
    bool wantAlt = (a.fVirt & FALT) != 0;
    bool wantControl = (a.fVirt & FCONTROL) != 0;
    if (wantAlt != alt || wantControl != control) continue;
    if (a.fVirt & FVIRTKEY) {
      if (!keyDown || a.key != key) continue;
      if (((a.fVirt & FSHIFT) != 0) != shift) continue;
    } else {
      // A character already carries its case, so Shift is not compared.
      if (!character || a.key != key) continue;
    }
    // The window's handler may change or destroy this table, so the loop must not go on after the
    // call.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return true;
  }
  return false;
}

}  // namespace plat
