// The map editor's way of making units: the world's creation with the
// editor's placement, so a unit stands exactly where it is put (on water or a
// cliff alike) and a building only where its whole footprint may be built.
#pragma once

#include <cstdint>

// The new unit's pool offset, or 0 when the pool is full or a building's site
// is refused (its record then goes back to the pool). Buildings stand at the
// corner of the cell under the point.
uint32_t UnitCreateFromBlock(int32_t type, int32_t owner, int32_t x, int32_t y);
