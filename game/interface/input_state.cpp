/*
 * Defines the click, chat, group-key, bookmark and scroll globals; GameInputStateReset repeats
 * their start values, so a change to one has to be made in both places.
 */
#include "game/interface/input_state.h"

ClickContext gClick;
uint32_t gInputLock = 0;
ChatLine gChatLine;
uint32_t gChatDefaultTarget = CHAT_TO_ALL;
uint32_t gChatRecipients = 0;
uint32_t gLastGroupKey = 0;
uint32_t gLastGroupTime = 0;
ViewBookmark gViewBookmarks[VIEW_BOOKMARKS];
ScrollState gScroll;

void GameInputStateReset() {
  gClick = {};
  gInputLock = 0;
  gChatLine = {};
  gChatDefaultTarget = CHAT_TO_ALL;
  gChatRecipients = 0;
  gLastGroupKey = 0;
  gLastGroupTime = 0;
  for (ViewBookmark& b : gViewBookmarks) b = {};
  gScroll = {};
}
