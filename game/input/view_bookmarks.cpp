/*
 * Stores and recalls view positions in the shared gViewBookmarks array; a slot outside 0 to 11
 * changes nothing.
 */
#include "game/input/view_bookmarks.h"

#include "game/interface/input_state.h"
#include "w95_lib/input/input_state.h"
#include "world/services/map_view.h"

void BookmarksReset() {
  for (ViewBookmark& b : gViewBookmarks) b = {};
}

void BookmarkSet(int32_t slot, int32_t x, int32_t y) {
  if (slot < 0 || slot >= VIEW_BOOKMARKS) return;
  gViewBookmarks[slot] = {x, y};
}

void BookmarkKey(int32_t slot) {
  if (slot < 0 || slot >= VIEW_BOOKMARKS) return;
  if (InputKeyDown(kScanLeftShift) || InputKeyDown(kScanRightShift)) {
    BookmarkSet(slot, gViewX, gViewY);
    return;
  }
  const ViewBookmark& b = gViewBookmarks[slot];
  // An empty slot returns here, so the view stays put instead of jumping to -1, -1.
  if (b.x == -1) return;
  gViewX = b.x;
  gViewY = b.y;
}
