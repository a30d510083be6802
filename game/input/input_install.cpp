#include "game/input/input_install.h"

#include <cstring>
#include <string>

#include "game/input/chat_line.h"
#include "game/input/click_context_ring.h"
#include "game/input/game_input.h"
#include "game/input/layout_calls.h"
#include "game/input/message_line_add.h"
#include "game/input/outside_calls.h"
#include "game/input/view_bookmarks.h"
#include "game/interface/input_state.h"
#include "game/media/sound_requests.h"
#include "game/media/unit_sounds.h"
#include "game/render/render_calls.h"
#include "game/render/text_overlay.h"
#include "game/session/session_calls.h"
#include "w95_lib/app/lib_hooks.h"

namespace {

// One coloured segment and an empty second one.
void SessionMessageLine(const uint8_t colour[3], std::string_view text) {
  std::string message;
  MessageSegmentAppend(message, colour, text);
  message.append(reinterpret_cast<const char*>(colour), 3);
  message.push_back('\0');
  MessageLineAdd(reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint32_t>(message.size()));
}

// A new game (game start and map load): the chat line closed, the message
// lines, bookmarks, groups' double press and scrolling as at the start.
void NewGame() {
  GameInputStateReset();
  std::lock_guard guard(gMessageLineLock);
  std::memset(gMessageLineSlots, 0, sizeof gMessageLineSlots);
}

ChatLineView ChatView() {
  ChatLineView view;
  view.open = gChatLine.open != 0;
  view.target = gChatLine.target;
  view.text = gChatLine.text;
  const char* composing = gInputLayoutCalls.imeComposition();
  view.composition = composing ? composing : "";
  return view;
}

}  // namespace

void GameInputInstall() {
  gLibHooks.ClickContextPush = ClickContextPush;
  gLibHooks.ClickContextPop = ClickContextPop;
  gLibHooks.ClickContextReset = ClickContextReset;
  gSessionCalls.gameInput = GameInput;
  gSessionCalls.messageLineAdd = SessionMessageLine;
  gSessionCalls.viewPositionsClear = NewGame;
  gSessionCalls.viewPositionSet = BookmarkSet;
  gRenderFrameCalls.chatLine = ChatView;
  gRenderFrameCalls.chatLineClose = ChatLineClose;
  // What the game has built of the rest.
  gInputOutsideCalls.playButtonSound = PlayButtonSound;
  gInputOutsideCalls.playUnitSelectSound = PlayUnitSelectSound;
  gInputOutsideCalls.replayPlaying = SessionReplayPlaying;
}
