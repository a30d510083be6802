// The chat line's cheat codes: a text whose length and hash match an entry of
// the code table sends the cheat command with the entry's action.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int CHEAT_ENTRIES = 34;
inline constexpr uint32_t CHEAT_NEVER = 65535;  // a length no text has
inline constexpr int32_t CHEAT_NO_ACTION = -1;

struct CheatEntry {
  uint32_t length;
  uint32_t hash;
};
extern const CheatEntry kCheatTable[CHEAT_ENTRIES];
extern const int32_t kCheatActions[CHEAT_ENTRIES];

// The sum over the text's bytes of (byte XOR n), n the text's length for the
// first byte counting down to 1 for the last.
constexpr uint32_t CheatHash(std::string_view text) {
  uint32_t hash = 0;
  uint32_t n = static_cast<uint32_t>(text.size());
  for (char c : text) hash += static_cast<uint8_t>(c) ^ n--;
  return hash;
}

// Tests the chat text: true when it is a cheat code whose action is allowed
// here, after the command has been sent.
bool CheatCheck();
