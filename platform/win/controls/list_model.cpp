/*
 * Keeps the items, selection and scroll position of a list, and answers the LB_ messages, painting
 * and keys from them. Operation changes the items and asks for a redraw, Paint draws from top
 * downwards, and Key moves cur and scrolls after it. Row positions are found by adding up
 * HeightOf, so lists with one common height and lists with a height for each item share the same
 * walks. cur is the selection of a single-selection list; with multi set it is the caret, and the
 * items carry their own selected flags.
 */
#include "platform/win/controls/list_model.h"

#include <algorithm>
#include <cstring>

#include "platform/win/controls/control_common.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat::controls {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte order with ASCII letters folded, as the lists sort and search.
int Compare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const uint8_t x = static_cast<uint8_t>(Fold(a[i])), y = static_cast<uint8_t>(Fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Compare(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int32_t ListModel::HeightOf(int32_t i) const {
  if (variable && Valid(i)) return std::max(1, items[static_cast<size_t>(i)].height);
  return std::max(1, itemHeight);
}

// Positions are relative to top, and rows above it come out negative: with 16 pixel rows and top
// 3, item 1 is at -32 and item 5 at 32.
Rect ListModel::ItemRect(int32_t i, int32_t width) const {
  int32_t y = 0;
  if (i >= top) {
    for (int32_t k = top; k < i; ++k) y += HeightOf(k);
  } else {
    for (int32_t k = i; k < top; ++k) y -= HeightOf(k);
  }
  return Rect{0, y, width, y + HeightOf(i)};
}

// A row cut off by the lower edge still counts as hit, while RowsFrom leaves it out. Below the
// last item the answer is -1.
int32_t ListModel::ItemAt(Point p, int32_t width, int32_t height) const {
  if (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height) return -1;
  int32_t y = 0;
  for (int32_t k = top; k < Count(); ++k) {
    y += HeightOf(k);
    if (p.y < y) return k;
  }
  return -1;
}

// Whole rows that fit from first on: 50 pixels hold 3 rows of 16. It gives at least 1, also when
// the first row is higher than the window.
int32_t ListModel::RowsFrom(int32_t first, int32_t height) const {
  int32_t rows = 0, y = 0;
  for (int32_t k = std::max(0, first); k < Count(); ++k) {
    y += HeightOf(k);
    if (y > height) break;
    ++rows;
  }
  return std::max(1, rows);
}

// Scrolls as little as it can: an item above becomes the top row, one below moves top down row by
// row, since heights may differ. As RowsFrom gives at least 1, the walk ends at i at the latest.
void ListModel::EnsureVisible(int32_t i, int32_t height) {
  if (!Valid(i)) return;
  if (i < top) top = i;
  while (top < i && i >= top + RowsFrom(top, height)) ++top;
}

int32_t ListModel::Measure(int32_t itemId, uintptr_t data) const {
  MEASUREITEMSTRUCT m;
  m.CtlType = ctlType;
  m.CtlID = static_cast<uint32_t>(GetDlgCtrlID(control));
  m.itemID = static_cast<uint32_t>(itemId);
  // The font's height is the answer unless the owner writes another into the structure. The result
  // is held to 1..255, the range LB_SETITEMHEIGHT accepts.
  m.itemHeight = static_cast<uint32_t>(FontHeight(font));
  m.itemData = data;
  if (owner) SendMessage(owner, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
  return static_cast<int32_t>(std::clamp<uint32_t>(m.itemHeight, 1, 255));
}

LRESULT ListModel::Operation(uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Made signed, so that -1 can mean the end of the list or no item.
  const int32_t index = static_cast<int32_t>(static_cast<intptr_t>(wParam));
  auto redraw = [&] {
    if (window) InvalidateRect(window, nullptr, true);
  };
  auto windowHeight = [&] {
    Rect r;
    GetClientRect(window, &r);
    return r.height();
  };
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      ListItem item;
      if (hasStrings) {
        const char* text = reinterpret_cast<const char*>(lParam);
        item.text = text ? text : "";
      } else {
        item.data = static_cast<uintptr_t>(lParam);
      }
      int32_t at = Count();
      if (message == LB_INSERTSTRING) {
        // A place given by the caller is used even in a sorted list; a negative one appends.
        if (index > Count()) return LB_ERR;
        if (index >= 0) at = index;
      } else if (sorted && hasStrings) {
        // Walks past equal texts too, so a new item goes after its equals: "B" added to "a", "b"
        // lands at 2. The place is right only while the items are in order.
        at = 0;
        while (at < Count() && Compare(items[static_cast<size_t>(at)].text, item.text) <= 0) ++at;
      }
      // The owner is asked before the item is in the list, with the index it will have.
      if (variable) item.height = Measure(at, item.data);
      items.insert(items.begin() + at, std::move(item));
      // Keeps cur on the same item; -1 is never moved, as at is not negative.
      if (cur >= at) ++cur;
      redraw();
      return at;
    }
    case LB_DELETESTRING:
      if (!Valid(index)) return LB_ERR;
      items.erase(items.begin() + index);
      // With multi the caret stays at the index, now the next item, or moves to the new last one,
      // and becomes -1 when the list is empty. A single selection is simply lost.
      if (cur == index) cur = multi ? std::min(cur, Count() - 1) : -1;
      else if (cur > index) --cur;
      top = std::clamp(top, 0, std::max(0, Count() - 1));
      redraw();
      return Count();
    case LB_RESETCONTENT:
      items.clear();
      cur = -1;
      top = 0;
      redraw();
      return LB_OKAY;
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXTLEN:
      if (!Valid(index)) return LB_ERR;
      return hasStrings ? static_cast<LRESULT>(items[static_cast<size_t>(index)].text.size())
                        : static_cast<LRESULT>(sizeof(uintptr_t));
    case LB_GETTEXT: {
      // lParam points to a buffer with its size, not to bare characters. A list without strings
      // hands out the item's data value as bytes.
      auto* out = reinterpret_cast<TextBuffer*>(lParam);
      if (!Valid(index) || out == nullptr || out->data == nullptr || out->size == 0) return LB_ERR;
      const ListItem& item = items[static_cast<size_t>(index)];
      if (!hasStrings) {
        if (out->size < sizeof(uintptr_t)) return LB_ERR;
        std::memcpy(out->data, &item.data, sizeof(uintptr_t));
        return static_cast<LRESULT>(sizeof(uintptr_t));
      }
      return static_cast<LRESULT>(CopyTextToBuffer(item.text, out->data, out->size));
    }
    case LB_GETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      return static_cast<LRESULT>(items[static_cast<size_t>(index)].data);
    case LB_SETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lParam);
      return LB_OKAY;
    case LB_SETCURSEL:
      if (multi) return LB_ERR;
      // An index that names no item clears the selection either way; only -1 counts as success.
      if (!Valid(index)) {
        cur = -1;
        redraw();
        return index == -1 ? LB_OKAY : LB_ERR;
      }
      cur = index;
      if (window) EnsureVisible(cur, windowHeight());
      redraw();
      return cur;
    case LB_GETCURSEL:
      return cur;
    case LB_SETSEL: {
      if (!multi) return LB_ERR;
      // Here lParam carries the index and wParam on or off. -1 changes all items and leaves the
      // caret where it was.
      const int32_t which = static_cast<int32_t>(lParam);
      if (which == -1) {
        for (ListItem& item : items) item.selected = wParam != 0;
      } else if (Valid(which)) {
        items[static_cast<size_t>(which)].selected = wParam != 0;
        cur = which;
      } else {
        return LB_ERR;
      }
      redraw();
      return LB_OKAY;
    }
    case LB_GETSEL:
      if (!Valid(index)) return LB_ERR;
      return multi ? (items[static_cast<size_t>(index)].selected ? 1 : 0) : (index == cur ? 1 : 0);
    case LB_GETSELCOUNT:
      if (!multi) return LB_ERR;
      return std::count_if(items.begin(), items.end(), [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
      if (!multi) return LB_ERR;
      auto* out = reinterpret_cast<int32_t*>(lParam);
      int32_t n = 0;
      // wParam is the number of places in out, so the copying stops there; the indexes come in
      // rising order.
      for (int32_t k = 0; k < Count() && n < index && out; ++k)
        if (items[static_cast<size_t>(k)].selected) out[n++] = k;
      return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr || Count() == 0) return LB_ERR;
      // The search starts after the given item and wraps round to it last: with 5 items and index
      // 3 the order is 4, 0, 1, 2, 3.
      const int32_t start = Valid(index) ? index + 1 : 0;
      for (int32_t n = 0; n < Count(); ++n) {
        const int32_t k = (start + n) % Count();
        const ListItem& item = items[static_cast<size_t>(k)];
        // Without strings lParam is compared as a value and not read as text.
        const bool match = hasStrings ? (message == LB_FINDSTRINGEXACT ? Compare(item.text, text) == 0
                                                                       : StartsWith(item.text, text))
                                      : item.data == static_cast<uintptr_t>(lParam);
        if (!match) continue;
        if (message == LB_SELECTSTRING) return multi ? LB_ERR : Operation(LB_SETCURSEL, static_cast<WPARAM>(k), 0);
        return k;
      }
      return LB_ERR;
    }
    case LB_GETTOPINDEX:
      return top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list too, where it names no item.
      if (!Valid(index) && !(index == 0 && Count() == 0)) return LB_ERR;
      top = index;
      redraw();
      return LB_OKAY;
    case LB_GETITEMRECT: {
      auto* out = reinterpret_cast<Rect*>(lParam);
      if (!Valid(index) || out == nullptr) return LB_ERR;
      Rect r;
      GetClientRect(window, &r);
      *out = ItemRect(index, r.width());
      return LB_OKAY;
    }
    case LB_SETCARETINDEX:
      if (!Valid(index)) return LB_ERR;
      cur = index;
      if (window) EnsureVisible(cur, windowHeight());
      redraw();
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return cur;
    case LB_SETITEMHEIGHT:
      if (lParam < 1 || lParam > 255) return LB_ERR;
      // In a variable list an index that names no item sets the common height instead.
      if (variable && Valid(index)) items[static_cast<size_t>(index)].height = static_cast<int32_t>(lParam);
      else itemHeight = static_cast<int32_t>(lParam);
      redraw();
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return variable && Valid(index) ? HeightOf(index) : itemHeight;
    case LB_ITEMFROMPOINT: {
      Rect r;
      GetClientRect(window, &r);
      const Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int32_t k = ItemAt(p, r.width(), r.height());
      // A miss gives the last index with 1 in the high word: for 5 items 4 and 1, for an empty
      // list 0 and 1.
      return k >= 0 ? k : MAKELPARAM(static_cast<uint16_t>(std::max(0, Count() - 1)), 1);
    }
    default:
      return LB_ERR;
  }
}

void ListModel::Paint(HDC dc, const Rect& client, bool focus) {
  HBRUSH brush = ControlColours(control, dc, WM_CTLCOLORLISTBOX);
  // Kept before the loop, which sets the context's text colour for each line it draws itself.
  const COLORREF text = dc->textColor;
  FillRect(dc, &client, brush);
  SelectObject(dc, FontOr(font));
  int32_t y = client.top;
  // The owner's draw message: what is the same for every line is set once.
  DRAWITEMSTRUCT d;
  if (ownerDraw) {
    d.CtlType = ctlType;
    d.CtlID = static_cast<uint32_t>(GetDlgCtrlID(control));
    d.itemAction = ODA_DRAWENTIRE;
    d.hwndItem = control;
    d.hDC = dc;
  }
  for (int32_t k = top; k < Count() && y < client.bottom; ++k) {
    const ListItem& item = items[static_cast<size_t>(k)];
    const Rect r{client.left, y, client.right, y + HeightOf(k)};
    const bool selected = !noSel && (multi ? item.selected : k == cur);
    if (ownerDraw) {
      d.itemID = static_cast<uint32_t>(k);
      // The focus mark follows cur whether or not that line is selected, so a multi-selection
      // owner can show the caret apart from the selection.
      d.itemState = (selected ? ODS_SELECTED : 0) | (focus && k == cur ? ODS_FOCUS : 0);
      d.rcItem = r;
      d.itemData = item.data;
      SendDrawItem(owner, d);
    } else {
      if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      Rect label{r.left + 2, r.top, r.right, r.bottom};
      DrawTextA(dc, item.text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    y = r.bottom;
  }
}

// Returns true only when the caret moved or an item was switched. Moving the caret in a
// multi-selection list leaves the selected flags alone; Space switches them.
bool ListModel::Key(WPARAM key, int32_t height) {
  if (Count() == 0) return false;
  const int32_t page = RowsFrom(top, height);
  int32_t next = cur;
  switch (key) {
    case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: next = cur < 0 ? 0 : cur + 1; break;
    // A page less one row, so a line of the old page stays in view: from 2 with 5 rows, Page Down
    // goes to 6.
    case VK_PRIOR: next = cur - (page - 1); break;
    case VK_NEXT: next = cur + (page - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = Count() - 1; break;
    case VK_SPACE:
      if (!multi || !Valid(cur)) return false;
      items[static_cast<size_t>(cur)].selected = !items[static_cast<size_t>(cur)].selected;
      if (window) InvalidateRect(window, nullptr, true);
      return true;
    default: return false;
  }
  // Stops at the ends without wrapping; a key pressed at the end therefore changes nothing and
  // returns false.
  next = std::clamp(next, 0, Count() - 1);
  if (next == cur) return false;
  cur = next;
  EnsureVisible(cur, height);
  if (window) InvalidateRect(window, nullptr, true);
  return true;
}

}  // namespace plat::controls
