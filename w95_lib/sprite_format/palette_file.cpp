/*
 * Moves a palette between raw bytes and its packed record, with length as the only check.
 */
#include "w95_lib/sprite_format/palette_file.h"

bool PaletteFileParse(std::span<const uint8_t> bytes, PaletteFile& out) {
  if (bytes.size() != PALETTE_FILE_SIZE) return false;
  return plat::LoadRecord(bytes, out);
}

std::string PaletteFileEncode(const PaletteFile& palette) { return std::string(plat::RecordBytes(palette)); }
