// Drawing the frame's draw list: the world's sort, then every record in key
// order through the routine of its kind.
#pragma once

#include <cstdint>

#include "world/services/draw_list.h"

using DrawKindRoutine = void (*)(const DrawRecord& record);
inline constexpr int DRAW_KINDS = 16;
// Kinds 1, 7, 9 effects; 2 decorations; 3, 5, 6, 8 units and buildings;
// 4 items on the map; 10 remembered buildings; the rest draw nothing.
extern const DrawKindRoutine gDrawKindTable[DRAW_KINDS];

// Sorts the list (at most once a frame) and draws every record in order. A
// kind above 15 draws nothing.
void DrawListFlush();

// Kind 2: the record's sprite at its screen position; flag bit 0 draws it
// blue-forced (BlitRleOrBlue), otherwise through the library's shadow blitter.
void DrawDecorationRecord(const DrawRecord& record);
