// File New without its window: what the new-map dialog shows when it opens
// and what its answer does to the map's properties, tile set and brush
// defaults before the document resets the map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class BrushMap;

// The six square sizes the dialog offers, in its order; choice 6 is "User
// size", which keeps the size in force.
inline constexpr int32_t kNewMapSizes[6] = {64, 96, 128, 176, 208, 256};
inline constexpr int32_t kUserSizeChoice = 6;

struct NewMapChoice {
  int32_t terrainSet = -1;
  int32_t size = -1;  // 0-5 a square size, 6 user size, -1 none chosen
  std::string title;        // CP949
  std::string description;  // CP949
  int32_t defaultTerrain = 0;
  int32_t defaultHeight = 0;
};

// The size choice of a map `width` cells wide: -1 when it is not one of the six.
int32_t NewMapSizeChoice(int32_t width);

// The dialog's members as it opens: the properties block's terrain set,
// size, title and description, and the brush lattice's defaults.
NewMapChoice NewMapChoiceOfMap(const BrushMap& brush);

// Writes an accepted choice: a terrain set other than the one in force is
// loaded from the tile-set archive through `loadTileset`; the size is set
// for choices 0-5 only; the title and description are cut to 31 and 319
// bytes on a character boundary; the brush defaults are stored. False when
// the tile set could not be loaded (the rest is written all the same).
bool NewMapApply(const NewMapChoice& choice, BrushMap& brush,
                 bool (*loadTileset)(std::string_view archive, int32_t set));
