// Arbitrary bytes as a bitmap file: whatever the parser accepts must read its
// colour table and decode every pixel without touching memory outside the
// file, and within the size the headers promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "w95_lib/bmp/bmp_format.h"
#include "w95_lib/bmp/bmp_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private copy, so that any read past the input's end is caught.
  std::vector<uint8_t> file(data, data + size);
  BmpLimits limits;
  limits.maxPixels = uint64_t{1} << 20;  // keeps every run quick
  BmpLayout layout;
  if (BmpParse(file, layout, limits) != BmpStatus::Ok) return 0;
  if (layout.pixelOffset + layout.pixelBytes > file.size()) std::abort();
  std::vector<uint32_t> rgb;
  BmpDecodeRgb(file, layout, rgb);
  if (rgb.size() != static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height)) std::abort();
  BmpColourTable(file, layout);
  return 0;
}
