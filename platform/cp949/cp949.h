// CP949 (Unified Hangul Code, as Windows code page 949 maps it) to and from UTF-8.
//
// Texts stay CP949 bytes everywhere in the system; they are converted only at the
// edges (the screen's font rasteriser, Qt windows, file names on disk).
//
// Bytes 0x00..0x7F are ASCII. Bytes 0x81..0xFE lead a two-byte code whose trail
// byte is 0x41..0x5A, 0x61..0x7A or 0x81..0xFE; a trail byte that looks like an
// ASCII letter belongs to its pair (0x81 0x41 is U+AC02). 0x80 and 0xFF are never
// valid. The user-defined rows map as Windows maps them: 0xC9A1..0xC9FE to
// U+E000..U+E05D and 0xFEA1..0xFEFE to U+E05E..U+E0BB. The mapping is a
// generated table (cp949_table.cpp, made by gen/make_table.py).
//
// Two modes:
//  - text: never fails. Input ends at the first NUL or at the end of the view,
//    whichever comes first, and a lead byte at the very end is never paired with
//    whatever lies beyond. Nothing is read outside the view and nothing after the
//    first NUL affects the result. Invalid or unmapped bytes become U+FFFD
//    (decoding) or '?' (encoding; one '?' per unmapped code point and per
//    maximal ill-formed UTF-8 subsequence).
//  - name: strict. Anything that does not convert exactly is refused
//    (std::nullopt): invalid or unmapped bytes or code points, invalid UTF-8,
//    an embedded NUL. A name that converts comes back unchanged when converted
//    the other way, so a file name never changes meaning on its way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::cp949 {

// One decoded character: the code point and how many input bytes it used
// (1 or 2). An invalid sequence yields U+FFFD and consumes one byte, or two when
// the lead byte is valid and the trail byte lies in the non-ASCII trail range
// (0x81..0xFE) but the pair is unmapped. An ASCII byte after a lead byte (NUL
// included) is never swallowed by an unmapped pair: it is decoded on its own
// next. A NUL decodes as U+0000 (length 1, valid); an empty view gives
// {0, 0, false}.
struct Decoded {
  char32_t cp;
  int length;
  bool valid;
};
Decoded DecodeOne(std::string_view bytes);

// The CP949 bytes of one code point (1 or 2 bytes), or 0 bytes when unmapped.
// U+0000..U+007F encode as themselves.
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

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF) and hold no NUL.
bool IsValidUtf8(std::string_view bytes);

// True when b can start a two-byte character (0x81..0xFE).
bool IsLeadByte(uint8_t b);

// The longest start of `text` of at most `maxBytes` bytes that ends on a
// character boundary: a two-byte character that would be cut is left out
// whole.
std::string_view CutToBytes(std::string_view text, size_t maxBytes);

}  // namespace plat::cp949
