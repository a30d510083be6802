// Doodad files (".doo"): one map decoration of a tile set. A 916-byte
// DoodadRecord, then chunks {u32 kind, u32 size, payload}: kind 0 a palette
// (1024 bytes), kind 1 a sprite (32-byte SpriteHeader and its run-length
// rows), kind 10 the end (size 0). The unit editor writes them, the tile set
// loader of the game and the map editor reads them from archive 03.
//
// How the reader walks the chunks, as the game always has: a palette chunk is
// read as exactly 1024 bytes and a sprite chunk as its header plus the
// header's data size, whatever the chunk's size field says; a chunk of any
// other kind carries nothing, its header is followed directly by the next
// one. Each sprite is drawn through the last palette read before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"

inline constexpr uint32_t DOODAD_VERSION = 100;
inline constexpr int32_t DOODAD_MAX_CELLS = 32;
inline constexpr int32_t DOODAD_MAX_ORDER = 64;

struct FEN_PACKED DoodadRecord {
  uint32_t version;    // 100
  char folder[260];    // the media folder, no trailing backslash
  char name[64];
  int32_t id;          // -1 none
  // Terrain-word flags a cell needs before the doodad may stand on it
  // (ground-passable, water-passable, buildable), and what it leaves them at.
  int32_t beforeLand;
  int32_t beforeWater;
  int32_t beforeBuild;
  int32_t afterLand;
  int32_t afterWater;
  int32_t afterBuild;
  int32_t cellCount;   // at most 32
  // Occupied cells, in cells from the doodad's centre point (a cell corner).
  int32_t cellX[DOODAD_MAX_CELLS];
  int32_t cellY[DOODAD_MAX_CELLS];
  int32_t spriteCount;
  int32_t randomSet;   // 1 one sprite of the set at random, 0 an animation in `order`
  int32_t orderCount;  // at most 64
  int32_t order[DOODAD_MAX_ORDER];  // sprite numbers in showing order
  uint8_t rest[32];    // carried as the editor left it
};
FEN_RECORD_SIZE(DoodadRecord, 916);
FEN_RECORD_OFFSET(DoodadRecord, folder, 4);
FEN_RECORD_OFFSET(DoodadRecord, name, 264);
FEN_RECORD_OFFSET(DoodadRecord, id, 328);
FEN_RECORD_OFFSET(DoodadRecord, beforeLand, 332);
FEN_RECORD_OFFSET(DoodadRecord, beforeWater, 336);
FEN_RECORD_OFFSET(DoodadRecord, beforeBuild, 340);
FEN_RECORD_OFFSET(DoodadRecord, afterLand, 344);
FEN_RECORD_OFFSET(DoodadRecord, afterWater, 348);
FEN_RECORD_OFFSET(DoodadRecord, afterBuild, 352);
FEN_RECORD_OFFSET(DoodadRecord, cellCount, 356);
FEN_RECORD_OFFSET(DoodadRecord, cellX, 360);
FEN_RECORD_OFFSET(DoodadRecord, cellY, 488);
FEN_RECORD_OFFSET(DoodadRecord, spriteCount, 616);
FEN_RECORD_OFFSET(DoodadRecord, randomSet, 620);
FEN_RECORD_OFFSET(DoodadRecord, orderCount, 624);
FEN_RECORD_OFFSET(DoodadRecord, order, 628);
FEN_RECORD_OFFSET(DoodadRecord, rest, 884);

inline constexpr uint32_t DOODAD_CHUNK_PALETTE = 0;
inline constexpr uint32_t DOODAD_CHUNK_SPRITE = 1;
inline constexpr uint32_t DOODAD_CHUNK_END = 10;

// A doodad file as the reader saw it: the record, and the palettes and
// sprites in chunk order. Each sprite names the palette it is drawn through:
// the index (in `palettes`) of the last palette chunk before it, or -1 when
// none came before it in this file.
struct DoodadFile {
  struct Sprite {
    std::span<const uint8_t> bytes;  // header and rows, 32 + data size bytes
    int32_t palette = -1;
  };
  DoodadRecord record{};
  std::vector<std::span<const uint8_t>> palettes;  // 1024 bytes each
  std::vector<Sprite> sprites;
  size_t used = 0;  // bytes up to and including the end chunk
};

enum class DoodadFileError {
  kNone,
  kShortRecord,   // fewer than 916 bytes
  kShortChunk,    // a chunk header or payload runs past the bytes, or no end chunk
  kSprite,        // a sprite's header or rows do not check
};

// Reads a doodad file held in `bytes` (the views in `out` point into them).
// Every sprite is checked as the sprite store would check it (sizes, rows,
// colour table). Bytes after the end chunk are left alone.
DoodadFileError DoodadFileParse(std::span<const uint8_t> bytes, DoodadFile& out);

// An English line for messages: what was wrong.
const char* DoodadFileErrorText(DoodadFileError error);

// The bytes of a doodad file: the record, a palette chunk when `palette` is
// not empty and there is at least one sprite, a chunk for each sprite file
// (header and rows, carried byte for byte) and the end chunk.
std::string DoodadFileEncode(const DoodadRecord& record, std::string_view palette,
                             const std::vector<std::string>& sprites);
