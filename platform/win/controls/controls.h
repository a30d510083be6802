// The standard controls of the window system: the classes "button",
// "static", "edit", "listbox", "combobox", "scrollbar" and "chatedit" (the
// chat input that holds pictures), on CP949 byte strings, drawn through the
// device context with the colours and brushes that their parents give in
// answer to WM_CTLCOLOR*, and owner-drawn through WM_DRAWITEM where their
// styles ask for it.
//
// Every control keeps its state beside its window; a control's own font is
// the one WM_SETFONT gave it, else the stock system font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"

namespace plat {

// Registers the control classes (window thread, after WindowSystemInit).
// Registering again does nothing.
void RegisterStandardControls();

// System colours that controls draw with when their parent gives none.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
COLORREF GetSysColor(int index);
// A brush of the colour that is never freed (null for an unknown index).
HBRUSH GetSysColorBrush(int index);

// Copies `text` into a caller's buffer of `size` bytes: at most size - 1
// bytes of text, cut before a double-byte character that would not fit
// whole, then the terminator. Returns the bytes of text written (0 and
// nothing written when size is 0 or the buffer is null).
size_t CopyTextToBuffer(std::string_view text, char* buffer, size_t size);

// The longest prefix of `text` of at most `limit` bytes that ends on a whole
// character (CP949: a lead byte takes the byte after it).
size_t WholeCharPrefix(std::string_view text, size_t limit);

// `text` as it fits `width` pixels in the device context's font: whole, or
// cut on a character boundary with "..." after it.
std::string TextFittedWithEllipsis(HDC dc, const std::string& text, int32_t width);

}  // namespace plat
