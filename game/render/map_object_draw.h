// Items lying on the map: collected into the draw list (kind 4) and drawn
// from their item's map sprite.
#pragma once

#include <cstdint>

#include "world/services/draw_list.h"

// Every active item inside the cull rectangle that the local player has
// explored (and, with the fog option on, sees) gets a record of kind 4 with
// key (y + 1) x 8192 + x + 0x40000000 at screen (x - view x, y + 1 - view y).
void DrawMapObjects();
// Kind 4: the item's map sprite through the library's run-length blitter.
void DrawMapObjectRecord(const DrawRecord& record);
