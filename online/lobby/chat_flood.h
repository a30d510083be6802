// The chat's flood limit: lines typed too quickly, or repeating the last one,
// raise a counter; at five the chat is blocked for a minute and the user
// reads one red line about it. Process-wide, window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

inline constexpr uint32_t kChatFloodQuickMs = 600;
inline constexpr uint32_t kChatFloodLimit = 5;
inline constexpr uint32_t kChatFloodBlockMs = 60000;
inline constexpr uint32_t kChatFloodText = 81;   // menu text of the block

struct ChatFloodState {
  uint32_t lastTime = 0;       // of the last accepted line
  std::string lastText;        // the last accepted line
  uint32_t counter = 0;
  bool allowed = true;
  uint32_t blockEnd = 0;
};
extern ChatFloodState gChatFlood;

// The lobby opens: the last line counts as sent now and the counter is 0.
void ChatFloodReset(uint32_t now);
// True when `text` may be sent (it is then recorded). On the refusal that
// starts a block the red line goes to `lobby` (none when 0).
bool chat_flood_check(std::string_view text, plat::HWND lobby);
