/*
 * Keeps one process-wide record of the last accepted line and a counter that rises on quick or
 * repeated lines and falls by one on others.
 */
#include "online/lobby/chat_flood.h"

#include "multiplayer/skin/menu_text_table.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/lobby_calls.h"

ChatFloodState gChatFlood;

// A running block survives this, because allowed and blockEnd stay as they are.
void ChatFloodReset(uint32_t now) {
  gChatFlood.lastTime = now;
  gChatFlood.counter = 0;
}

bool chat_flood_check(std::string_view text, plat::HWND lobby) {
  if (text.empty()) return false;
  ChatFloodState& f = gChatFlood;
  const uint32_t now = gLobbyCalls.timerNow();
  const uint32_t elapsed = now - f.lastTime;
  if (!f.allowed) {
    // The clock wraps: "before the end" is judged on the difference.
    if (static_cast<int32_t>(now - f.blockEnd) < 0) return false;
    f.counter = 0;
    f.allowed = true;
  }
  if (elapsed < kChatFloodQuickMs || text == f.lastText) {
    ++f.counter;
  } else if (f.counter > 0) {
    --f.counter;
  }
  // From 0, five quick lines in a row reach the limit, so the fifth is itself refused and is not
  // recorded as the last line.
  if (f.counter >= kChatFloodLimit) {
    f.allowed = false;
    f.blockEnd = now + kChatFloodBlockMs;
    if (lobby != 0) LobbyColourLine(lobby, MenuText(kChatFloodText), 250, 0, 0);
    return false;
  }
  f.lastText = text;
  f.lastTime = now;
  return true;
}
