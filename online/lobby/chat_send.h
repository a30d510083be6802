// Sending a chat line from the lobby's chat input: the pictures become their
// codes, the flood limit judges the text, the line goes to the server and
// its echo to the chat view, and the input is emptied.
#pragma once

#include "multiplayer/net/lobby_chat.h"
#include "platform/win/win_types.h"

// `whisper` names the user a whispered line goes to (null: to the lobby).
// A text that grows past 198 bytes with its codes is not sent, and the
// input keeps it.
void send_chat_line(plat::HWND owner, plat::HWND chat, const char* whisper, const LobbyColour& nameColour,
                    const LobbyColour& textColour);
