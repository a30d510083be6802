// The computer players' script language: its keywords, in the order that
// gives each its command number, and the form of the arguments each takes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr int AI_KEYWORD_COUNT = 102;

// What follows a keyword on its line.
enum AiArgKind : int32_t {
  AI_ARGS_NONE = 0,
  AI_ARGS_NUMBER = 1,
  AI_ARGS_TWO_NUMBERS = 2,
  AI_ARGS_THREE_NUMBERS = 3,
  AI_ARGS_LABEL = 4,
  AI_ARGS_LABEL_NUMBER = 5,
  AI_ARGS_LABEL_TWO_NUMBERS = 6,
  AI_ARGS_EIGHT_NUMBERS = 7,
};

struct AiScriptCommand {
  std::string_view keyword;
  AiArgKind kind;
};

extern const AiScriptCommand gAiScriptCommands[AI_KEYWORD_COUNT];

// Command numbers the runner and the compiler name.
enum AiCommand : int32_t {
  AICMD_NULL = 0,
  AICMD_SET_UNIT_MAKE = 27,
  AICMD_SET_COUNTER_UNIT = 33,
  AICMD_GO = 74,
  AICMD_GO_RANDOM = 75,
  AICMD_LOAD_SCENARIO = 96,
  AICMD_UNUSED_SCRIPT = 97,
  AICMD_UNUSE_SCRIPT = 98,
  AICMD_END = 101,
};

// A keyword or label name of at most 31 characters as four zero-padded
// words and its length: the compiler looks every line's keyword and label
// up, and names so held hash and compare a word at a time.
struct AiNameKey {
  uint64_t words[4];
  uint64_t length;
  constexpr bool operator==(const AiNameKey& o) const {
    return ((words[0] ^ o.words[0]) | (words[1] ^ o.words[1]) | (words[2] ^ o.words[2]) | (words[3] ^ o.words[3]) |
            (length ^ o.length)) == 0;
  }
};
inline constexpr size_t AI_NAME_KEY_MOST = 31;

namespace ai_name_key {

inline uint64_t Load64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Eight characters with 'a'-'z' made upper case, the rest as they are.
inline uint64_t Upper(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t low7 = w & ~kHigh;
  const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;    // high bit: >= 'a'
  const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: > 'z'
  const uint64_t lower = atLeastA & ~aboveZ & ~w & kHigh;   // and below 0x80
  return w - (lower >> 2);
}

}  // namespace ai_name_key

namespace ai_name_key {

// 32 bytes kept, then 32 dropped: the mask of `n` characters starts 32 - n in.
alignas(64) inline constexpr uint8_t kKeep[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline const char* KeepMask(size_t n) { return reinterpret_cast<const char*>(kKeep) + 32 - n; }

#if defined(__SSE2__)
// The name as two vectors of sixteen characters: kept bytes, 'a'-'z' less
// 0x20 when `upper` is set (signed compares, so bytes above 127 stay).
inline void NameVectors(const char* p, size_t n, bool upper, __m128i& a, __m128i& b) {
  const char* keep = KeepMask(n);
  a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep)));
  b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 16)));
  if (upper) {
    const auto toUpper = [](__m128i v) {
      const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
      return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    };
    a = toUpper(a);
    b = toUpper(b);
  }
}
#endif

}  // namespace ai_name_key

// The key of the `n` characters at `p` (n at most AI_NAME_KEY_MOST), with
// 'a'-'z' made upper case when `upper` is set. The 32 bytes from `p` must be
// readable: the bytes past the name are loaded and masked off, so keys of
// every length are built alike, without a branch on the length.
inline AiNameKey AiNameKeyAt(const char* p, size_t n, bool upper) {
  using namespace ai_name_key;
  AiNameKey key;
#if defined(__SSE2__)
  // The words out of the registers: a key built as a vector in memory and
  // read back a word at a time would stall.
  __m128i a, b;
  NameVectors(p, n, upper, a, b);
  key.words[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(a));
  key.words[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a)));
  key.words[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(b));
  key.words[3] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(b, b)));
#else
  const char* keep = KeepMask(n);
  uint64_t w0 = Load64(p) & Load64(keep), w1 = Load64(p + 8) & Load64(keep + 8);
  uint64_t w2 = Load64(p + 16) & Load64(keep + 16), w3 = Load64(p + 24) & Load64(keep + 24);
  if (upper) {
    w0 = Upper(w0);
    w1 = Upper(w1);
    w2 = Upper(w2);
    w3 = Upper(w3);
  }
  key.words[0] = w0;
  key.words[1] = w1;
  key.words[2] = w2;
  key.words[3] = w3;
#endif
  key.length = n;
  return key;
}

// The key of `name`'s first AI_NAME_KEY_MOST characters, with 'a'-'z' made
// upper case when `upper` is set.
inline AiNameKey AiNameKeyOf(std::string_view name, bool upper) {
  const size_t n = name.size() < AI_NAME_KEY_MOST ? name.size() : AI_NAME_KEY_MOST;
  char padded[32] = {};
  if (n > 0) std::memcpy(padded, name.data(), n);
  return AiNameKeyAt(padded, n, upper);
}

inline uint32_t AiNameKeyHash(const AiNameKey& key) {
  const uint64_t h = (key.words[0] * 0x9E3779B97F4A7C15ull) ^ (key.words[1] * 0xC2B2AE3D27D4EB4Full) ^
                     (key.words[2] * 0x165667B19E3779F9ull) ^ (key.words[3] * 0x27D4EB2F165667C5ull) ^ key.length;
  return static_cast<uint32_t>(h >> 40);
}

// The keywords by a perfect hash of a key's first sixteen characters and its
// length: no two keywords share a slot (checked when this builds), so a
// lookup reads one slot and one entry and compares once, whatever the word.
inline constexpr uint32_t AI_KEYWORD_HASH_BITS = 9;
constexpr uint32_t AiKeywordHash(uint64_t word0, uint64_t word1, uint64_t length) {
  return static_cast<uint32_t>((((word0 * 0xD3D6C891D8E6E5BDull) ^ word1 ^ length) * 0x5618228E50D05A41ull) >>
                               (64 - AI_KEYWORD_HASH_BITS));
}

struct AiKeywordEntry {
  AiNameKey key;  // of the keyword; entry 0's is empty, which no word's equals
  int32_t command;  // -1 in entry 0
  AiArgKind kind;
};
struct AiKeywordIndex {
  uint8_t slot[1u << AI_KEYWORD_HASH_BITS];  // 1 + the command of the keyword hashed here, 0: none
  AiKeywordEntry entry[1 + AI_KEYWORD_COUNT];
};
extern const AiKeywordIndex gAiKeywordIndex;

// The entry of an upper-case keyword's key, or entry 0 (command -1).
inline const AiKeywordEntry& AiFindKeywordEntry(const AiNameKey& key) {
  const AiKeywordEntry& e =
      gAiKeywordIndex.entry[gAiKeywordIndex.slot[AiKeywordHash(key.words[0], key.words[1], key.length)]];
  return e.key == key ? e : gAiKeywordIndex.entry[0];
}

// The entry of the keyword written as the `n` characters at `p` in either
// case (n at most AI_NAME_KEY_MOST, 32 bytes readable as for AiNameKeyAt),
// or entry 0. The characters are compared as two vectors: a name never holds
// a NUL, so equal zero-padded bytes mean equal lengths too.
inline const AiKeywordEntry& AiFindKeywordAt(const char* p, size_t n) {
#if defined(__SSE2__)
  __m128i a, b;
  ai_name_key::NameVectors(p, n, true, a, b);
  const uint64_t word0 = static_cast<uint64_t>(_mm_cvtsi128_si64(a));
  const uint64_t word1 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a)));
  const AiKeywordEntry& e = gAiKeywordIndex.entry[gAiKeywordIndex.slot[AiKeywordHash(word0, word1, n)]];
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&e.key.words[0]));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&e.key.words[2]));
  const int same = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, low), _mm_cmpeq_epi8(b, high)));
  return same == 0xFFFF ? e : gAiKeywordIndex.entry[0];
#else
  return AiFindKeywordEntry(AiNameKeyAt(p, n, true));
#endif
}

// The command number of an upper-case keyword, or -1.
int32_t AiFindKeyword(std::string_view keyword);
inline int32_t AiFindKeywordKey(const AiNameKey& key) { return AiFindKeywordEntry(key).command; }
