// The table of resource cells held by gatherers (the header block's 400
// entries and their count), which keeps two gatherers off one cell. A held
// cell carries the reserved mark in the object layer.
#pragma once

#include <cstdint>

#include "world/state/map_header_block.h"

// Gives the unit the cell of its resource point (workX, workY) unless it
// already holds one, the point lies off the map or all 400 entries are taken.
void ReserveResourceCell(uint32_t unit);

// Frees the unit's entry and the mark of its cell; the cell index goes to
// *cell (when not null). False when the unit holds none.
bool ReleaseResourceCell(uint32_t unit, uint32_t* cell = nullptr);

// Once per world update: frees every entry whose unit is no longer
// harvesting (state 41 or 84, without a kill request).
void ValidateReservations();

// The check a loaded table must pass before anything walks it: a count of
// at most 400 that equals the entries in use, and in every entry in use a
// cell offset that is a multiple of 4 inside a layer and a unit that is a
// pool slot's offset.
bool ResourceReservationsValid();
// The same check of the table of a header block that is not yet in force.
bool ResourceReservationsValid(const MapHeaderBlock& header);
