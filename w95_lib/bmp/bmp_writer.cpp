/*
 * Builds a complete uncompressed bitmap in memory from unpacked pixels, the reverse of
 * BmpUnpackPixels. BmpEncode first refuses a picture whose pixel span does not match its size,
 * then works out the total length, stores the headers and colour table, and packs each row into
 * its padded place.
 */
#include "w95_lib/bmp/bmp_writer.h"

#include <cstring>

#include "w95_lib/bmp/bmp_pixels.h"

std::vector<uint8_t> BmpEncode(const BmpPicture& picture) {
  const int bytes = BmpUnpackedPixelBytes(picture.bitCount);
  if (bytes == 0 || picture.width <= 0 || picture.height <= 0) return {};
  const size_t unpackedRow = static_cast<size_t>(picture.width) * bytes;
  // The exact match lets the row loop read unpackedRow bytes for every row without a further
  // check.
  if (picture.pixels.size() != unpackedRow * static_cast<size_t>(picture.height)) return {};

  const size_t rowBytes = BmpRowBytes(picture.width, picture.bitCount);
  const size_t tableBytes = picture.colours.size() * sizeof(BmpRgbQuad);
  const size_t offset = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES + tableBytes;
  const size_t total = offset + rowBytes * static_cast<size_t>(picture.height);

  BmpFileHeader file{};
  file.bfType = BMP_MAGIC;
  file.bfSize = static_cast<uint32_t>(total);
  file.bfOffBits = static_cast<uint32_t>(offset);
  BmpInfoHeader info{};
  info.biSize = BMP_INFO_HEADER_BYTES;
  info.biWidth = picture.width;
  info.biHeight = picture.topDown ? -picture.height : picture.height;
  info.biPlanes = 1;
  info.biBitCount = picture.bitCount;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<uint32_t>(rowBytes * static_cast<size_t>(picture.height));
  info.biClrUsed = static_cast<uint32_t>(picture.colours.size());

  // The zero fill matters: the 1- and 4-bit branches only OR bits in, and the row padding is not
  // written afterwards.
  std::vector<uint8_t> out(total, 0);
  plat::StoreRecord(out.data(), file);
  plat::StoreRecord(out.data() + BMP_FILE_HEADER_BYTES, info);
  if (tableBytes != 0) {
    std::memcpy(out.data() + BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES, picture.colours.data(), tableBytes);
  }
  for (int32_t row = 0; row < picture.height; ++row) {
    const int32_t fileRow = picture.topDown ? row : picture.height - 1 - row;
    const uint8_t* src = picture.pixels.data() + static_cast<size_t>(row) * unpackedRow;
    uint8_t* dst = out.data() + offset + static_cast<size_t>(fileRow) * rowBytes;
    switch (picture.bitCount) {
      case 1:
        // Pixel 0 goes to the top bit; x = 9 lands in byte 1, shifted left by 6. Masking with 1
        // keeps a larger index from spilling into neighbouring pixels.
        for (int32_t x = 0; x < picture.width; ++x) dst[x >> 3] |= static_cast<uint8_t>((src[x] & 1) << (7 - (x & 7)));
        break;
      case 4:
        for (int32_t x = 0; x < picture.width; ++x) {
          dst[x >> 1] |= static_cast<uint8_t>((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
        }
        break;
      default:
        std::memcpy(dst, src, unpackedRow);
        break;
    }
  }
  return out;
}
