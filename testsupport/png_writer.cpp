/*
 * Builds a PNG in memory and writes it to disk. EncodePng puts the signature, IHDR, a single IDAT
 * and IEND in that order, each chunk framed by PutChunk. The picture's rgb must hold width *
 * height * 3 bytes, since rows are read through raw pointers.
 */
#include "testsupport/png_writer.h"

#include <zlib.h>

#include <fstream>

namespace testsupport {
namespace {

void PutU32BE(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

// The length counts the data alone, while the checksum covers type and data; IEND thus has length
// 0 but still a checksum over its name.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32BE(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  PutU32BE(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string EncodePng(const RgbImage& image) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32BE(header, static_cast<uint32_t>(image.width));
  PutU32BE(header, static_cast<uint32_t>(image.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  PutChunk(out, "IHDR", header);

  // Each row with the filter (none, the left neighbour's difference or the
  // row above's) that leaves the smallest bytes, so gradients and repeated
  // rows pack small.
  std::string raw;
  const size_t stride = static_cast<size_t>(image.width) * 3;
  std::string filtered[3];
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgb.data() + y * stride;
    const uint8_t* above = y > 0 ? row - stride : nullptr;
    size_t best = 0;
    uint64_t bestCost = UINT64_MAX;
    // f is also PNG's own number for the filter (0 none, 1 left, 2 above), so the winner goes
    // unchanged into the row's first byte.
    for (size_t f = 0; f < 3; ++f) {
      filtered[f].resize(stride);
      uint64_t cost = 0;
      for (size_t i = 0; i < stride; ++i) {
        const uint8_t left = i >= 3 ? row[i - 3] : 0;
        const uint8_t up = above ? above[i] : 0;
        const uint8_t v = static_cast<uint8_t>(row[i] - (f == 1 ? left : f == 2 ? up : 0));
        filtered[f][i] = static_cast<char>(v);
        // Counts a byte by its distance from 0 in either direction: 250, a difference of -6, costs
        // 6.
        cost += v < 128 ? v : 256 - v;
      }
      // On a tie the lower number stays, so the first row, where above counts as 0, never takes
      // filter 2.
      if (cost < bestCost) {
        bestCost = cost;
        best = f;
      }
    }
    raw.push_back(static_cast<char>(best));
    raw += filtered[best];
  }
  // compressBound gives the worst case; compress2 then sets packedSize to the bytes used, and the
  // resize drops the rest.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), 9);
  packed.resize(packedSize);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", "");
  return out;
}

bool WritePng(const std::filesystem::path& file, const RgbImage& image) {
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is still missing, the open fails and
  // the result is false.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::string bytes = EncodePng(image);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
