// The interface's keyboard and chat: the click context, groups, bookmarks and the chat line.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

// What a mouse event meant on the game side at the moment it was queued: the
// targeting mode, the right-click order the cursor showed, what the pointer
// hovered (kind and object) and the building a placement mode would build
// (type - 96). Five words, in this order.
struct FEN_PACKED ClickContext {
  uint32_t targetingMode;
  uint32_t cursorOrder;
  uint32_t hoverKind;
  uint32_t hoverObject;
  uint32_t placeBuilding;
};
FEN_RECORD_SIZE(ClickContext, 20);

// The context of the mouse event being handled (game thread): the mouse
// handlers read it instead of the live words.
extern ClickContext gClick;

// Nonzero while the scenario has taken the player's input away.
extern uint32_t gInputLock;

// Chat targets.
enum : uint8_t {
  CHAT_TO_RECIPIENTS = 0,
  CHAT_TO_ALLIES = 1,
  CHAT_TO_OTHERS = 2,
  CHAT_TO_ALL = 3,
  CHAT_TO_LOCAL = 4,
};
inline constexpr uint32_t CHAT_LINE_CHARS = 49;

struct ChatLine {
  uint8_t open = 0;
  uint8_t caret = 0;
  uint8_t target = 0;
  char text[CHAT_LINE_CHARS + 1] = {};
};
extern ChatLine gChatLine;
// The target taken without a modifier key (3 at game start) and the player
// bit mask of target 0; both set on the chat page.
extern uint32_t gChatDefaultTarget;
extern uint32_t gChatRecipients;

// The last group key and when it was pressed (ms), for the double press.
extern uint32_t gLastGroupKey;
extern uint32_t gLastGroupTime;

// Twelve remembered view positions; x = -1 marks an empty slot.
struct ViewBookmark {
  int32_t x = -1;
  int32_t y = -1;
};
inline constexpr int VIEW_BOOKMARKS = 12;
extern ViewBookmark gViewBookmarks[VIEW_BOOKMARKS];

// Scrolling: whether the view scrolled this frame, the acceleration step
// 0-7, the edges the pointer scrolled by (8 left, 2 right, 1 top, 4 bottom)
// and the replay limiter's last 31 ms slot.
struct ScrollState {
  uint8_t scrolled = 0;
  // Arrow keys pressed since the last frame's scroll (bit 0 left, 1 right,
  // 2 up, 3 down): a tap released before the frame read the keys still
  // scrolls once.
  uint8_t arrowsPressed = 0;
  uint32_t accel = 0;
  uint32_t cursorCode = 0;
  uint32_t lastSlot = 0xFFFFFFFF;
};
extern ScrollState gScroll;

// Every word above back to its game-start value (game start and tests).
void GameInputStateReset();
