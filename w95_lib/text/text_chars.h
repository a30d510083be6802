// Character steps and comparisons over CP949 texts, as the text readers scan
// them. A double-byte character is a lead byte (0x81..0xFE) followed by a
// trail byte (0x41..0x5A, 0x61..0x7A or 0x81..0xFE); it is always taken whole,
// so a trail byte that looks like an ASCII letter is never taken for a
// delimiter, a keyword letter or a line's first character. A lead byte that is
// not followed by a trail byte (a line end, a NUL, the end of the text) stands
// alone and never swallows what follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text_chars {

// The same bytes as plat::cp949::IsLeadByte, inline because the scanners ask
// for every byte of a text.
inline bool IsLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

inline bool IsTrailByte(uint8_t b) {
  return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// 2 when p[0] and p[1] (p + 1 below end) form a double-byte character, else 1.
inline size_t CharLength(const char* p, const char* end) {
  if (end - p >= 2 && IsLeadByte(static_cast<uint8_t>(p[0])) && IsTrailByte(static_cast<uint8_t>(p[1]))) {
    return 2;
  }
  return 1;
}

inline uint8_t FoldAscii(uint8_t b) { return (b >= 'A' && b <= 'Z') ? static_cast<uint8_t>(b + ('a' - 'A')) : b; }

// Equal without regard to the case of ASCII letters; the bytes of a
// double-byte character are compared exactly (0x81 0x41 and 0x81 0x61 are two
// different Hangul syllables).
inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const char* p = a.data();
  const char* end = p + a.size();
  const char* q = b.data();
  while (p < end) {
    if (CharLength(p, end) == 2) {
      if (p[0] != q[0] || p[1] != q[1]) return false;
      p += 2;
      q += 2;
    } else {
      if (FoldAscii(static_cast<uint8_t>(*p)) != FoldAscii(static_cast<uint8_t>(*q))) return false;
      ++p;
      ++q;
    }
  }
  return true;
}

// The archive reader's old failure value: a member whose whole text is "NULL",
// in any letter case, counts as a member that could not be read.
inline bool IsNullText(const char* text) { return text != nullptr && EqualNoCase(text, "NULL"); }

}  // namespace text_chars
