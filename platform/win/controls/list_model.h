// The items of a list box, and of a combo box's list: texts or values,
// selection, top item and item heights, the list operations (as the LB_
// messages give them), drawing (owner-drawn through WM_DRAWITEM to the
// owner) and the keys and clicks that move the selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/win_types.h"

namespace plat::controls {

struct ListItem {
  std::string text;
  uintptr_t data = 0;
  bool selected = false;  // multi-selection lists
  int32_t height = 0;     // owner-drawn variable lists
};

struct ListModel {
  std::vector<ListItem> items;
  int32_t cur = -1;  // the selection (single) or the caret item (multi)
  int32_t top = 0;
  int32_t itemHeight = 16;
  bool ownerDraw = false;
  bool variable = false;
  bool hasStrings = true;
  bool sorted = false;
  bool multi = false;
  bool noSel = false;
  HWND window = 0;   // the window the list is drawn in
  HWND control = 0;  // the control the owner is told about (hwndItem)
  HWND owner = 0;    // receives WM_DRAWITEM and WM_MEASUREITEM
  uint32_t ctlType = ODT_LISTBOX;
  HFONT font = nullptr;

  int32_t Count() const { return static_cast<int32_t>(items.size()); }
  bool Valid(int32_t i) const { return i >= 0 && i < Count(); }
  int32_t HeightOf(int32_t i) const;
  // Rectangle of item i in the list window's client area (width `width`).
  Rect ItemRect(int32_t i, int32_t width) const;
  // Item under a point of the list window, or -1.
  int32_t ItemAt(Point p, int32_t width, int32_t height) const;
  // Items that fit whole from the top down in `height` pixels (at least 1).
  int32_t RowsFrom(int32_t first, int32_t height) const;
  // Brings item i into view in a window `height` pixels high.
  void EnsureVisible(int32_t i, int32_t height);

  // The LB_ operations; anything else returns LB_ERR. The list's window is
  // redrawn when the items or the selection change.
  LRESULT Operation(uint32_t message, WPARAM wParam, LPARAM lParam);

  // Draws the visible items into `dc` over `client`.
  void Paint(HDC dc, const Rect& client, bool focus);
  // Asks the owner for item heights (WM_MEASUREITEM).
  int32_t Measure(int32_t itemId, uintptr_t data) const;

  // A navigation key: true when the selection (or caret) moved.
  bool Key(WPARAM key, int32_t height);
};

}  // namespace plat::controls
