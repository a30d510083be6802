/*
 * Decodes a PCX file in memory into a local pixel buffer and hands it to the base class once it is
 * complete. Open loads the file and passes it to OpenBytes, which checks the header and size,
 * unpacks the run-length data and takes the colours from the end. Members are written after the
 * last check, so a refused file leaves the previous picture as it was.
 */
#include "tools/framewright/readers/pcx_reader.h"

#include <cstring>
#include <vector>

bool PcxReader::Open(std::string_view path, const PictureLimits& limits) {
  std::vector<uint8_t> file;
  if (!ReadPictureFile(path, file)) return false;
  return OpenBytes(file, limits);
}

bool PcxReader::OpenBytes(std::span<const uint8_t> file, const PictureLimits& limits) {
  PcxHeader header;
  if (!plat::LoadRecord(file, header) || header.manufacturer != PCX_MANUFACTURER) return false;
  if (header.bitsPerPixel != 8 || header.planes != 1) return false;
  const int64_t width = int64_t{header.xmax} - header.xmin + 1;
  const int64_t height = int64_t{header.ymax} - header.ymin + 1;
  if (!limits.Allows(width, height) || header.bytesPerLine < width) return false;
  if (file.size() < sizeof(PcxHeader) + 768) return false;

  // The coded lines lie between the header and the palette.
  const uint8_t* data = file.data() + sizeof(PcxHeader);
  const size_t dataSize = file.size() - sizeof(PcxHeader) - 768;
  const size_t lineBytes = header.bytesPerLine;
  const uint64_t total = static_cast<uint64_t>(lineBytes) * static_cast<uint64_t>(height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 0);
  uint64_t out = 0;  // position in the decoded scan lines
  // With 6 bytes per line and width 5, decoded byte 11 is column 5 of row 1 and is dropped.
  auto put = [&](uint8_t value, uint64_t count) {
    for (; count > 0 && out < total; --count, ++out) {
      const uint64_t column = out % lineBytes;
      if (column < static_cast<uint64_t>(width)) {
        pixels[static_cast<size_t>(out / lineBytes * width + column)] = value;
      }
    }
  };
  size_t at = 0;
  while (out < total) {
    if (at >= dataSize) return false;  // the picture cannot be completed
    const uint8_t b = data[at++];
    // Both top bits set mean a run: 197 repeats the next byte 5 times.
    if (b < 192) {
      put(b, 1);
    } else {
      if (at >= dataSize) return false;
      put(data[at++], b & 63);
    }
  }

  std::memcpy(colours_.data(), file.data() + file.size() - 768, 768);
  Adopt(static_cast<int32_t>(width), static_cast<int32_t>(height), std::move(pixels));
  BuildPalette();
  return true;
}
