// The computer players' script language: its keywords, in the order that
// gives each its command number, and the form of the arguments each takes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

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
// up, and names so held hash and compare a word at a time. The key is built
// in registers.
struct AiNameKey {
  uint64_t words[4];
  uint64_t length;
  bool operator==(const AiNameKey& o) const {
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

inline uint64_t Load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The `r` bytes at `p` (0-8) as a word, reading none beyond them; with
// `before` set the eight bytes ending at p + r are readable.
inline uint64_t Part(const char* p, size_t r, bool before) {
  if (r >= 8) return Load64(p);
  if (r == 0) return 0;
  if (before) return Load64(p + r - 8) >> (8 * (8 - r));
  if (r >= 4) return Load32(p) | (Load32(p + r - 4) << (8 * (r - 4)));
  return uint64_t{static_cast<uint8_t>(p[0])} | (uint64_t{static_cast<uint8_t>(p[r / 2])} << (8 * (r / 2))) |
         (uint64_t{static_cast<uint8_t>(p[r - 1])} << (8 * (r - 1)));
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

// The key of `name`'s first AI_NAME_KEY_MOST characters, with 'a'-'z' made
// upper case when `upper` is set.
inline AiNameKey AiNameKeyOf(std::string_view name, bool upper) {
  using namespace ai_name_key;
  const size_t n = name.size() < AI_NAME_KEY_MOST ? name.size() : AI_NAME_KEY_MOST;
  const char* p = name.data();
  // Word by word in locals: building the key in memory and reading it back
  // whole would stall.
  uint64_t w0 = Part(p, n, false), w1 = 0, w2 = 0, w3 = 0;
  if (n > 8) w1 = Part(p + 8, n - 8 < 8 ? n - 8 : 8, true);
  if (n > 16) w2 = Part(p + 16, n - 16 < 8 ? n - 16 : 8, true);
  if (n > 24) w3 = Part(p + 24, n - 24, true);
  if (upper) {
    w0 = Upper(w0);
    w1 = Upper(w1);
    w2 = Upper(w2);
    w3 = Upper(w3);
  }
  AiNameKey key;
  key.words[0] = w0;
  key.words[1] = w1;
  key.words[2] = w2;
  key.words[3] = w3;
  key.length = n;
  return key;
}

inline uint32_t AiNameKeyHash(const AiNameKey& key) {
  const uint64_t h = (key.words[0] * 0x9E3779B97F4A7C15ull) ^ (key.words[1] * 0xC2B2AE3D27D4EB4Full) ^
                     (key.words[2] * 0x165667B19E3779F9ull) ^ (key.words[3] * 0x27D4EB2F165667C5ull) ^ key.length;
  return static_cast<uint32_t>(h >> 40);
}

// The command number of an upper-case keyword, or -1.
int32_t AiFindKeyword(std::string_view keyword);
int32_t AiFindKeywordKey(const AiNameKey& key);
