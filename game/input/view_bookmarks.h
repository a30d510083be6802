// The twelve view bookmarks of the function keys.
#pragma once

#include <cstdint>

// Empties all twelve (game start and map load).
void BookmarksReset();
// Stores a view position in a slot (0-11; others are ignored).
void BookmarkSet(int32_t slot, int32_t x, int32_t y);
// A bookmark key: with Shift the view is stored, else a stored view is shown.
void BookmarkKey(int32_t slot);
