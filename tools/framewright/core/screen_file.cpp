/*
 * Checks a rectangle against the picture, gathers its rows in memory and hands them to
 * WriteOutputFile in one piece.
 */
#include "tools/framewright/core/screen_file.h"

#include <string>

#include "tools/framewright/core/output_file.h"
#include "tools/framewright/core/picture_state.h"

bool ScreenSave(std::string_view path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth, int32_t x1,
                int32_t y1, int32_t x2, int32_t y2, int32_t outputBits) {
  if (!IsWritableDepth(depth) || (outputBits != 0 && outputBits != depth) || pixels == nullptr) return false;
  // Both edges are inclusive, so x2 may reach width - 1 at most.
  if (x1 < 0 || y1 < 0 || x2 < x1 || y2 < y1 || x2 >= width || y2 >= height) return false;
  const size_t bytes = static_cast<size_t>(depth / 8);
  const size_t rowBytes = static_cast<size_t>(width) * bytes;
  // Columns 10 to 19 at 16 bits make 20 bytes, starting 20 bytes into each row.
  const size_t cut = static_cast<size_t>(x2 - x1 + 1) * bytes;
  std::string file;
  file.reserve(cut * static_cast<size_t>(y2 - y1 + 1));
  for (int32_t y = y1; y <= y2; ++y) {
    file.append(reinterpret_cast<const char*>(pixels + static_cast<size_t>(y) * rowBytes + x1 * bytes), cut);
  }
  return WriteOutputFile(path, file, false);
}
