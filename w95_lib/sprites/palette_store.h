// The palette store: 512 palettes with the 16-bit colour tables that sprites
// are drawn through, filled in order and truncated as a stack like the
// sprite store. Table i belongs to palette i; the grey, red-fill and red-boost
// builders may also write a table with no palette behind it.
//
// Colours are made for the pixel layout gDisplayState holds when a table is
// built (its 5-5-5 flag and red mask).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_header.h"

// 256 screen colours, indexed by a sprite's colour index.
using ColourTable = std::array<uint16_t, 256>;

struct PaletteStore {
  PaletteFile palettes[MAX_PALETTES];
  ColourTable colourTables[MAX_PALETTES];
  int32_t count = 0;
  // AND-ed into a pixel before a shift right by one halves every channel
  // without borrowing between them (DisplaySetShadowMask).
  uint32_t shadowMask = 0;
};

extern PaletteStore gPaletteStore;

// Empties the store: count 0, palettes, tables and shadow mask zero (boot, tests).
void PaletteStoreReset();

// Claims the next palette index (the count, which rises by one); -1 when all
// 512 are in use.
int32_t PaletteAlloc();

// Lowers the count to `first` (0 when negative) when `first` is below it.
// The palettes' contents stay for reuse.
void PaletteStoreTruncate(int32_t first);

// Converts the 256 entries of palette `index` into its colour table; nothing
// for an index outside the store's 512.
void PaletteBuildColourTable(int32_t index);

// Each writes a new colour table at the first free index (the count) and
// returns that index without claiming it: a caller that keeps the table
// claims it with PaletteAlloc. -1, with nothing written, when all 512 are in
// use or `source` is not one of the 512.
int32_t PaletteBuildGreyTable(int32_t source);           // (r + g + b) / 3 in every channel
int32_t PaletteBuildRedFillTable(int32_t source);        // source's table with the red mask set
int32_t PaletteBuildRedBoostTable(int32_t source, uint16_t add);  // red level + add, at most 31

// Sets the shadow mask for the current layout (0x7BDE in 5-5-5, 0xF7DE in
// 5-6-5) and returns the 5-5-5 flag. Run once at boot after the first mode set.
uint32_t DisplaySetShadowMask();

// Loaders. Each claims the next index, fills the palette, builds its colour
// table and returns the index; -1 with the count as it was on any failure.

// A palette file below the game folder; its first 1024 bytes are the palette.
int32_t PaletteLoadFile(std::string_view path);
// A palette member, which must be exactly 1024 bytes.
int32_t PaletteLoadArchiveEntry(std::string_view archivePath, uint32_t member);
// A palette in memory, exactly 1024 bytes.
int32_t PaletteLoadFromMemory(std::span<const uint8_t> bytes);

// Writes palette `index` (one of the 512) as a 1024-byte palette file below
// the game folder, replacing the file whole; false when the index is outside
// the store or the file cannot be written (an old file then stays as it was).
bool PaletteSaveFile(int32_t index, std::string_view path);
