// CP949 <-> Unicode conversion over the generated code table.
#include "platform/cp949/cp949.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp949/cp949_table.h"

namespace plat::cp949 {
namespace {

using detail::kLeadCount;
using detail::kLeadFirst;
using detail::kToUnicode;
using detail::kTrailCount;
using detail::kTrailFirst;

constexpr char32_t kReplacement = 0xFFFD;

// Code point of the pair (lead, trail); 0 when unmapped or either byte is out of
// range.
inline unsigned Lookup(unsigned lead, unsigned trail) {
  const unsigned row = lead - kLeadFirst;
  const unsigned column = trail - kTrailFirst;
  if (row >= kLeadCount || column >= kTrailCount) return 0;
  return kToUnicode[row][column];
}

// One step of decoding at s[i], i < n. Mapped pairs take two bytes; an unmapped
// pair takes its trail byte along only when that is a non-ASCII trail byte, so
// an ASCII character (a NUL above all) after a stray lead byte survives.
inline Decoded DecodeAt(const char* s, size_t n, size_t i) {
  const unsigned b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) return {b, 1, true};
  if (i + 1 < n) {
    const unsigned t = static_cast<uint8_t>(s[i + 1]);
    if (const unsigned cp = Lookup(b, t)) return {cp, 2, true};
    if (b >= 0x81 && b <= 0xFE && t >= 0x81 && t <= 0xFE) return {kReplacement, 2, false};
  }
  return {kReplacement, 1, false};
}

// Writes the UTF-8 form of cp and returns the position after it.
inline char* PutUtf8(char* o, char32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
}

// One UTF-8 sequence read at s[0] (a byte >= 0x80), n >= 1 bytes available.
// An ill-formed sequence reports the length of its maximal subpart, so that each
// such subpart is replaced once (the usual practice for UTF-8 decoders).
struct Utf8Step {
  char32_t cp;
  size_t length;
  bool valid;
};
inline Utf8Step ReadUtf8(const char* s, size_t n) {
  const unsigned b0 = static_cast<uint8_t>(s[0]);
  size_t need;
  char32_t cp;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;       // no overlong forms
    else if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;       // no overlong forms
    else if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kReplacement, 1, false};
  }
  for (size_t k = 1; k <= need; ++k) {
    if (k >= n) return {kReplacement, k, false};
    const unsigned c = static_cast<uint8_t>(s[k]);
    if (c < lo || c > hi) return {kReplacement, k, false};
    cp = (cp << 6) | (c & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return {cp, need + 1, true};
}

// Code point -> (lead << 8 | trail) for the BMP, 0 where unmapped; built from
// the code table on first use.
struct ReverseTable {
  uint16_t code[0x10000] = {};
  ReverseTable() {
    for (unsigned row = 0; row < kLeadCount; ++row) {
      for (unsigned column = 0; column < kTrailCount; ++column) {
        if (const unsigned cp = kToUnicode[row][column]) {
          code[cp] = static_cast<uint16_t>(((kLeadFirst + row) << 8) | (kTrailFirst + column));
        }
      }
    }
  }
};
const uint16_t* Reverse() {
  static const ReverseTable table;
  return table.code;
}

// The UTF-8 form of every pair, built from the code table on first use: the
// two or three bytes in memory order followed by the length in the fourth
// byte, 0 where the pair is unmapped. Every mapped code point is at least U+0080.
struct Utf8Table {
  uint32_t entry[kLeadCount][kTrailCount] = {};
  Utf8Table() {
    for (unsigned row = 0; row < kLeadCount; ++row) {
      for (unsigned column = 0; column < kTrailCount; ++column) {
        if (const unsigned cp = kToUnicode[row][column]) {
          char bytes[4] = {};
          bytes[3] = static_cast<char>(PutUtf8(bytes, cp) - bytes);
          std::memcpy(&entry[row][column], bytes, 4);
        }
      }
    }
  }
  static unsigned Length(uint32_t entry) {
    if constexpr (std::endian::native == std::endian::little) return entry >> 24;
    return entry & 0xFF;
  }
};
const Utf8Table& Utf8() {
  static const Utf8Table table;
  return table;
}

// Two-byte code of a code point >= U+0080, 0 when unmapped.
inline unsigned EncodePair(const uint16_t* reverse, char32_t cp) {
  return cp < 0x10000 ? reverse[cp] : 0;
}

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Copies eight bytes from s to o and returns how many of them, from the first,
// are ASCII other than NUL (0..8).
inline size_t AsciiRun8(const char* s, char* o) {
  uint64_t word;
  std::memcpy(&word, s, 8);
  std::memcpy(o, &word, 8);
  // The high bit is set in each byte >= 0x80 and in each NUL byte; a borrow out
  // of a NUL may also mark bytes after it, but never one before it.
  const uint64_t stops = (word | (word - kOnes)) & kHighs;
  if (stops == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(stops)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(stops)) / 8;
  }
}

}  // namespace

bool IsLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t step = IsLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + step > maxBytes) break;
    end += step;
  }
  return text.substr(0, end);
}

Decoded DecodeOne(std::string_view bytes) {
  if (bytes.empty()) return {0, 0, false};
  return DecodeAt(bytes.data(), bytes.size(), 0);
}

Encoded EncodeOne(char32_t cp) {
  if (cp < 0x80) return {{static_cast<char>(cp), 0}, 1};
  const unsigned code = EncodePair(Reverse(), cp);
  if (code == 0) return {{0, 0}, 0};
  return {{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}, 2};
}

std::string ToUtf8(std::string_view cp949) {
  const char* s = cp949.data();
  const size_t n = cp949.size();
  const Utf8Table& table = Utf8();
  // Valid text needs at most 1.5 output bytes per input byte (a pair becomes at
  // most 3 bytes, ASCII stays 1), so the fast loop below never checks for room
  // while the buffer holds 1.5 bytes for every input byte left. Only the slow
  // steps for invalid bytes (1 byte in, 3 out) use up that margin; after each of
  // them the buffer is grown back to it when needed.
  constexpr size_t kSlack = 16;  // the fast loop stores up to 8 bytes at a time
  auto room = [n](size_t i) { return (n - i) + (n - i) / 2 + kSlack; };
  std::string out;
  out.resize(room(0));
  char* o = out.data();
  char* end = out.data() + out.size();
  size_t i = 0;
  for (;;) {
    // Valid text: runs of pairs, and runs of ASCII eight bytes at a time where
    // they are long enough. Anything else (a NUL, an invalid byte, the last
    // byte) leaves the loop.
    while (i + 1 < n) {
      const unsigned b = static_cast<uint8_t>(s[i]);
      if (b >= 0x80) {
        const unsigned row = b - kLeadFirst;
        const unsigned column = static_cast<uint8_t>(s[i + 1]) - kTrailFirst;
        if ((row >= kLeadCount) | (column >= kTrailCount)) break;
        const uint32_t entry = table.entry[row][column];
        if (entry == 0) break;
        std::memcpy(o, &entry, 4);  // the fourth byte is scratch
        o += Utf8Table::Length(entry);
        i += 2;
        continue;
      }
      if (n - i >= 8) {
        // Up to eight ASCII bytes: all of them are stored, and the position
        // moves past those before the first non-ASCII byte or NUL.
        const size_t run = AsciiRun8(s + i, o);
        if (run == 0) break;  // a NUL
        o += run;
        i += run;
        continue;
      }
      if (b == 0) break;
      *o++ = static_cast<char>(b);
      ++i;
    }
    if (i >= n || s[i] == 0) break;
    const Decoded d = DecodeAt(s, n, i);
    o = PutUtf8(o, d.cp);
    i += static_cast<size_t>(d.length);
    const size_t written = static_cast<size_t>(o - out.data());
    if (static_cast<size_t>(end - o) < room(i)) {
      out.resize(std::max(written + room(i), 2 * out.size()));
      o = out.data() + written;
      end = out.data() + out.size();
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::u32string ToUtf32(std::string_view cp949) {
  const char* s = cp949.data();
  const size_t n = cp949.size();
  std::u32string out;
  out.resize(n);  // never more code points than bytes
  size_t count = 0;
  for (size_t i = 0; i < n && s[i] != 0;) {
    const Decoded d = DecodeAt(s, n, i);
    out[count++] = d.cp;
    i += static_cast<size_t>(d.length);
  }
  out.resize(count);
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  const char* s = utf8.data();
  const size_t n = utf8.size();
  const uint16_t* reverse = Reverse();
  // Every step writes no more bytes than it reads; the slack covers the
  // eight-byte stores of ASCII runs.
  constexpr size_t kSlack = 8;
  std::string out;
  out.resize(n + kSlack);
  char* o = out.data();
  size_t i = 0;
  while (i < n) {
    const unsigned b = static_cast<uint8_t>(s[i]);
    if (b >= 0x80) {
      // Three-byte sequences (Hangul, hanja, most symbols) that map, directly;
      // everything else through the full reader.
      if ((b & 0xF0) == 0xE0 && n - i >= 3) {
        const unsigned c1 = static_cast<uint8_t>(s[i + 1]);
        const unsigned c2 = static_cast<uint8_t>(s[i + 2]);
        const unsigned cp = ((b & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
        // Overlong forms (below U+0800) must not map; surrogates map to nothing.
        const unsigned code = ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80 && cp >= 0x800) ? reverse[cp] : 0;
        if (code != 0) {
          o[0] = static_cast<char>(code >> 8);
          o[1] = static_cast<char>(code & 0xFF);
          o += 2;
          i += 3;
          continue;
        }
      }
      const Utf8Step u = ReadUtf8(s + i, n - i);
      i += u.length;
      const unsigned code = u.valid ? EncodePair(reverse, u.cp) : 0;
      if (code != 0) {
        *o++ = static_cast<char>(code >> 8);
        *o++ = static_cast<char>(code & 0xFF);
      } else {
        *o++ = '?';
      }
      continue;
    }
    if (n - i >= 8) {
      const size_t run = AsciiRun8(s + i, o);
      if (run == 0) break;  // a NUL
      o += run;
      i += run;
      continue;
    }
    if (b == 0) break;
    *o++ = static_cast<char>(b);
    ++i;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const unsigned b = static_cast<uint8_t>(bytes[i]);
    if (b == 0) return false;
    if (b < 0x80) {
      ++i;
      continue;
    }
    const Utf8Step u = ReadUtf8(bytes.data() + i, bytes.size() - i);
    if (!u.valid) return false;
    i += u.length;
  }
  return true;
}

std::optional<std::string> NameToUtf8(std::string_view cp949) {
  const char* s = cp949.data();
  const size_t n = cp949.size();
  std::string out;
  out.reserve(n + n / 2);
  char buffer[4];
  for (size_t i = 0; i < n;) {
    const Decoded d = DecodeAt(s, n, i);
    if (!d.valid || d.cp == 0) return std::nullopt;
    out.append(buffer, PutUtf8(buffer, d.cp));
    i += static_cast<size_t>(d.length);
  }
  return out;
}

std::optional<std::string> NameFromUtf8(std::string_view utf8) {
  const char* s = utf8.data();
  const size_t n = utf8.size();
  const uint16_t* reverse = Reverse();
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    const unsigned b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
      if (b == 0) return std::nullopt;
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const Utf8Step u = ReadUtf8(s + i, n - i);
    if (!u.valid) return std::nullopt;
    const unsigned code = EncodePair(reverse, u.cp);
    if (code == 0) return std::nullopt;
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
    i += u.length;
  }
  return out;
}

}  // namespace plat::cp949
