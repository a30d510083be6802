// The layouts of the Create Game window (356) and the game room (367) in the
// UI archive, as layout texts by member number, and the pictures of both
// windows, drawn from the archive's shared pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/canvas.h"

namespace content {

std::map<uint32_t, std::string> RoomWindowLayouts();

// The height of a skinned drop-down box's closed picture and layout
// rectangle: the box's field, which holds one line of the 12-pixel menu font
// (13 pixels) 2 pixels in from the top and bottom of its item, and the item
// 3 pixels in from the field's edges.
constexpr int32_t kClosedBoxHeight = 23;

// The UI archive's drawing pieces and inks the room pictures are made of.
struct UiPieces {
  Canvas (*button)(int32_t width, int32_t height, const char* label, bool pressed);
  Canvas (*arrow)(int32_t width, int32_t height, bool down);
  Canvas (*icon)(char kind);
  uint8_t panel, panelDark, gold, goldDark, track, thumb, grey, white;
};
std::map<uint32_t, std::function<Canvas()>> RoomWindowPictures(const UiPieces& pieces);

}  // namespace content
