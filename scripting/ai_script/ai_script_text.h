// How the script compiler reads a text: the text padded with line breaks,
// bit sets of its token bytes and of where its lines stop, the tokens of one
// line taken from those bits, and decimal numbers read a word at a time.
// Every line of every script passes here, so nothing is read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/fs/read_buffer.h"
#include "scripting/ai_script/ai_script_keywords.h"

namespace ai_script_text {

// A script text with line breaks after it, to a whole number of 64-byte
// blocks and at least 64 bytes past its end: every block of the bits, every
// 32-byte key load and every 8-byte number load from a token stays inside,
// and the text's last line ends at a break. Its memory is kept from one
// script to the next.
struct PaddedText {
  static constexpr size_t kPad = 64;
  char* bytes = nullptr;
  size_t size = 0;    // of the text
  size_t blocks = 0;  // 64-byte blocks with the padding

  // Room for a text of `n` bytes, to be written at `bytes` and then padded;
  // false when memory runs out.
  bool Reserve(size_t n) {
    blocks = (n + kPad + 63) / 64;
    bytes = reinterpret_cast<char*>(room_.Room(blocks * 64, large_));
    size = bytes ? n : 0;
    return bytes != nullptr;
  }
  // Sets the text's size (at most the room's) and the breaks after it.
  void Pad(size_t n) {
    size = n;
    std::memset(bytes + size, '\n', blocks * 64 - size);
  }
  bool Assign(std::string_view text) {
    if (!Reserve(text.size())) return false;
    std::memcpy(bytes, text.data(), text.size());
    Pad(text.size());
    return true;
  }
  std::string_view View() const { return {bytes, size}; }

 private:
  plat::fs::KeptBuffer room_{size_t{1} << 20};
  std::unique_ptr<uint8_t[]> large_;  // a text beyond the kept size
};

// One bit a byte of a padded text: token bytes (neither a blank, comma or
// tab nor a line stop) and where a line's tokens stop (CR, LF or NUL, which
// cuts a line short).
struct TextBits {
  std::vector<uint64_t> tokens, stops;  // a zero word after the text's

  void Build(const PaddedText& text);
  // The 64 bits of `bits` from bit `at`.
  static uint64_t Window(const uint64_t* bits, size_t at) {
    const size_t word = at >> 6;
    const unsigned shift = at & 63;
    return (bits[word] >> shift) | ((bits[word + 1] << 1) << (63 - shift));
  }
};

// Bits 0 to `last` set.
inline uint64_t BitsThrough(size_t last) { return last >= 63 ? ~uint64_t{0} : (uint64_t{2} << last) - 1; }

inline size_t LowestBit(uint64_t bits) { return static_cast<size_t>(__builtin_ctzll(bits)); }

// The tokens of a line whose stop lies in its first 63 bytes, as every line
// but the longest does: its token bits and token starts in one word each.
// Places are from the line's first byte.
struct ShortLine {
  static constexpr size_t kNone = 63;  // no token starts there
  uint64_t token;   // through the stop (a non-token byte)
  uint64_t starts;  // not yet taken

  ShortLine(uint64_t tokenBits, uint64_t throughStop)
      : token(tokenBits & throughStop), starts(token & ~(token << 1)) {}
  // The next token's start; kNone when none is left.
  size_t Next() {
    const size_t at = LowestBit(starts | uint64_t{1} << 63);
    starts &= starts - 1;
    return at;
  }
  size_t Length(size_t at) const { return LowestBit(~(token >> at)); }
};

// The tokens of any line up to its stop, 64 bytes at a time.
struct LongLine {
  static constexpr size_t kNone = ~size_t{0} >> 1;
  const uint64_t* bits;  // the text's token bits
  size_t from;           // the line's first byte
  size_t stop;           // where its tokens stop, from `from`
  size_t base = 0;       // the window `starts` came from, from `from`
  uint64_t starts;       // that window's token starts not yet taken

  LongLine(const TextBits& text, size_t lineFrom, size_t lineStop)
      : bits(text.tokens.data()), from(lineFrom), stop(lineStop), starts(StartsAt(0)) {}
  // The token starts of the window at `at`; the byte before the line is a
  // break or the text's start, so never a token byte.
  uint64_t StartsAt(size_t at) const {
    const uint64_t token = TextBits::Window(bits, from + at) & BitsThrough(stop - at);
    const uint64_t before = at == 0 ? 0 : TextBits::Window(bits, from + at - 1) & 1;
    return token & ~((token << 1) | before);
  }
  size_t Next() {
    while (starts == 0) {
      base += 64;
      if (base > stop) return kNone;
      starts = StartsAt(base);
    }
    const size_t at = base + LowestBit(starts);
    starts &= starts - 1;
    return at;
  }
  size_t Length(size_t at) const {
    size_t length = 0;
    uint64_t rest;
    while ((rest = ~TextBits::Window(bits, from + at + length)) == 0) length += 64;
    return length + LowestBit(rest);
  }
};

// Decimal with an optional sign at `p` in a padded text (a token, so a
// non-digit follows it); reading stops at the first non-digit. The value
// wraps as a 32-bit word, as the scripts' numbers always have. Up to seven
// digits are read together from one word.
inline int32_t ReadNumber(const char* p) {
  using ai_name_key::Load64;
  const bool negative = *p == '-';
  p += *p == '-' || *p == '+';
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t w = Load64(p);
  // The bytes less '0': the digits' values. A byte below '0' borrows from
  // the byte after it, and a byte of 0x8A or more carries into it, but only
  // bytes after the first non-digit are changed so, which are never read.
  const uint64_t d = w - 0x30 * kOnes;
  // High bit set in the bytes that are not '0'-'9'.
  const uint64_t notDigit = (d | (d + 0x76 * kOnes)) & 0x80 * kOnes;
  uint32_t value = 0;
  if (notDigit != 0) {
    const unsigned digits = static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8;
    if (digits != 0) {
      // The digits to the word's top, as eight with leading zeros, then
      // summed in pairs, fours and the eight.
      uint64_t v = d << (64 - 8 * digits);
      v = (v * 2561) >> 8;
      v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
      value = static_cast<uint32_t>(((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32);
    }
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + uint32_t(*p - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace ai_script_text
