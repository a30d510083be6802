// A computer player's bases (its main buildings) and the resource fields
// around them.
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"

// What a resource scan found: the resource cells, their amount and the
// counted cell nearest to the centre ((-1, -1) for none).
struct AiResourceFind {
  int32_t cells = 0;
  int32_t amount = 0;
  AiPoint nearest{-1, -1};
};

// Adds the resource cells of the 30 x 30 square around `centre` (cells) to `find`.
void AiResourceScan(AiPoint centre, AiResourceFind& find);
// Scans around a building's exit cell.
AiResourceFind AiBaseResourceScan(uint32_t building);
// Rebuilds the player's base list from its main buildings.
void AiScanBases(int player);
// Appends the player's first main building not yet among its bases; false
// when there is none or the list is full.
bool AiRegisterNewBase(int player);
