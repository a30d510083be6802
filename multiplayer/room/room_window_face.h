// The room window's face, painted from the room's state: the backdrop, the
// group headings with their captions, the rows' download indicators (the
// rows' boxes are controls over the face), the Start and Cancel buttons, the
// Game infos lines, game type 8's panel and, in avatar games, the avatar
// slots. The pictures and
// the layout are read once when the window opens.
#pragma once

#include <vector>

#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/win/gdi/gdi_types.h"
#include "w95_lib/gdi/dib_picture.h"

struct RoomWindowFace {
  DibPicture background, heading, slotOn, slotOff, tribeOn, tribeOff, start, startJoiner, cancel, avatarOn, avatarOff,
      type8;
  std::vector<LayoutRect> layout;
};

// Reads layout `member` of the UI archive into `out`; false, with a message
// naming the member and `what`, when it holds fewer than `items` records.
bool RoomFaceLayoutLoad(uint32_t member, int32_t items, const char* what, std::vector<LayoutRect>& out);

// Reads the pictures and the room layout; false (and a message naming the
// member) without a whole layout.
bool RoomWindowFaceLoad(RoomWindowFace& face);
void RoomWindowFaceFree(RoomWindowFace& face);
void RoomWindowPaint(plat::HDC dc, RoomWindow& room, const RoomWindowFace& face);

// What a click at (x, y) of the room window lands on: a button or a group
// heading (`index` the group). The rows' boxes are controls of their own.
struct RoomWindowSpot {
  enum Kind { kNone, kStart, kCancel, kHeading } kind = kNone;
  uint32_t index = 0;
};
RoomWindowSpot RoomWindowHit(RoomWindow& room, const RoomWindowFace& face, int32_t x, int32_t y);
// The middle of `spot`, where a click lands on it; (-1, -1) where the room
// shows no such spot.
plat::Point RoomWindowSpotPoint(RoomWindow& room, const RoomWindowFace& face, RoomWindowSpot spot);
