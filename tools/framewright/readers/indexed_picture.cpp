/*
 * Checks a picture's size against the caps, stores it with a matching info header, builds its
 * palette and loads whole files for the readers.
 */
#include "tools/framewright/readers/indexed_picture.h"

#include <string>

#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

// Both sides are checked as positive and capped first, so the product that follows cannot wrap in
// 64 bits.
bool PictureLimits::Allows(int64_t width, int64_t height) const {
  return width > 0 && height > 0 && width <= maxWidth && height <= maxHeight &&
         static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= maxPixels;
}

void IndexedPicture::Adopt(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  info_.header = IndexedInfoHeader(width, height);
}

void IndexedPicture::BuildPalette() { BuildPaletteFromTriples(colours_, info_, palette_); }

bool ReadPictureFile(std::string_view path, std::vector<uint8_t>& out) {
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return true;
}
