/*
 * Takes one line from the input through the checks to the server and the local view; a refusal
 * returns before anything is sent, but the pictures have by then become codes.
 */
#include "online/lobby/chat_send.h"

#include <string>

#include "multiplayer/windows/lobby_link.h"
#include "online/lobby/chat_edit_emoticons.h"
#include "online/lobby/chat_flood.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/lobby_calls.h"
#include "platform/win/window.h"

void send_chat_line(plat::HWND owner, plat::HWND chat, const char* whisper, const LobbyColour& nameColour,
                    const LobbyColour& textColour) {
  const std::string text = ChatEditGetText(chat);
  // Tested before the flood check, so an overlong line does not raise the counter. The whisper
  // prefix is not counted.
  if (text.size() > kChatTextMax) return;
  if (!chat_flood_check(text, owner)) return;
  const std::string prefix = whisper != nullptr ? "/w " + std::string(whisper) + " " : std::string();
  if (text.empty() && prefix.empty()) return;
  const std::string name = gLobbyCalls.localPlayerName() + "> ";
  LobbyLinkSend(LobbyBuildChatRequest({nameColour, name, textColour, prefix + text}));
  ChatLinePost(owner, ChatLineBytes({20, 200, 20}, name, 0, {200, 200, 200}, prefix + text, 0));
  plat::SetWindowText(chat, "");
}
