// How the script compiler reads a text: a padded copy, bit sets of where its
// tokens start and end and where its lines stop, the tokens of one line taken
// from those bits, and decimal numbers read a word at a time. Every line of
// every script passes here, so nothing is copied or read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "scripting/ai_script/ai_script_keywords.h"

namespace ai_script_text {

// A script text copied with line breaks after it, to a whole number of
// 64-byte blocks and at least 64 bytes past its end: every block of the bits,
// every 32-byte key load and every 8-byte number load from a token stays
// inside, and the text's last line ends at a break.
struct PaddedText {
  static constexpr size_t kPad = 64;
  std::vector<char> bytes;
  size_t size = 0;  // of the text
  void Assign(std::string_view text) {
    size = text.size();
    bytes.resize((size + kPad + 63) / 64 * 64);
    std::memcpy(bytes.data(), text.data(), size);
    std::memset(bytes.data() + size, '\n', bytes.size() - size);
  }
  std::string_view View() const { return {bytes.data(), size}; }
};

// One bit a byte of a padded text: the edges of tokens (runs of bytes that
// are neither a blank, comma or tab nor a line stop: the first byte of each
// and the byte after it) and where a line's tokens stop (CR, LF or NUL,
// which cuts a line short).
struct TextBits {
  std::vector<uint64_t> edges, stops;  // a zero word after the text's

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

// The token edges of one line, taken in order (a token's start, then the
// byte after it), 64 at a time from the bit sets: one window for every line
// but the longest.
struct LineEdges {
  static constexpr size_t kNone = ~size_t{0} >> 1;  // no edge left before the stop
  const uint64_t* bits;  // the text's edges
  size_t from;           // the line's first byte
  size_t stop;           // where its tokens stop, from `from`
  size_t base;           // the window that `left` came from, from `from`
  uint64_t left;         // that window's edges not yet taken

  LineEdges(const TextBits& text, size_t lineFrom, size_t lineStop)
      : bits(text.edges.data()), from(lineFrom), stop(lineStop), base(0),
        left(TextBits::Window(bits, lineFrom) & BitsThrough(lineStop)) {}

  size_t Take() {
    while (left == 0) {
      base += 64;
      if (base > stop) return kNone;
      left = TextBits::Window(bits, from + base) & BitsThrough(stop - base);
    }
    const size_t at = base + static_cast<size_t>(__builtin_ctzll(left));
    left &= left - 1;
    return at;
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
  // Non-zero bytes: not '0'-'9' (high nibble not 3, or low nibble above 9).
  const uint64_t notDigit = ((w & 0xF0 * kOnes) ^ 0x30 * kOnes) | (((w & 0x0F * kOnes) + 0x06 * kOnes) & 0xF0 * kOnes);
  uint32_t value = 0;
  if (notDigit != 0) {
    const unsigned digits = static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8;
    if (digits != 0) {
      // The digits to the word's top, as eight with leading zeros, then
      // summed in pairs, fours and the eight.
      uint64_t v = (w & 0x0F * kOnes) << (64 - 8 * digits);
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
