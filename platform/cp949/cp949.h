// CP949 (Unified Hangul Code, as Windows code page 949 maps it) to and from UTF-8.
//
// Texts stay CP949 bytes everywhere in the system; they are converted only at the
// edges (the screen's font rasteriser, Qt windows, file names on disk).
//
// Two modes:
//  - text: never fails. Input ends at the first NUL or at the end of the view,
//    whichever comes first, and a lead byte at the very end is never paired with
//    whatever lies beyond. Invalid or unmapped bytes become U+FFFD (decoding) or
//    '?' (encoding).
//  - name: strict. Anything that does not convert exactly is refused
//    (std::nullopt), so that a file name never changes meaning on its way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::cp949 {

// One decoded character: the code point and how many input bytes it used
// (1 or 2). An invalid sequence yields U+FFFD and consumes one byte, or two when
// the lead byte is valid and the trail byte lies in the trail range but is unmapped.
struct Decoded {
  char32_t cp;
  int length;
  bool valid;
};
Decoded DecodeOne(std::string_view bytes);

// The CP949 bytes of one code point (1 or 2 bytes), or 0 bytes when unmapped.
struct Encoded {
  char bytes[2];
  int length;
};
Encoded EncodeOne(char32_t cp);

std::string ToUtf8(std::string_view cp949);      // text mode
std::string FromUtf8(std::string_view utf8);     // text mode; invalid UTF-8 -> '?'
std::u32string ToUtf32(std::string_view cp949);  // text mode

std::optional<std::string> NameToUtf8(std::string_view cp949);   // strict
std::optional<std::string> NameFromUtf8(std::string_view utf8);  // strict

// True when b can start a two-byte character.
bool IsLeadByte(uint8_t b);

}  // namespace plat::cp949
