// Who sees a unit: shared vision, detection of cloaked units, and the masks a
// unit's sight marks into the fog grids. Players are 0-8 in the grids' bits
// (8 the neutral owner); larger numbers see and detect nothing.
#pragma once

#include <cstdint>

// The players who share the owner's vision, cut to bits 0-8: the set the
// game gives players 0-7, bit 8 alone for owner 8, none above.
uint32_t PlayerVisionMask(uint32_t owner);
// The local player's bit is in the owner's vision mask.
bool SharesVisionWithLocal(uint32_t owner);

// A unit neither cloaked nor hiding is visible; otherwise only to players
// in its owner's vision mask and to players detecting on its cell.
bool UnitVisibleTo(uint32_t unit, uint32_t player);
// The player is in the owner's vision mask, or detects on the unit's cell.
bool UnitVisibleByAlliance(uint32_t unit, uint32_t player);
// The player's detection bit of the first grid at the unit's cell.
bool UnitCellSeenBy(uint32_t unit, uint32_t player);
// The player's bit of the third grid's seeing-now mask at the unit's cell.
bool CellSeenNowBy(uint32_t unit, uint32_t player);

// The detection bits (18-26 of the first grid) this unit provides: its
// owner's vision mask when it detects, else none.
uint32_t UnitDetectionMask(uint32_t unit);
// The owner's vision mask as the third grid's masks (bits 0-8 and 16-24).
uint32_t UnitVisionMasks(uint32_t unit);

// The grid index of the cell whose pixel origin the unit's cellX and cellY
// hold, or -1 when that cell lies outside the grids.
int32_t UnitCellIndex(uint32_t unit);
