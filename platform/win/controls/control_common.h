// What the control classes share: their state beside the window, colours
// asked of the parent, notifications to it, drawing at once, and the walk
// over CP949 characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/win/controls/controls.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat::controls {

// Per-window state of one control class, made on WM_CREATE and dropped on
// WM_NCDESTROY. A handle that is used again after the window system
// restarted gets fresh state.
template <class T>
class Store {
 public:
  T& Create(HWND hwnd) {
    auto& slot = states_[hwnd];
    slot = std::make_unique<T>();
    return *slot;
  }
  T* Get(HWND hwnd) {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : it->second.get();
  }
  void Drop(HWND hwnd) { states_.erase(hwnd); }

  // The steps every control procedure takes first: WM_CREATE makes the
  // window's state and hands it to `init` with the creation data,
  // WM_NCDESTROY drops it, and a window without state gets the default
  // procedure. The state when the procedure is to handle the message, else
  // nullptr with the message's result in `result`.
  template <class Init>
  T* Enter(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& result, Init init) {
    result = 0;
    if (message == WM_CREATE) {
      init(Create(hwnd), reinterpret_cast<const CREATESTRUCT*>(lParam));
      return nullptr;
    }
    T* state = Get(hwnd);
    if (state == nullptr) {
      result = DefWindowProc(hwnd, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
      Drop(hwnd);
      state = nullptr;
    }
    return state;
  }
  T* Enter(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return Enter(hwnd, message, wParam, lParam, result, [](T&, const CREATESTRUCT*) {});
  }

 private:
  std::unordered_map<HWND, std::unique_ptr<T>> states_;
};

// Sends WM_COMMAND (id, code) from the control to its parent.
void NotifyParent(HWND control, uint16_t code);

// Asks the parent for the control's colours (WM_CTLCOLOR*): the context gets
// the default text and background colours first, the parent may change them
// and returns a brush; without one the class's default brush.
HBRUSH ControlColours(HWND control, HDC dc, uint32_t message);

// The control's font, or the stock system font.
HFONT FontOr(HFONT font);

// WM_SETFONT: keeps the font in the control's slot and redraws when asked.
LRESULT SetControlFont(HWND hwnd, HFONT& slot, WPARAM wParam, LPARAM lParam);

// WM_SETFONT, WM_GETFONT and WM_GETDLGCODE as the control classes answer
// them: the font kept in the control's `font` slot, the dialog code that
// `code()` gives. True when the message was one of them, with its result in
// `result`.
template <class Code>
bool FontAndDialogCode(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, HFONT& font, Code code,
                       LRESULT& result) {
  switch (message) {
    case WM_SETFONT: result = SetControlFont(hwnd, font, wParam, lParam); return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_GETDLGCODE: result = code(); return true;
    default: return false;
  }
}

// Draws the control now through a context over its client area.
template <class F>
void DrawNow(HWND hwnd, F&& draw) {
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return;
  draw(dc);
  ReleaseDC(hwnd, dc);
}

// Sends WM_DRAWITEM to the parent of `control` (the owner of the drawing).
void SendDrawItem(HWND parent, DRAWITEMSTRUCT& item);

// CP949 characters in a byte string: where the character that holds byte
// `pos` starts, and where the character after or before `pos` begins.
size_t CharStart(std::string_view text, size_t pos);
size_t NextChar(std::string_view text, size_t pos);
size_t PrevChar(std::string_view text, size_t pos);

// Text width with the context's font.
int32_t TextWidth(HDC dc, std::string_view text);
int32_t FontHeight(HFONT font);

// Shift or Control held, as the key messages found them.
bool ShiftDown();
bool ControlDown();

// Registration of each class (controls.cpp calls them all).
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterChatEditClass();
void RegisterDialogClass();

}  // namespace plat::controls
