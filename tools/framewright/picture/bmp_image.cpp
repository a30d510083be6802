/*
 * Reads BMP files into unpacked, top-down pixels and writes 8-bit rectangles back as BMP. Load
 * reads the file and passes it to LoadBytes, which decodes through ReadBytes and keeps the pixels.
 * ReadFile uses the same decoder but hands the pixels to the caller, while the stored headers and
 * colour table are still replaced. Save works only from its arguments.
 */
#include "tools/framewright/picture/bmp_image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fs/file_ops.h"
#include "w95_lib/bmp/bmp_pixels.h"
#include "w95_lib/bmp/bmp_writer.h"
#include "w95_lib/services/game_folder.h"

std::optional<std::vector<uint8_t>> BmpImage::ReadFile(std::string_view path, int32_t& width, int32_t& height) {
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return std::nullopt;
  return ReadBytes({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, width, height);
}

std::optional<std::vector<uint8_t>> BmpImage::ReadBytes(std::span<const uint8_t> file, int32_t& width,
                                                        int32_t& height) {
  BmpLayout layout;
  // Both refusals come before any member is written, so a rejected file leaves the headers and
  // colours as they were.
  if (BmpParse(file, layout) != BmpStatus::Ok) return std::nullopt;
  if (layout.bitCount > 24) return std::nullopt;  // 32-bit pictures are not read
  fileHeader_ = layout.file;
  infoHeader_ = layout.info;
  // Cleared first because the file's table may be shorter than 256 entries, and the rest must be
  // zero.
  std::memset(displayInfo_.colours, 0, sizeof(displayInfo_.colours));
  const std::vector<BmpRgbQuad> table = BmpColourTable(file, layout);
  std::copy_n(table.begin(), std::min<size_t>(table.size(), 256), displayInfo_.colours);
  std::vector<uint8_t> pixels;
  BmpUnpackPixels(file, layout, pixels);
  width = layout.width;
  height = layout.height;
  return pixels;
}

bool BmpImage::LoadBytes(std::span<const uint8_t> file) {
  // The old pixels go before decoding, so after a failed load hasPixels_ is false; width_ and
  // height_ are set only on success.
  FreePixels();
  int32_t width = 0, height = 0;
  std::optional<std::vector<uint8_t>> pixels = ReadBytes(file, width, height);
  if (!pixels) return false;
  pixels_ = std::move(*pixels);
  hasPixels_ = true;
  width_ = width;
  height_ = height;
  // The pixels are unpacked and top-down whatever the file stored, so the
  // description that goes with them says so.
  displayInfo_.header = infoHeader_;
  displayInfo_.header.biSize = BMP_INFO_HEADER_BYTES;
  displayInfo_.header.biHeight = height;
  displayInfo_.header.biCompression = BI_RGB;
  displayInfo_.header.biSizeImage = 0;
  const uint16_t bits = infoHeader_.biBitCount;
  if (bits == 8 || bits == 4) {
    palette_.version = LOGICAL_PALETTE_VERSION;
    // A 4-bit picture gets a count of 16, and the entries from 16 on are zeroed.
    palette_.count = bits == 8 ? 256 : 16;
    for (int i = 0; i < 256; ++i) {
      const BmpRgbQuad& q = displayInfo_.colours[i];
      palette_.entries[i] = i < palette_.count ? PaletteEntry{q.red, q.green, q.blue, 0} : PaletteEntry{};
    }
  }
  return true;
}

bool BmpImage::Load(std::string_view path) {
  // Needed here as well, since an unreadable file returns before LoadBytes is reached.
  FreePixels();
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return false;
  return LoadBytes({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

void BmpImage::FlipRows(int32_t width, int32_t height, int32_t bits, uint8_t* buffer) {
  BmpFlipRows(width, height, bits, buffer);
}

bool BmpImage::Save(std::string_view path, int32_t x, int32_t y, int32_t cx, int32_t cy, const uint8_t* pixels,
                    int32_t width, int32_t height, std::span<const BmpRgbQuad, 256> colours, int32_t bits,
                    uint32_t compression) {
  if (bits != 8 || compression != BI_RGB || pixels == nullptr) return false;
  if (cx <= 0 || cy <= 0 || x < 0 || y < 0) return false;
  // The sums are made in 64 bits, as x = 1 with cx = 2147483647 would overflow 32.
  if (int64_t{x} + cx > width || int64_t{y} + cy > height) return false;
  std::vector<uint8_t> rect(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  for (int32_t row = 0; row < cy; ++row) {
    // Source rows are width bytes apart, rows of the copy cx. With width 10, x = 4 and y = 3, row
    // 1 starts at byte 4 * 10 + 4 = 44.
    std::memcpy(rect.data() + static_cast<size_t>(row) * cx,
                pixels + (static_cast<size_t>(y) + row) * static_cast<size_t>(width) + x, static_cast<size_t>(cx));
  }
  BmpPicture picture;
  picture.width = cx;
  picture.height = cy;
  picture.bitCount = 8;
  picture.colours = colours;
  picture.pixels = rect;
  const std::vector<uint8_t> file = BmpEncode(picture);
  // An empty result means the encoder failed; returning here leaves a file already at path
  // untouched.
  if (file.empty()) return false;
  return plat::fs::ReplaceFile(GameFolder(), path,
                               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

void BmpImage::FreePixels() {
  pixels_.clear();
  // Clearing alone keeps the capacity, so this asks for the memory to be given back.
  pixels_.shrink_to_fit();
  hasPixels_ = false;
}
