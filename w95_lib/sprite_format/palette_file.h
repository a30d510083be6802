// Palette files and members: 256 entries of {red, green, blue, flag}, exactly
// 1024 bytes. The flag byte is carried and never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/records/packed.h"

struct FEN_PACKED PaletteEntry {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flag;
};
FEN_RECORD_SIZE(PaletteEntry, 4);

struct FEN_PACKED PaletteFile {
  PaletteEntry entries[256];
};
FEN_RECORD_SIZE(PaletteFile, 1024);

inline constexpr size_t PALETTE_FILE_SIZE = sizeof(PaletteFile);

// Reads a palette from bytes that are exactly one palette long; false (out
// untouched) for any other size.
bool PaletteFileParse(std::span<const uint8_t> bytes, PaletteFile& out);

// The 1024 bytes of a palette file.
std::string PaletteFileEncode(const PaletteFile& palette);
