// The sample maps' layout, drawn by code into the world's layers: where the
// players start, where the water lies, which terrain covers the rest, and the
// berry fields, doodads and items placed on it by the map editor's rules.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct CellPoint {
  int32_t x;
  int32_t y;
};

// What the drawing of a map follows. The map is 256 x 256 cells.
struct MapLayout {
  std::vector<CellPoint> starts;  // each player's start cell (the main building's first cell)
  bool river = false;             // a river from north to south, crossed by two fords
  int32_t lakeRadius = 0;         // the lake in the middle, in cells
  bool ponds = false;             // a pond beside every start, on the side of the lake
  uint32_t seed = 0;              // varies the terrain's patches from map to map
};

inline constexpr int32_t kSampleMapCells = 256;
// Start areas stay open grass (but for the pond) without objects over this
// radius around their centre, so the main building and its workers always fit.
inline constexpr int32_t kStartAreaRadius = 9;

// 1, -1 or 0: which way the middle of the map lies from a cell coordinate,
// 0 within 20 cells of it.
int32_t TowardMiddle(int32_t from);

// The middle of a start's open area (the main building's footprint is 4 x 3
// cells from the start cell), and the pond beside it, towards the lake.
CellPoint StartAreaCentre(CellPoint start);
CellPoint PondCentre(CellPoint start);

// Terrain codes 0-5 in patches, water (code 6) in the lake, the river and the
// ponds, transition cells wherever two codes meet, and the passability each
// cell's codes give; heights 0 and no brushes.
void DrawMapGround(const MapLayout& layout);
// A berry field beside every start and a few more around the lake or on the
// fords, by the editor's berry-bush rule (two cells a bush, left cell holding
// kind, picture stage and amount).
void PlaceBerryFields(const MapLayout& layout);
// Doodads of the loaded tile set scattered over open land, each only where
// its footprint has the terrain bits its record asks for, which it then
// changes as the record says.
void PlaceDoodads(const MapLayout& layout);
// A few items lying on the map between the camps. Every item must draw with
// a picture of the item sprite group, so its icon number is below 120.
void PlaceItems(const MapLayout& layout);

// A value 0 .. 2^32 - 1 from a cell and a salt; everything random in the
// maps comes from it, so the same sources always give the same maps.
uint32_t MapHash(int32_t x, int32_t y, uint32_t salt);

}  // namespace content
