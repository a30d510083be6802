// Dialogs from templates in dialog units: modal (DialogBoxIndirectParam,
// with its own loop that gives the dialog its keyboard: Tab and Shift+Tab
// through the controls that have WS_TABSTOP, in the order the template
// creates them; Enter to the focused push button or else the default one;
// Escape as IDCANCEL) and modeless (CreateDialogIndirectParam, whose owner
// passes its messages through IsDialogMessage).
//
// Dialog units become pixels by one rule from the metrics of the "System"
// font, whose average character is 8 pixels wide and 16 high: x and widths
// times 8 / 4, y and heights times 16 / 8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/controls/control_messages.h"
#include "platform/win/win_types.h"

namespace plat {

constexpr uint32_t DS_SETFONT = 0x0040;
constexpr uint32_t DS_MODALFRAME = 0x0080;
constexpr uint32_t DS_CENTER = 0x0800;

// Messages of a dialog about its default push button.
constexpr uint32_t DM_GETDEFID = WM_USER + 0;
constexpr uint32_t DM_SETDEFID = WM_USER + 1;
constexpr uint16_t DC_HASDEFID = 0x534B;

constexpr int32_t kSystemFontAverageWidth = 8;
constexpr int32_t kSystemFontHeight = 16;

struct DialogItemTemplate {
  std::string className;  // "button", "static", "edit", ...
  std::string text;       // CP949
  uint16_t id = 0;
  uint32_t style = 0;  // WS_CHILD and WS_VISIBLE are added, as resource templates do
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  uint32_t style = 0;  // WS_POPUP is added
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string caption;
  std::string fontName = "System";
  uint16_t pointSize = 10;
  std::vector<DialogItemTemplate> items;
};

// A dialog procedure: nonzero when it handled the message. For WM_CTLCOLOR*
// the value is the brush; for WM_INITDIALOG, nonzero asks for the focus on
// the first control with WS_TABSTOP.
using DLGPROC = intptr_t (*)(HWND, uint32_t, WPARAM, LPARAM);

// Dialog units to pixels by the rule above.
Rect DialogUnitsToPixels(const Rect& units);
bool MapDialogRect(HWND dialog, Rect* rect);

// Runs a modal dialog: the owner (when given) is disabled while it runs.
// Returns EndDialog's result; -1 when it cannot be made or WM_QUIT ended it.
intptr_t DialogBoxIndirectParam(uintptr_t instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                                LPARAM init);
HWND CreateDialogIndirectParam(uintptr_t instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM init);
// Ends a dialog: a modal one returns `result` from its loop once the call
// stack gets back to it, and is hidden at once. False for a window that is
// not a dialog.
bool EndDialog(HWND dialog, intptr_t result);
// The dialog's keyboard; true when the message was taken (dispatched or
// handled as a dialog key).
bool IsDialogMessage(HWND dialog, MSG* msg);
// The next (or previous) control with WS_TABSTOP after `control`, visible
// and enabled, wrapping around; 0 when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);

}  // namespace plat
