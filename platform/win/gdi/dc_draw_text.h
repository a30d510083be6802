// Formatted text in a rectangle: one line aligned and centred, or text broken
// into lines at blanks (and inside a word that is wider than the rectangle,
// always between whole characters), with '&' prefixes taken out unless asked
// not to. Texts are CP949 bytes.
#pragma once

#include <cstdint>

#include "platform/win/gdi/dc.h"

namespace plat {

constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;

// Draws `length` bytes of `text` (-1: up to its NUL) in the rectangle with the
// context's font, colours and background mode, clipped to the rectangle
// unless DT_NOCLIP. DT_VCENTER and DT_BOTTOM apply to one line
// (DT_SINGLELINE). Lines end at CR LF or LF, and with DT_WORDBREAK where the
// next word would pass the right edge. DT_CALCRECT draws nothing and sets
// the rectangle's right and bottom to what the text needs. Returns the height
// of the text, 0 on failure.
int32_t DrawTextA(HDC dc, const char* text, int32_t length, Rect* rect, uint32_t format);

}  // namespace plat
