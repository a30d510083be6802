/*
 * Turns PNG bytes into an RgbImage. DecodePng first walks the chunks, taking the size from IHDR
 * and joining the IDAT data, then inflates that data in one call and undoes the row filters from
 * the top row down. Input it rejects and a file that cannot be opened both give nullopt.
 */
#include "testsupport/png_reader.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {
namespace {

uint32_t U32BE(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 50, b = 60, c = 40
// the estimate is 70, the distances are 20, 10 and 30, and b wins.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

std::optional<RgbImage> DecodePng(std::string_view bytes) {
  if (bytes.size() < 8 || bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
  RgbImage image;
  std::string packed;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    const uint32_t length = U32BE(p);
    // The 12 bytes are length, type and checksum. The loop condition keeps this subtraction from
    // wrapping below zero.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      if (length != 13) return std::nullopt;
      const auto* h = reinterpret_cast<const uint8_t*>(data.data());
      image.width = static_cast<int>(U32BE(h));
      image.height = static_cast<int>(U32BE(h + 4));
      if (h[8] != 8 || h[9] != 2 || h[12] != 0) return std::nullopt;  // 8-bit RGB, no interlace
    } else if (type == "IDAT") {
      packed += data;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // Catches a missing IHDR, which leaves both at 0, and sizes of 2^31 or more, which turned
  // negative in the cast.
  if (image.width <= 0 || image.height <= 0) return std::nullopt;
  const size_t stride = static_cast<size_t>(image.width) * 3;
  // Each row starts with its filter byte: a 2 x 2 picture has stride 6 and inflates to 14 bytes.
  std::string raw((stride + 1) * static_cast<size_t>(image.height), '\0');
  uLongf rawSize = raw.size();
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      rawSize != raw.size()) {
    return std::nullopt;
  }
  image.rgb.resize(stride * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(raw.data()) + static_cast<size_t>(y) * (stride + 1);
    uint8_t* row = image.rgb.data() + static_cast<size_t>(y) * stride;
    const uint8_t* above = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // The neighbours are decoded values, not filtered ones, so rows must go top down and bytes
      // left to right. Those outside the picture count as 0.
      const int a = i >= 3 ? row[i - 3] : 0;
      const int b = above ? above[i] : 0;
      const int c = above && i >= 3 ? above[i - 3] : 0;
      int predictor;
      switch (in[0]) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: predictor = Paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // The sum wraps modulo 256, undoing the writer's subtraction: 250 + 10 gives 4.
      row[i] = static_cast<uint8_t>(in[1 + i] + predictor);
    }
  }
  return image;
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return DecodePng(bytes.str());
}

}  // namespace testsupport
