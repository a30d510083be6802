// Chat lines as the lobby and the room show them: the colour-coded name and
// text of a line (`ChatListLine`: name colour, n, name, text colour, t, text)
// and the relayed form `ChatLine` (a zero word, then the `ChatListLine`).
// Lines travel between windows as message 1281 carrying a heap copy that the
// receiver frees.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/net/lobby_chat.h"
#include "platform/win/win_types.h"

inline constexpr uint32_t kChatLineMessage = plat::WM_USER + 257;   // 1281

// The parts of a `ChatListLine` held in bytes. Each text is bounded by its
// length byte and by the bytes there are, and ends at its first NUL.
struct ChatListParts {
  LobbyColour nameColour{};
  uint8_t n = 0;               // the name field's bytes (0: no name part)
  std::string name;
  LobbyColour textColour{};
  uint8_t t = 0;               // the text field's bytes (0: no text part)
  std::string text;
};
std::optional<ChatListParts> ChatListLineRead(std::span<const uint8_t> bytes);
// The bytes of a `ChatListLine`: each non-empty field written with its NUL
// (cut so that it fits a length byte); an empty field keeps the length the
// caller gives (0 or 1).
std::vector<uint8_t> ChatListLineBytes(const LobbyColour& nameColour, std::string_view name, uint8_t emptyName,
                                       const LobbyColour& textColour, std::string_view text, uint8_t emptyText);
// The same as a `ChatLine`: the zero word first.
std::vector<uint8_t> ChatLineBytes(const LobbyColour& nameColour, std::string_view name, uint8_t emptyName,
                                   const LobbyColour& textColour, std::string_view text, uint8_t emptyText);

// The owned copy a 1281 message carries in its lParam.
using ChatLineMemory = std::vector<uint8_t>;
// Posts a copy of `line` to `window` as 1281; false (nothing posted, the
// copy freed) when it cannot be posted.
bool ChatLinePost(plat::HWND window, std::span<const uint8_t> line);
// Takes back the copy a 1281 message carries.
std::unique_ptr<ChatLineMemory> ChatLineTake(plat::LPARAM lParam);
// Frees the lines still posted to a window that is going away.
void ChatLinesDropPosted(plat::HWND window);

// A local line whose name part is the whole text in the colour and whose
// text part is empty.
void LobbyColourLine(plat::HWND window, std::string_view text, uint8_t red, uint8_t green, uint8_t blue);
