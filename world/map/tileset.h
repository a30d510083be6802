// The loaded tile set: its tiles, one average colour a tile (for the
// minimap), the records of its 14 doodads and the decoration sprite and
// palette groups their sprites and palettes form in the stores.
//
// Tile set s lies in archive 03: member 15 x s holds its tiles (32 x 32
// pixels of 5-6-5, 2048 bytes a tile, as many as the member holds), members
// 15 x s + 1 .. 15 x s + 14 its doodad files. In tile pixels pure green is
// transparent, and pure magenta in brush tiles shows terrain code 5.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "world/map/doodad_file.h"

inline constexpr int32_t TILESET_DOODADS = 14;
inline constexpr int32_t TILESET_MEMBERS = 15;

struct Tileset {
  int32_t set = -1;  // the loaded set, -1 none
  bool is555 = false;  // the layout the tiles were converted to
  int32_t tileCount = 0;
  std::unique_ptr<uint16_t[]> pixels;    // tileCount x 1024
  std::unique_ptr<uint16_t[]> averages;  // one colour a tile
  DoodadRecord doodads[TILESET_DOODADS]{};
  // The decoration groups: all sprites of the 14 doodad files in order (doodad
  // d's sprite v at first + d x 4 + v when each holds four), and their
  // palettes. -1 while none are loaded.
  int32_t decorationSpriteFirst = -1;
  int32_t decorationSpriteCount = 0;
  int32_t decorationPaletteFirst = -1;
  int32_t decorationPaletteCount = 0;
};

extern Tileset gTileset;

// Makes tile set `set` the current one. When it is already loaded, the
// sprite and palette stores are truncated to just after its decoration
// groups and nothing is read. Otherwise the tiles are read (and converted to
// 5-5-5 when the display uses it), their average colours computed, the
// previous decoration groups dropped from the stores and the 14 doodad files
// read into new ones. False when a member cannot be read, holds fewer than
// 3,469 tiles, a doodad file does not check or a store is full; no tile set
// is loaded afterwards. The reader's archive and member then name what failed.
bool LoadTileset(std::string_view archivePath, int32_t set);

// A tile set read and checked but not yet in force: its tiles and doodad
// records, and the parsed doodad files (with the bytes they point into) whose
// sprites and palettes become the decoration groups at the commit.
struct TilesetStaging {
  int32_t set = -1;
  bool same = false;  // the set in force already, in the display's layout: nothing was read
  Tileset tiles;
  std::vector<std::unique_ptr<uint8_t[]>> doodadBytes;
  std::vector<DoodadFile> doodadFiles;
};

// LoadTileset in two steps, for loaders that must change nothing unless
// everything they load checks. TilesetStage reads and checks the set's
// members into `out`, and checks that its decoration groups will fit the
// stores; it changes neither the tile set in force nor the stores. False
// when a member cannot be read, holds too few tiles, a doodad file does not
// check or the groups would not fit (the reader then names what failed).
// TilesetCommit makes a staged set the current one exactly as LoadTileset
// does; memory running out while the groups are stored is the one way it
// can fall short, and then the tiles are in force without decoration groups.
bool TilesetStage(std::string_view archivePath, int32_t set, TilesetStaging& out);
void TilesetCommit(TilesetStaging&& staged);

// Releases the tiles and drops the decoration groups from the stores.
void FreeTileset();

// Installs tiles from the bytes of a tile member (5-6-5) in place of the
// loaded ones, converted for `is555`, with their average colours; the
// doodads and groups are not touched and the set number becomes -1. False,
// with nothing changed, for fewer than 3,469 tiles or when memory runs out.
// LoadTileset's first step; tools and tests use it on its own.
bool TilesetSetTiles(std::span<const uint8_t> member, bool is555);
// The same conversion into a tile set that is not in force.
bool TilesetMakeTiles(std::span<const uint8_t> member, bool is555, Tileset& out);

// The 1024 pixels of a tile, or null when the number is not below the count.
const uint16_t* TilesetTile(int32_t tile);

// The average colour of a tile's pixels in the given layout: every 16th
// pixel, pure green and pure magenta left out, each channel averaged on its
// own (0 when every sample was left out).
uint16_t TileAverageColour(const uint16_t* tile, bool is555);
