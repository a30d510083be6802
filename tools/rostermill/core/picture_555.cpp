/*
 * Converts bitmap files to 5-5-5 pixels and copies them onto a preview surface. Loading only reads
 * the bytes and passes them to the decoder, so a read failure and a refused bitmap both come back
 * as nothing.
 */
#include "tools/rostermill/core/picture_555.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/file_ops.h"
#include "w95_lib/bmp/bmp_format.h"
#include "w95_lib/bmp/bmp_pixels.h"
#include "w95_lib/services/game_folder.h"

std::optional<Picture555> DecodePicture555(std::span<const uint8_t> file) {
  BmpLayout layout;
  if (BmpParse(file, layout) != BmpStatus::Ok || layout.bitCount > 24) return std::nullopt;
  std::vector<uint32_t> rgb;
  BmpDecodeRgb(file, layout, rgb);
  Picture555 picture;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.pixels.resize(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t c = rgb[i];
    // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, packed as 0x7E08.
    picture.pixels[i] = static_cast<uint16_t>(((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
  }
  // The copy trusts width and height when it reads rows, so a pixel count that disagrees with them
  // is refused here.
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return std::nullopt;
  }
  return picture;
}

std::optional<Picture555> LoadPicture555(const std::string& path) {
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return std::nullopt;
  return DecodePicture555(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

void CopyPicture555(const Picture555& picture, const BlitSurface& target) {
  if (target.pixels == nullptr) return;
  const int32_t w = std::min(picture.width, target.width);
  const int32_t h = std::min(picture.height, target.height);
  for (int32_t y = 0; y < h; ++y) {
    // Pitch counts pixels, while memcpy takes bytes, hence the factor 2. A negative width is
    // raised to 0, since as a size it would become huge.
    std::memcpy(target.pixels + y * target.pitch, picture.pixels.data() + static_cast<size_t>(y) * picture.width,
                static_cast<size_t>(std::max(w, 0)) * 2);
  }
}
