/*
 * Turns an xwd dump into 8-bit RGB pixels and cuts such pictures to 16-bit colour depth. DecodeXwd
 * reads the header as big-endian words, refuses layouts it cannot read and checks that the pixel
 * rows lie inside the dump. Only then does it build each pixel in the dump's byte order and split
 * it through the header's colour masks. As16BitPicture works on a finished picture and needs no
 * header.
 */
#include "testsupport/xwd_reader.h"

#include <bit>
#include <cstdint>

namespace testsupport {

namespace {

// The header's words, in file order, as far as the reader needs them.
enum XwdWord {
  kHeaderSize, kFileVersion, kPixmapFormat, kPixmapDepth, kWidth, kHeight, kXOffset, kByteOrder,
  kBitmapUnit, kBitmapBitOrder, kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass,
  kRedMask, kGreenMask, kBlueMask, kBitsPerRgb, kColormapEntries, kColourCount, kWordCount
};
constexpr uint32_t kZPixmap = 2, kTrueColour = 4, kDirectColour = 5, kColourItemBytes = 12;

// The caller makes sure four bytes follow `at`. The casts keep bytes from 0x80 up from being
// sign-extended into the higher bits.
uint32_t BigEndian(std::string_view b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} << 24 | uint32_t{static_cast<uint8_t>(b[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(b[at + 3])};
}

// Scales the masked bits to 0..255: with mask 0xF800 the top is 31, so a field of 16 gives 16 *
// 255 / 31 = 131. An empty mask must return early, as it would lead to a division by zero.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  const uint32_t top = (mask >> std::countr_zero(mask));
  return static_cast<uint8_t>(value * 255 / top);
}

}  // namespace

std::optional<RgbImage> DecodeXwd(std::string_view bytes) {
  if (bytes.size() < kWordCount * 4) return std::nullopt;
  uint32_t h[kWordCount];
  for (size_t i = 0; i < kWordCount; ++i) h[i] = BigEndian(bytes, i * 4);
  const uint32_t bpp = h[kBitsPerPixel];
  if (h[kFileVersion] != 7 || h[kPixmapFormat] != kZPixmap || (h[kVisualClass] != kTrueColour && h[kVisualClass] != kDirectColour) ||
      (bpp != 24 && bpp != 32) || h[kWidth] == 0 || h[kHeight] == 0 || h[kWidth] > 16384 || h[kHeight] > 16384 ||
      h[kBytesPerLine] < h[kWidth] * (bpp / 8))
    return std::nullopt;
  // Pixels follow the header and the colour entries: a 100-byte header with 256 entries puts them
  // at 100 + 256 * 12 = 3172. The 64-bit sums cannot wrap before the size check.
  const uint64_t start = uint64_t{h[kHeaderSize]} + uint64_t{h[kColourCount]} * kColourItemBytes;
  if (start + uint64_t{h[kBytesPerLine]} * h[kHeight] > bytes.size()) return std::nullopt;
  const bool msbFirst = h[kByteOrder] != 0;
  const int width = static_cast<int>(h[kWidth]), height = static_cast<int>(h[kHeight]);
  RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = start + static_cast<size_t>(y) * h[kBytesPerLine] + static_cast<size_t>(x) * (bpp / 8);
      uint32_t pixel = 0;
      for (uint32_t k = 0; k < bpp / 8; ++k) {
        const uint32_t byte = static_cast<uint8_t>(bytes[at + k]);
        // Bytes 11 22 33 (hex) become 0x112233 with the most significant byte first, otherwise
        // 0x332211.
        pixel = msbFirst ? (pixel << 8 | byte) : (pixel | byte << (8 * k));
      }
      uint8_t* out = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
      out[0] = Channel(pixel, h[kRedMask]);
      out[1] = Channel(pixel, h[kGreenMask]);
      out[2] = Channel(pixel, h[kBlueMask]);
    }
  }
  return image;
}

RgbImage As16BitPicture(const RgbImage& image, bool rgb555) {
  RgbImage out = image;
  const uint32_t greenTop = rgb555 ? 31 : 63;
  for (size_t i = 0; i + 2 < out.rgb.size(); i += 3) {
    // A channel of 200 keeps 200 >> 3 = 25 and widens to 25 * 255 / 31 = 205; a six-bit green
    // keeps 50 and widens to 202.
    out.rgb[i] = static_cast<uint8_t>((out.rgb[i] >> 3) * 255 / 31);
    out.rgb[i + 1] = static_cast<uint8_t>((out.rgb[i + 1] >> (rgb555 ? 3 : 2)) * 255 / greenTop);
    out.rgb[i + 2] = static_cast<uint8_t>((out.rgb[i + 2] >> 3) * 255 / 31);
  }
  return out;
}

}  // namespace testsupport
