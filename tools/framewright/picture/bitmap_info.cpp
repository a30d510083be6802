/*
 * Fills in the descriptions of an 8-bit picture: its info header, colour table and logical
 * palette.
 */
#include "tools/framewright/picture/bitmap_info.h"

BmpInfoHeader IndexedInfoHeader(int32_t width, int32_t height) {
  BmpInfoHeader header{};
  header.biSize = BMP_INFO_HEADER_BYTES;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 8;
  return header;
}

void BuildPaletteFromTriples(std::span<const uint8_t, 768> triples, BitmapInfo& info, LogicalPalette& palette) {
  palette.version = LOGICAL_PALETTE_VERSION;
  palette.count = 256;
  for (int i = 0; i < 256; ++i) {
    const uint8_t red = triples[i * 3], green = triples[i * 3 + 1], blue = triples[i * 3 + 2];
    // The colour table stores blue first and the palette red first, so one triple is written in
    // two different orders.
    info.colours[i] = BmpRgbQuad{blue, green, red, 0};
    palette.entries[i] = PaletteEntry{red, green, blue, 0};
  }
}
