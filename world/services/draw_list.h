// The frame's draw list: records added by the world and the renderer, an
// order array sorted once per frame by the records' depth keys (unsigned,
// ascending), and the flag that keeps a second sort from running.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED DrawRecord {
  uint32_t kind;    // 2 resource or decoration, 9 effect, 10 remembered building, ...
  uint32_t object;  // e.g. the effect's pool offset
  uint32_t key;     // depth: y x 8192 + x plus a layer
  int32_t sprite;
  int32_t x, y;     // relative to the view
  uint32_t flags;
  uint32_t reserved;
};
FEN_RECORD_SIZE(DrawRecord, 32);
FEN_RECORD_OFFSET(DrawRecord, key, 8);
FEN_RECORD_OFFSET(DrawRecord, flags, 24);

inline constexpr int DRAW_LIST_SIZE = 3000;

extern DrawRecord gDrawList[DRAW_LIST_SIZE];
extern int32_t gDrawOrder[DRAW_LIST_SIZE];
extern int32_t gDrawListCount;
extern int32_t gDrawListSorted;

// Appends a record; a full list drops it without notice.
void DrawListAdd(uint32_t kind, uint32_t object, uint32_t key, int32_t sprite, int32_t x, int32_t y, uint32_t flags);
// Empties the list and clears the sorted flag (start of a frame).
void DrawListReset();
// Once per frame: sorts the order array by unsigned depth key.
void DrawListSort();
