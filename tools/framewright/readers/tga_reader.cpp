/*
 * Decodes a colour-mapped TGA into one byte per pixel, top row first, and a table of 256 colour
 * triples. Open loads the file and passes its bytes to OpenBytes, which walks them in order:
 * header, image id, colour map, pixels. Decoding fills local buffers, and the object is changed
 * only after the last possible refusal, which is how the earlier picture survives a bad file.
 */
#include "tools/framewright/readers/tga_reader.h"

#include <array>
#include <cstring>
#include <vector>

#include "tools/framewright/readers/byte_cursor.h"

namespace {

// A 5-bit level as an 8-bit one (31 becomes 255).
uint8_t Expand5(unsigned level) { return static_cast<uint8_t>(level << 3 | level >> 2); }

}  // namespace

bool TgaReader::Open(std::string_view path, const PictureLimits& limits) {
  std::vector<uint8_t> file;
  if (!ReadPictureFile(path, file)) return false;
  return OpenBytes(file, limits);
}

bool TgaReader::OpenBytes(std::span<const uint8_t> file, const PictureLimits& limits) {
  TgaHeader header;
  if (!plat::LoadRecord(file, header)) return false;
  if (header.colourMapType != 1 || header.pixelDepth != 8) return false;
  if (header.imageType != TGA_COLOUR_MAPPED && header.imageType != TGA_COLOUR_MAPPED_RLE) return false;
  // Checked before the pixel buffer is allocated, since its size comes straight from the header.
  if (!limits.Allows(header.width, header.height)) return false;

  // The colour map follows the header and the image id.
  const size_t mapStart = sizeof(TgaHeader) + header.idLength;
  // Adding 1 rounds 15 bits up to whole bytes: 15 and 16 give 2, 24 gives 3, 32 gives 4.
  const size_t mapBytes = static_cast<size_t>((header.entrySize + 1) / 8) * header.colourMapLength;
  if (file.size() < mapStart + mapBytes) return false;
  std::array<uint8_t, 768> colours{};
  ByteCursor map(file.subspan(mapStart, mapBytes));
  // Entries beyond 256 are not decoded, but mapBytes still covers them, so the pixels are found
  // behind the whole map. Colours the map does not reach stay black.
  for (int i = 0; i < 256 && i < header.colourMapLength; ++i) {
    uint8_t b[4] = {};
    switch (header.entrySize) {
      case 24:
      case 32:
        map.U8(b[0]);
        map.U8(b[1]);
        map.U8(b[2]);
        // Read only to step to the next entry; its value is not used.
        if (header.entrySize == 32) map.U8(b[3]);
        // These entries are stored blue, green, red, so the order is reversed.
        colours[i * 3] = b[2];
        colours[i * 3 + 1] = b[1];
        colours[i * 3 + 2] = b[0];
        break;
      case 15:
      case 16: {
        uint16_t v = 0;
        map.U16(v);
        // Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4; bit 15 is ignored. 0x7C00
        // becomes 255, 0, 0.
        colours[i * 3] = Expand5(v >> 10 & 31);
        colours[i * 3 + 1] = Expand5(v >> 5 & 31);
        colours[i * 3 + 2] = Expand5(v & 31);
        break;
      }
      default: break;  // other entry sizes give no colours
    }
  }

  const int32_t width = header.width;
  const int32_t height = header.height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const bool topDown = (header.descriptor & TGA_ORIGIN_TOP) != 0;
  std::vector<uint8_t> pixels(count, 0);
  // The n-th pixel in file order lands here.
  auto place = [&](size_t n) {
    const size_t fileRow = n / static_cast<size_t>(width);
    // In a bottom-up picture 9 wide and 4 high, n = 10 is file row 1, so it goes to row 2, at
    // index 19.
    const size_t row = topDown ? fileRow : static_cast<size_t>(height) - 1 - fileRow;
    return row * static_cast<size_t>(width) + n % static_cast<size_t>(width);
  };
  ByteCursor in(file.subspan(mapStart + mapBytes));
  if (header.imageType == TGA_COLOUR_MAPPED) {
    // Only a shortfall is refused; bytes after the pixels, such as a footer, are left unread.
    if (in.Left() < count) return false;
    const std::span<const uint8_t> data = in.Take(count);
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
      const size_t first = static_cast<size_t>(fileRow) * static_cast<size_t>(width);
      std::memcpy(&pixels[place(first)], data.data() + first, static_cast<size_t>(width));
    }
  } else {
    size_t n = 0;
    while (n < count) {
      uint8_t packet;
      if (!in.U8(packet)) return false;  // the picture cannot be completed
      // The length is stored less one, so a packet covers 1 to 128 pixels.
      const size_t length = (packet & 127u) + 1;
      if (packet & 128) {
        uint8_t value;
        if (!in.U8(value)) return false;
        // Going through place for each pixel lets a run cross rows, and the test on n cuts it at
        // the picture's end.
        for (size_t i = 0; i < length && n < count; ++i) pixels[place(n++)] = value;
      } else {
        for (size_t i = 0; i < length && n < count; ++i) {
          uint8_t value;
          if (!in.U8(value)) return false;
          pixels[place(n++)] = value;
        }
      }
    }
  }

  colours_ = colours;
  Adopt(width, height, std::move(pixels));
  BuildPalette();
  return true;
}
