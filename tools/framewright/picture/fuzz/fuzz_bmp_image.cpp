// Arbitrary bytes as a bitmap file for the sprite tool's BMP picture class:
// whatever it loads must have exactly width x height pixels of its depth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/framewright/picture/bmp_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  BmpImage image;
  if (!image.LoadBytes(file)) return 0;
  const int bytes = image.BitCount() <= 8 ? 1 : image.BitCount() / 8;
  if (image.Pixels().size() != static_cast<size_t>(image.Width()) * image.Height() * bytes) std::abort();
  std::vector<uint8_t> copy = image.Pixels();
  BmpImage::FlipRows(image.Width(), image.Height(), image.BitCount(), copy.data());
  return 0;
}
