// The lobby's chat input and its emoticon pictures: a picture carries its
// cell index; before a line is sent the pictures become their codes; copy
// and cut remember the pictures of the selection, and every paste puts them
// back at their places after the paste's start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

// The most text a chat line takes from the input.
inline constexpr size_t kChatTextMax = 198;

struct RememberedEmoticon {
  uint32_t position;   // from the start of the copied selection
  uint32_t index;      // the cell
};
extern std::vector<RememberedEmoticon> gRememberedEmoticons;

// Inserts the cell's picture at the input's selection; false (nothing
// inserted) when the cell has no picture.
bool InsertPictureObject(plat::HWND chat, int32_t index);
// Turns the input's pictures into their codes in the input itself and
// returns its whole text (the caller judges its length).
std::string ChatEditGetText(plat::HWND chat);
void ChatEditCopyEmoticons(plat::HWND chat);
void ChatEditPasteEmoticons(plat::HWND chat, uint32_t start);
