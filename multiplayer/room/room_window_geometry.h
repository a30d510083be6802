// The room layout's rectangles that outlive a room: the room window notes
// them from its layout each time it opens, and the Create Game window's room
// description places its group headings with them. Before the first room of
// a run they hold the layout's usual values.
#pragma once

#include <cstdint>

struct RoomRect {
  int32_t x, y, width, height;
};

struct RoomWindowGeometry {
  RoomRect heading{60, 94, 332, 38};
  RoomRect slotRow{86, 134, 162, 23};
  int32_t rowHeight = 27;
  RoomRect tribeBox{252, 134, 102, 23};
};
extern RoomWindowGeometry gRoomWindowGeometry;
