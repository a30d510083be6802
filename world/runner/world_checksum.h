// One number for the world's state after a tick: the header block, the unit
// and effect pools, the four map layers and the three fog grids, without the fog bits
// that only drawing writes (grid 1 bits 12-17; of grid 2 only the
// visibility bits 27-30 count), so that drawing never changes it.
#pragma once

#include <cstdint>

uint64_t WorldChecksum();
