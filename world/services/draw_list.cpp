/*
 * Keeps the records where they were added and sorts only their indices. A frame resets the list,
 * adds to it and sorts it once; records added after the sort stay unsorted at the end.
 */
#include "world/services/draw_list.h"

#include "world/state/quick_sort.h"

DrawRecord gDrawList[DRAW_LIST_SIZE];
int32_t gDrawOrder[DRAW_LIST_SIZE];
int32_t gDrawListCount = 0;
int32_t gDrawListSorted = 0;

void DrawListAdd(uint32_t kind, uint32_t object, uint32_t key, int32_t sprite, int32_t x, int32_t y, uint32_t flags) {
  if (gDrawListCount >= DRAW_LIST_SIZE) return;
  gDrawList[gDrawListCount] = {kind, object, key, sprite, x, y, flags, 0};
  gDrawOrder[gDrawListCount] = gDrawListCount;
  ++gDrawListCount;
}

void DrawListReset() {
  gDrawListCount = 0;
  gDrawListSorted = 0;
}

void DrawListSort() {
  if (gDrawListSorted) return;
  gDrawListSorted = 1;
  if (gDrawListCount < 2) return;
  // The last index is inclusive.
  QuickSort(gDrawOrder, 0, gDrawListCount - 1, [](int32_t index) { return gDrawList[index].key; });
}
