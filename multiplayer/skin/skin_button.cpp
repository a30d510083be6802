/*
 * Wraps an owner-drawn button and a combo box that are painted with skin pictures. For both,
 * Create makes the window, remembers its class procedure for a later subclass, and drops old
 * pictures, so LoadImages has to follow it. The drawing methods work from the DRAWITEMSTRUCT they
 * are handed. Destroy frees the pictures and the window and may be called repeatedly; the
 * destructors rely on that.
 */
#include "multiplayer/skin/skin_button.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

// A list item's text lies this far in from its top, left and right; the
// dropped list's two-line frame covers as much of the list's edges.
constexpr int32_t kItemInset = 2;

void DrawPressedOrNormal(const DRAWITEMSTRUCT* item, const DibPicture& normal, const DibPicture& pressed) {
  if (item == nullptr) return;
  // ODA_SELECT is reported for the press and for the release. A press with the focus has state
  // 0x11 (selected and focus) and gives the pressed picture; a release leaves 0x10, which equals
  // ODS_FOCUS and gives the normal one.
  const bool down = (item->itemAction & ODA_SELECT) && item->itemState != ODS_FOCUS;
  DibPictureDraw(down ? pressed : normal, item->hDC, 0, 0);
}

}  // namespace

SkinButton::~SkinButton() { Destroy(); }

HWND SkinButton::Create(HWND parent, const char* caption, int id, int32_t x, int32_t y, int32_t width,
                        int32_t height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  const uintptr_t instance = static_cast<uintptr_t>(GetWindowLongPtr(parent, GWLP_HINSTANCE));
  window_ = CreateWindowEx(0, "button", caption ? caption : "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, width,
                           height, parent, id, instance, nullptr);
  parent_ = parent;
  // Read before anyone subclasses the window, so it is the procedure of the "button" class; null
  // when creation failed.
  classProc_ = window_ ? reinterpret_cast<WNDPROC>(GetWindowLongPtr(window_, GWLP_WNDPROC)) : nullptr;
  DibPictureFree(normal_);
  DibPictureFree(pressed_);
  return window_;
}

void SkinButton::LoadImages(uint16_t normal, uint16_t pressed) {
  // Freeing first lets a second call replace the pair.
  DibPictureFree(normal_);
  DibPictureFree(pressed_);
  SkinLoadPicture(normal_, normal);
  SkinLoadPicture(pressed_, pressed);
}

void SkinButton::Draw(const DRAWITEMSTRUCT* item) const { DrawPressedOrNormal(item, normal_, pressed_); }

void SkinButton::Destroy() {
  DibPictureFree(normal_);
  DibPictureFree(pressed_);
  if (window_ != 0) {
    const HWND window = window_;
    // The handle is cleared before the window is destroyed, so messages arriving meanwhile no
    // longer find it here. IsWindow covers a button that already went with its parent.
    window_ = 0;
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void SkinButton::Delete(uint32_t flags) {
  Destroy();
  // Bit 0 asks for the object itself to be deleted, so it must come from new and must not be used
  // afterwards.
  if (flags & 1) delete this;
}

SkinComboBox::~SkinComboBox() { Destroy(); }

HWND SkinComboBox::Create(HWND parent, const char* caption, int id, uint32_t style, int32_t x, int32_t y,
                          int32_t width, int32_t height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  const uintptr_t instance = static_cast<uintptr_t>(GetWindowLongPtr(parent, GWLP_HINSTANCE));
  window_ = CreateWindowEx(0, "combobox", caption ? caption : "", style, x, y, width, height, parent, id, instance,
                           nullptr);
  classProc_ = window_ ? reinterpret_cast<WNDPROC>(GetWindowLongPtr(window_, GWLP_WNDPROC)) : nullptr;
  if (window_) SendMessage(window_, CB_RESETCONTENT, 0, 0);
  parent_ = parent;
  style_ = style;
  DibPictureFree(closedBox_);
  DibPictureFree(second_);
  return window_;
}

void SkinComboBox::LoadImages(uint16_t closedBox, uint16_t second) {
  DibPictureFree(closedBox_);
  DibPictureFree(second_);
  SkinLoadPicture(closedBox_, closedBox);
  SkinLoadPicture(second_, second);
}

void SkinComboBox::SetFrameColours(COLORREF colour1, COLORREF colour2) {
  frame1_ = colour1;
  frame2_ = colour2;
}

void SkinComboBox::DrawItem(const DRAWITEMSTRUCT* item) const {
  if (item == nullptr || window_ == 0) return;
  HDC dc = item->hDC;
  const bool dropped = SendMessage(window_, CB_GETDROPPEDSTATE, 0, 0) != 0;
  const LRESULT top = SendMessage(window_, CB_GETTOPINDEX, 0, 0);
  // The cast through int32_t turns the item number 0xFFFFFFFF into -1, which can't match a top
  // index of 0. ODS_COMBOBOXEDIT marks the closed field, which gets no frame.
  if (dropped && static_cast<LRESULT>(static_cast<int32_t>(item->itemID)) == top &&
      (item->itemAction & ODA_DRAWENTIRE) && !(item->itemState & ODS_COMBOBOXEDIT)) {
    // The dropped list's frame, once, when its top item is drawn whole.
    Rect clip;
    GetClipBox(dc, &clip);
    HBRUSH outer = CreateSolidBrush(frame1_);
    HBRUSH inner = CreateSolidBrush(frame2_);
    FrameRect(dc, &clip, outer);
    // The second line runs one pixel inside the first: a clip box of 0, 0, 100, 60 gives 1, 1, 99,
    // 59.
    const Rect inset{clip.left + 1, clip.top + 1, clip.right - 1, clip.bottom - 1};
    FrameRect(dc, &inset, inner);
    DeleteObject(outer);
    DeleteObject(inner);
  }
  // An item number of -1 means there is no item to draw; the test stands after the frame and
  // before the text is asked for.
  if (static_cast<int32_t>(item->itemID) == -1) return;
  char text[256];
  // The buffer's size travels with its pointer, so the receiver can know the limit of 256 bytes.
  TextBuffer buffer{text, sizeof text};
  if (SendMessage(window_, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(&buffer)) == CB_ERR) return;
  Rect r{item->rcItem.left + kItemInset, item->rcItem.top + kItemInset, item->rcItem.right - kItemInset,
         item->rcItem.bottom};
  SetTextColor(dc, RGB(255, 255, 255));
  // Opaque mode makes the background colour show behind the letters, which is how a selected item
  // gets its highlight.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, (item->itemState & ODS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHT) : RGB(0, 0, 0));
  DrawTextA(dc, text, -1, &r, DT_NOPREFIX);
}

// Measures the font in a memory context, taking the system font when none is given. A text height
// of 16 gives 2 + 16 + 2 = 20.
int32_t SkinComboBox::ItemHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  DeleteDC(dc);
  return kItemInset + metrics.tmHeight + kItemInset;
}

// Call this again after the control's font changes, since the height is worked out from the font
// it has now.
void SkinComboBox::FitItems() {
  if (window_ == 0) return;
  const auto font = reinterpret_cast<HFONT>(SendMessage(window_, WM_GETFONT, 0, 0));
  const int32_t height = ItemHeight(font);
  // The list's items, and the closed field (index -1), which draws the
  // chosen item the same way: sized at creation, before the font came, it
  // would cut the text at the bottom.
  SendMessage(window_, CB_SETITEMHEIGHT, 0, height);
  SendMessage(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void SkinComboBox::Paint() {
  if (window_ == 0) return;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  // The closed picture is drawn only while the list is up.
  if (SendMessage(window_, CB_GETDROPPEDSTATE, 0, 0) == 0) DibPictureDraw(closedBox_, dc, 0, 0);
  currentSelection_ = static_cast<int32_t>(SendMessage(window_, CB_GETCURSEL, 0, 0));
  // Sets the selection just read once more, so the choice stays the same; widening through
  // intptr_t keeps "no selection" as -1.
  SendMessage(window_, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(currentSelection_)), 0);
  EndPaint(window_, &ps);
}

void SkinComboBox::Destroy() {
  DibPictureFree(closedBox_);
  DibPictureFree(second_);
  if (window_ != 0) {
    const HWND window = window_;
    // Same order as in the button: clear the handle first, then destroy the window if it still
    // exists.
    window_ = 0;
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void SkinComboBox::Delete(uint32_t flags) {
  Destroy();
  if (flags & 1) delete this;
}
