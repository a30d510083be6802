// The ten states a building runs (the rest do nothing). Each handler answers
// true when it finished a product and took the next request, so that the
// building's whole tick runs again in the same world update.
#pragma once

#include <cstdint>

bool BuildingStateHandler(uint32_t state, uint32_t building);
