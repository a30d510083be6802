/*
 * Holds what the controls share: system colours and brushes, the messages they send to their
 * parents, and text helpers that never split a two-byte CP949 character. Such text can be read
 * reliably only from its start, as a second byte may look like a lead byte, so WholeCharPrefix and
 * CharStart walk forward from 0 and the others build on them. The messages to a parent are sent,
 * not posted, so its handler has run by the time the helper returns.
 */
#include "platform/win/controls/control_common.h"

#include "platform/cp949/cp949.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace plat {

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return 0;
  }
}

HBRUSH GetSysColorBrush(int index) {
  // Made once and kept for the program's life, as stock objects are.
  static HBRUSH brushes[COLOR_BTNHIGHLIGHT + 1] = {};
  // Keeps the index inside the table. The caller gets a null brush for an unknown colour, though
  // GetSysColor answers black.
  if (index < COLOR_WINDOW || index > COLOR_BTNHIGHLIGHT) return nullptr;
  HBRUSH& brush = brushes[index];
  if (brush == nullptr) {
    brush = CreateSolidBrush(GetSysColor(index));
    // One brush serves all callers of an index, so it carries the mark of a stock object.
    brush->stock = true;
  }
  return brush;
}

// The longest prefix of whole characters within `limit` bytes. For a one-byte character followed
// by a two-byte one, a limit of 2 gives 1 and a limit of 3 gives 3. A lead byte at the very end
// counts as one byte.
size_t WholeCharPrefix(std::string_view text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = (cp949::IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (i + n > limit) break;
    i += n;
  }
  return i;
}

std::string TextFittedWithEllipsis(HDC dc, const std::string& text, int32_t width) {
  SIZE size;
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int32_t>(text.size()), &size);
  if (size.cx <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // A limit one byte short drops exactly the last character, be it one byte or two, so each pass
    // shortens the text and the loop ends.
    cut.resize(WholeCharPrefix(cut, cut.size() - 1));
    const std::string shown = cut + "...";
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int32_t>(shown.size()), &size);
    if (size.cx <= width) return shown;
  }
  // Returned even when the dots alone are wider than `width`.
  return "...";
}

size_t CopyTextToBuffer(std::string_view text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of text.
  const size_t n = WholeCharPrefix(text, size - 1);
  text.copy(buffer, n);
  buffer[n] = '\0';
  return n;
}

void RegisterStandardControls() {
  controls::RegisterButtonClass();
  controls::RegisterStaticClass();
  controls::RegisterEditClass();
  controls::RegisterListBoxClass();
  controls::RegisterComboBoxClass();
  controls::RegisterScrollBarClass();
  controls::RegisterChatEditClass();
  controls::RegisterDialogClass();
}

namespace controls {

void NotifyParent(HWND control, uint16_t code) {
  HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(GetDlgCtrlID(control)), code),
              static_cast<LPARAM>(control));
}

HBRUSH ControlColours(HWND control, HDC dc, uint32_t message) {
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  // The defaults are set before the parent is asked, so the colours its handler sets in the
  // context win. A parent that returns no brush gets the system one.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  HWND parent = GetParent(control);
  LRESULT brush = parent ? SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(control)) : 0;
  if (brush != 0) return reinterpret_cast<HBRUSH>(brush);
  return GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
}

HFONT FontOr(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

LRESULT SetControlFont(HWND hwnd, HFONT& slot, WPARAM wParam, LPARAM lParam) {
  slot = reinterpret_cast<HFONT>(wParam);
  if (lParam) InvalidateRect(hwnd, nullptr, true);
  return 0;
}

void SendDrawItem(HWND parent, DRAWITEMSTRUCT& item) {
  if (parent == 0) return;
  SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// For a position on the second byte of a character this gives the first byte; at or past the end
// it gives the text's size.
size_t CharStart(std::string_view text, size_t pos) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = NextChar(text, i) - i;
    if (pos < i + n) return i;
    i += n;
  }
  return text.size();
}

size_t NextChar(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  return pos + ((cp949::IsLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size()) ? 2 : 1);
}

size_t PrevChar(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  // The character holding the byte before `pos` is the previous one, whether it is one or two
  // bytes long.
  return CharStart(text, pos - 1);
}

int32_t TextWidth(HDC dc, std::string_view text) {
  SIZE size;
  if (!GetTextExtentPoint32A(dc, text.data(), static_cast<int32_t>(text.size()), &size)) return 0;
  return size.cx;
}

int32_t FontHeight(HFONT font) {
  font = FontOr(font);
  // 16 stands in when the font has no face to measure.
  return font && font->face ? font->face->height() : 16;
}

// GetKeyState sets the top bit of its signed result while the key is down, which makes it
// negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace controls
}  // namespace plat
