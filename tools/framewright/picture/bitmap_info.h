// How a picture of the sprite tool describes itself to whatever shows it: the
// 40-byte bitmap info header followed by 256 colour table entries, and the
// logical palette built from the same colours. Every reader fills both for the
// picture it loaded; the window draws through them, the palette writers read
// the logical palette.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/records/packed.h"
#include "w95_lib/bmp/bmp_format.h"
#include "w95_lib/sprite_format/palette_file.h"

// A bitmap info header and its colour table, as a device-independent bitmap
// is described: entries beyond the picture's colours are zero.
struct FEN_PACKED BitmapInfo {
  BmpInfoHeader header;
  BmpRgbQuad colours[256];
};
FEN_RECORD_SIZE(BitmapInfo, 1064);

inline constexpr uint16_t LOGICAL_PALETTE_VERSION = 0x300;

// A logical palette: version, entry count and 256 entries of red, green, blue
// and a flags byte (always 0 here).
struct FEN_PACKED LogicalPalette {
  uint16_t version;
  uint16_t count;
  PaletteEntry entries[256];
};
FEN_RECORD_SIZE(LogicalPalette, 1028);

// The info header of an 8-bit picture of width x height: one plane, 8 bits,
// everything else zero.
BmpInfoHeader IndexedInfoHeader(int32_t width, int32_t height);

// Fills the colour table of `info` and the entries of `palette` (count 256)
// from 256 red, green, blue triples.
void BuildPaletteFromTriples(std::span<const uint8_t, 768> triples, BitmapInfo& info, LogicalPalette& palette);
