/*
 * Turns a padded script text into two bit sets, a bit for each byte, one word of each set per
 * 64-byte block, so that lines and tokens can be found by bit scans.
 */
#include "scripting/ai_script/ai_script_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ai_script_text {

namespace {

// The class bits of 16 bytes: token bytes and stops.
void ClassBits(const char* p, uint32_t& token, uint32_t& stop) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  const __m128i st = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                  _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  stop = static_cast<uint32_t>(_mm_movemask_epi8(st));
  // The complement also sets bits 16 to 31; unmasked, they would mark false tokens in the next
  // piece when Build joins the four.
  token = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(sep, st))) & 0xFFFFu;
#else
  token = stop = 0;
  for (uint32_t i = 0; i < 16; ++i) {
    const char c = p[i];
    const bool s = c == '\r' || c == '\n' || c == '\0';
    stop |= uint32_t{s} << i;
    token |= uint32_t{!s && c != ' ' && c != ',' && c != '\t'} << i;
  }
#endif
}

}  // namespace

void TextBits::Build(const PaddedText& text) {
  const size_t words = text.blocks;
  // Window reads the word after the one asked for, even at shift 0, hence one extra.
  tokens.resize(words + 1);
  stops.resize(words + 1);
  for (size_t word = 0; word < words; ++word) {
    uint64_t token = 0, stop = 0;
    for (size_t piece = 0; piece < 4; ++piece) {
      uint32_t t, s;
      ClassBits(text.bytes + word * 64 + piece * 16, t, s);
      // Byte 37 of a block is bit 5 of piece 2, so it lands at 32 + 5.
      token |= uint64_t{t} << (piece * 16);
      stop |= uint64_t{s} << (piece * 16);
    }
    tokens[word] = token;
    stops[word] = stop;
  }
  // Resizing keeps old elements, so after a longer text this word could still hold its bits.
  tokens[words] = stops[words] = 0;
}

}  // namespace ai_script_text
