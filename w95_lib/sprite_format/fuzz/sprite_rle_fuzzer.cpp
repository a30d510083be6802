// Feeds arbitrary bytes to the sprite checks as a sprite member: a header,
// then its data. Whatever validates must decode, and its pixels must encode to
// a sprite that validates and decodes to the same pixels.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "w95_lib/sprite_format/sprite_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(SpriteHeader)) return 0;
  SpriteHeader header = plat::LoadRecordAt<SpriteHeader>(data);
  std::span<const uint8_t> rows(data + sizeof(SpriteHeader), size - sizeof(SpriteHeader));
  if (SpriteRleValidate(header, rows) != SpriteRleError::kNone) return 0;
  const size_t pixels = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
  // Two code bytes cover at most 255 pixels, so the picture is bounded by the input.
  if (pixels > 128 * rows.size()) std::abort();
  std::vector<uint8_t> picture(pixels);
  if (!SpriteRleDecode(header, rows, picture)) std::abort();
  std::optional<std::string> again = SpriteRleEncode(header.width, header.height, picture);
  if (!again) return 0;  // a long row of single pixels may not fit its count again
  header.dataSize = static_cast<int32_t>(again->size());
  if (SpriteRleValidate(header, SpriteBytes(*again)) != SpriteRleError::kNone) std::abort();
  std::vector<uint8_t> back(pixels);
  if (!SpriteRleDecode(header, SpriteBytes(*again), back) || back != picture) std::abort();
  return 0;
}
