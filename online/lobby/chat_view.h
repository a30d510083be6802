// The chat view: an owner-drawn list without strings whose entries carry
// chat list lines, at most 300. A line too wide for the view becomes an
// entry for the name and indented entries for the words of its text. The
// lobby and the game room share the settings (only one chat view is open at
// a time).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "online/lobby/chat_line.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

class SkinScrollBar;

inline constexpr int32_t kChatViewEntriesMax = 300;

struct ChatListSettingsData {
  int32_t follow = 1;          // keep the newest line in view
  int32_t width = 330;         // the chat view's width in pixels
  int32_t margin = 10;         // room kept free after a one-entry line
  int32_t indent = 20;         // where continuation entries start
};
extern ChatListSettingsData ChatListSettings;
void ChatListSettingsReset();

// Pixel widths of texts as the view measures them.
using ChatMeasure = std::function<int32_t(std::string_view text)>;

// The piece of `word`, in whole characters, that completes `line`:
// characters are taken while the line, the piece and the indent stay below
// the width; the character that reaches it is taken too, and at least one
// is taken.
size_t ChatFitPrefix(const ChatMeasure& measure, std::string_view line, std::string_view word);

// The entries of a line's text: empty when name and text fit one entry,
// else the continuation texts that follow the name's own entry.
struct ChatWrapResult {
  bool oneEntry = true;
  std::vector<std::string> continuations;
};
ChatWrapResult ChatWrap(const ChatMeasure& measure, std::string_view name, std::string_view text);

// Adds a `ChatLine` (the zero word, then the chat list line) to the view; a
// line whose bytes do not hold together is dropped. False when an entry
// could not be made.
bool ChatListAddLine(plat::HWND owner, plat::HWND list, SkinScrollBar* bar, std::span<const uint8_t> line);
// One continuation entry: no name part, the text in the colour.
bool ChatListAddTextLine(plat::HWND owner, plat::HWND list, const LobbyColour& colour, std::string_view text);
// Frees every entry's line.
void ChatListFreeLines(plat::HWND list);
// WM_DRAWITEM of a chat view entry: the name, then the text with its
// emoticon codes drawn as pictures.
void ChatListDrawEntry(const plat::DRAWITEMSTRUCT* item);
// The entry's line (for tests and the room), empty for none.
std::span<const uint8_t> ChatListEntry(plat::HWND list, int32_t index);
