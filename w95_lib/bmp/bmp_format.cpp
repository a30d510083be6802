/*
 * Checks a bitmap file's headers against its length and turns them into a BmpLayout that readers
 * can index with. The order of the checks in BmpParse matters, since later ones lean on earlier
 * ones: the length check keeps the header subtractions from wrapping, and the size checks bound
 * the row arithmetic. The first check that fails decides the status. BmpRowBytes gives the padded
 * row length to the parser and the writer alike, so both agree on where a row starts.
 */
#include "w95_lib/bmp/bmp_format.h"

#include <limits>

const char* BmpStatusText(BmpStatus status) {
  switch (status) {
    case BmpStatus::Ok: return "ok";
    case BmpStatus::TooShort: return "file too short for the bitmap headers";
    case BmpStatus::NotBitmap: return "not a bitmap file";
    case BmpStatus::UnsupportedHeader: return "unsupported info header";
    case BmpStatus::BadDimensions: return "bad picture size";
    case BmpStatus::TooLarge: return "picture too large";
    case BmpStatus::UnsupportedFormat: return "unsupported bit count or compression";
    case BmpStatus::BadColourCount: return "bad colour table";
    case BmpStatus::BadPixelOffset: return "pixel data offset outside the file";
    case BmpStatus::PixelDataShort: return "pixel data shorter than the picture";
  }
  return "unknown";
}

size_t BmpRowBytes(int64_t width, uint16_t bitCount) {
  const uint64_t bits = static_cast<uint64_t>(width) * bitCount;
  // Rounds the bits up to whole 32-bit words, then takes 4 bytes a word: 5 pixels of 8 bits are 40
  // bits, (40 + 31) / 32 = 2 words, 8 bytes.
  return static_cast<size_t>((bits + 31) / 32 * 4);
}

namespace {

bool FormatSupported(uint16_t bits, uint32_t compression) {
  switch (compression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8: return bits == 8;
    case BI_RLE4: return bits == 4;
    default: return false;
  }
}

}  // namespace

BmpStatus BmpParse(std::span<const uint8_t> file, BmpLayout& out, const BmpLimits& limits) {
  out = BmpLayout{};
  const size_t size = file.size();
  if (size < BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES) return BmpStatus::TooShort;
  plat::LoadRecord(file, out.file);
  if (out.file.bfType != BMP_MAGIC) return BmpStatus::NotBitmap;
  plat::LoadRecord(file.subspan(BMP_FILE_HEADER_BYTES), out.info);
  const BmpInfoHeader& info = out.info;

  // The subtraction cannot wrap, as size is at least 54 here. The upper bound also keeps
  // tableOffset within the file, which the subtraction in the colour table check relies on.
  if (info.biSize < BMP_INFO_HEADER_BYTES || info.biSize > size - BMP_FILE_HEADER_BYTES) {
    return BmpStatus::UnsupportedHeader;
  }
  // The lowest int32_t has no positive counterpart, so it must be refused before the negation
  // below.
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == std::numeric_limits<int32_t>::min()) {
    return BmpStatus::BadDimensions;
  }
  const int32_t width = info.biWidth;
  const int32_t height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  if (width > limits.maxWidth || height > limits.maxHeight ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.maxPixels) {
    return BmpStatus::TooLarge;
  }
  const bool topDown = info.biHeight < 0;
  if (!FormatSupported(info.biBitCount, info.biCompression)) return BmpStatus::UnsupportedFormat;
  // Run-length pictures are always stored bottom-up.
  if (topDown && info.biCompression != BI_RGB) return BmpStatus::UnsupportedFormat;

  const size_t tableOffset = BMP_FILE_HEADER_BYTES + info.biSize;
  uint32_t colours = 0;
  if (info.biBitCount <= 8) {
    const uint32_t most = 1u << info.biBitCount;
    if (info.biClrUsed > most) return BmpStatus::BadColourCount;
    colours = info.biClrUsed != 0 ? info.biClrUsed : most;
    if (static_cast<uint64_t>(colours) * sizeof(BmpRgbQuad) > size - tableOffset) return BmpStatus::BadColourCount;
  }

  const size_t offset = out.file.bfOffBits;
  if (offset < tableOffset || offset > size) return BmpStatus::BadPixelOffset;

  const size_t rowBytes = BmpRowBytes(width, info.biBitCount);
  // Run-length data has no length known in advance, so it gets all that remains and its decoder
  // has to stop at that bound itself.
  size_t pixelBytes = size - offset;
  if (info.biCompression == BI_RGB) {
    const uint64_t needed = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
    if (needed > pixelBytes) return BmpStatus::PixelDataShort;
    pixelBytes = static_cast<size_t>(needed);
  }

  // The derived fields are set only after the last check, so a refused file leaves them at their
  // defaults, though out.file and out.info may be filled by then.
  out.width = width;
  out.height = height;
  out.topDown = topDown;
  out.bitCount = info.biBitCount;
  out.compression = info.biCompression;
  out.colourCount = colours;
  out.colourTableOffset = tableOffset;
  out.pixelOffset = offset;
  out.rowBytes = rowBytes;
  out.pixelBytes = pixelBytes;
  return BmpStatus::Ok;
}
