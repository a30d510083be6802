/*
 * Turns the pixel data of a parsed file into a top-down buffer without row padding and, on
 * request, into 0x00RRGGBB values. BmpDecodeRgb calls BmpUnpackPixels, which picks the row copier
 * or the run-length decoder by compression, then maps the result through the colour table or by
 * bit layout. The layout must come from a successful BmpParse of the same file, because its
 * offsets and row sizes are used here without another check. The run-length decoder does test its
 * bounds as it goes, since the parser does not look at the codes.
 */
#include "w95_lib/bmp/bmp_pixels.h"

#include <algorithm>
#include <cstring>

int BmpUnpackedPixelBytes(uint16_t bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

std::vector<BmpRgbQuad> BmpColourTable(std::span<const uint8_t> file, const BmpLayout& layout) {
  std::vector<BmpRgbQuad> table(layout.colourCount);
  // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
  if (!table.empty()) {
    std::memcpy(table.data(), file.data() + layout.colourTableOffset, table.size() * sizeof(BmpRgbQuad));
  }
  return table;
}

namespace {

// Uncompressed rows, each unpacked into its place in the top-down buffer.
void UnpackRows(const uint8_t* data, const BmpLayout& layout, uint8_t* out) {
  const int32_t width = layout.width;
  const int bytes = BmpUnpackedPixelBytes(layout.bitCount);
  const size_t outRow = static_cast<size_t>(width) * bytes;
  for (int32_t fileRow = 0; fileRow < layout.height; ++fileRow) {
    const uint8_t* src = data + static_cast<size_t>(fileRow) * layout.rowBytes;
    const int32_t row = layout.topDown ? fileRow : layout.height - 1 - fileRow;
    uint8_t* dst = out + static_cast<size_t>(row) * outRow;
    switch (layout.bitCount) {
      case 1:
        // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted right by 6.
        for (int32_t x = 0; x < width; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      case 4:
        for (int32_t x = 0; x < width; ++x) dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
        break;
      default:
        // Copies outRow bytes, not rowBytes, which leaves the padding behind: 5 of 8 bytes for a
        // row of five 8-bit pixels.
        std::memcpy(dst, src, outRow);
        break;
    }
  }
}

// Run-length rows; the file's first row is the picture's bottom row.
void UnpackRunLength(const uint8_t* data, size_t size, const BmpLayout& layout, uint8_t* out) {
  const int32_t width = layout.width;
  const int32_t height = layout.height;
  const bool rle4 = layout.compression == BI_RLE4;
  int64_t x = 0;
  int64_t y = 0;  // counted from the bottom
  size_t at = 0;
  // Advances x even when the pixel is dropped, so a run crossing the right edge does not wrap into
  // the next row; only an end-of-row or delta code moves y.
  auto put = [&](uint8_t value) {
    if (x >= 0 && x < width && y < height) out[static_cast<size_t>(height - 1 - y) * width + x] = value;
    ++x;
  };
  while (y < height && at + 2 <= size) {
    const uint8_t n = data[at];
    const uint8_t v = data[at + 1];
    at += 2;
    if (n > 0) {
      // With 4 bits the two halves of v alternate, high half first: n = 5 and v = 0x12 give 1, 2,
      // 1, 2, 1.
      for (int i = 0; i < n; ++i) put(rle4 ? ((i & 1) ? (v & 0x0F) : (v >> 4)) : v);
      continue;
    }
    if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      if (at + 2 > size) break;
      // The jump goes right and up, as y counts from the bottom. It may leave the picture; put
      // then drops pixels, or the loop ends.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {
      const size_t stored = rle4 ? (v + 1u) / 2 : v;
      // A literal run may claim more bytes than the data still holds, so pixels are taken only
      // from those present.
      const size_t avail = std::min(stored, size - at);
      for (int i = 0; i < v; ++i) {
        const size_t byte = rle4 ? static_cast<size_t>(i) / 2 : static_cast<size_t>(i);
        if (byte >= avail) break;
        const uint8_t b = data[at + byte];
        put(rle4 ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      // Literal runs are padded to an even length: three 8-bit pixels take 3 + 1 bytes, three
      // 4-bit ones take 2. If this passes the end, the loop condition stops the decoding.
      at += stored + (stored & 1);
    }
  }
}

}  // namespace

void BmpUnpackPixels(std::span<const uint8_t> file, const BmpLayout& layout, std::vector<uint8_t>& out) {
  const int bytes = BmpUnpackedPixelBytes(layout.bitCount);
  out.assign(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) * bytes, 0);
  if (out.empty()) return;
  const uint8_t* data = file.data() + layout.pixelOffset;
  if (layout.compression == BI_RGB) {
    UnpackRows(data, layout, out.data());
  } else {
    UnpackRunLength(data, layout.pixelBytes, layout, out.data());
  }
}

void BmpDecodeRgb(std::span<const uint8_t> file, const BmpLayout& layout, std::vector<uint32_t>& out) {
  std::vector<uint8_t> pixels;
  BmpUnpackPixels(file, layout, pixels);
  const size_t count = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height);
  out.assign(count, 0);
  switch (layout.bitCount) {
    case 1:
    case 4:
    case 8: {
      // Has 256 slots because an unpacked index can be any uint8_t value, while the file's table
      // may be shorter.
      uint32_t colours[256] = {};
      const std::vector<BmpRgbQuad> table = BmpColourTable(file, layout);
      for (size_t i = 0; i < table.size() && i < 256; ++i) {
        colours[i] = uint32_t{table[i].red} << 16 | uint32_t{table[i].green} << 8 | table[i].blue;
      }
      for (size_t i = 0; i < count; ++i) out[i] = colours[pixels[i]];
      break;
    }
    case 16:
      for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[2 * i] | uint32_t{pixels[2 * i + 1]} << 8;
        const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        // Repeating the top bits at the bottom stretches 5 bits to the full range: 31 becomes 248
        // | 7 = 255, where a plain shift would stop at 248.
        out[i] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
      }
      break;
    case 24:
    case 32: {
      const int step = layout.bitCount / 8;
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * step];
        out[i] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
      }
      break;
    }
    default: break;
  }
}

void BmpFlipRows(int32_t width, int32_t height, int32_t bits, uint8_t* buffer) {
  size_t rowBytes = 0;
  switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8: rowBytes = static_cast<size_t>(width); break;
    case 16: rowBytes = static_cast<size_t>(width) * 2; break;
    case 24: rowBytes = static_cast<size_t>(width) * 3; break;
    case 32: rowBytes = static_cast<size_t>(width) * 4; break;
    default: return;
  }
  if (buffer == nullptr || width <= 0 || height <= 1) return;
  // Stops at the middle, as going on would swap the rows back. With 5 rows, 0 and 4 then 1 and 3
  // trade places and row 2 stays.
  for (int32_t i = 0; i < height / 2; ++i) {
    std::swap_ranges(buffer + static_cast<size_t>(i) * rowBytes, buffer + static_cast<size_t>(i + 1) * rowBytes,
                     buffer + static_cast<size_t>(height - 1 - i) * rowBytes);
  }
}
