// Feeds arbitrary bytes to the sprite checks as a sprite member: a header,
// then its data. Whatever validates must decode, re-encode to the same
// pixels, and draw with every routine, mirrored and unpacked at positions
// around a small surface without touching memory outside it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "w95_lib/blit/sprite_blitters.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace {

constexpr int kW = 24, kH = 16;

void Draw(const SpriteHeader& header, std::span<const uint8_t> rows, const std::vector<uint8_t>& picture) {
  static std::vector<uint16_t> blend(64 * 64, 0x1234);  // values do not matter, only where they are read
  std::vector<uint16_t> colours(256);
  for (int c = 0; c < 256; ++c) colours[c] = static_cast<uint16_t>(c * 0x0101);
  BlitFormat format = BlitFormatForLayout(header.rx & 1);
  for (auto& mode : format.blend) mode = {blend.data(), blend.data(), blend.data()};
  // The surface is a window inside a larger buffer whose margin must stay as it was.
  std::vector<uint16_t> buffer((kW + 4) * (kH + 4), 0xABCD);
  const BlitSurface surface{buffer.data() + 2 * (kW + 4) + 2, kW + 4, kW, kH};
  const SpriteView rle{header, rows.data(), colours.data()};
  const SpriteView raw{header, picture.data(), colours.data()};
  auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int32_t xs[] = {at(-int64_t{header.width} - 2), at(-int64_t{header.rx} - 1), 0, 5, kW - 3,
                        at(int64_t{kW} - header.rx), at(-int64_t{header.vx} - 1), at(int64_t{kW} - header.vx)};
  const int32_t ys[] = {at(-int64_t{header.height} - 1), at(-int64_t{header.ry} - 1), 0, 3, kH - 2,
                        at(int64_t{kH} - header.ry)};
  for (int32_t x : xs)
    for (int32_t y : ys) {
      for (int32_t routine = 0; routine < BLIT_ROUTINES; ++routine) BlitSprite(surface, format, routine, rle, x, y);
      BlitSpriteRleMirrored(surface, rle, x, y);
      BlitSpritePlain(surface, raw, x, y);
    }
  for (int row = 0; row < kH + 4; ++row)
    for (int col = 0; col < kW + 4; ++col) {
      const bool inside = row >= 2 && row < kH + 2 && col >= 2 && col < kW + 2;
      if (!inside && buffer[row * (kW + 4) + col] != 0xABCD) std::abort();
    }
}

}  // namespace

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
  Draw(header, rows, picture);
  std::optional<std::string> again = SpriteRleEncode(header.width, header.height, picture);
  if (!again) return 0;  // a long row of single pixels may not fit its count again
  header.dataSize = static_cast<int32_t>(again->size());
  if (SpriteRleValidate(header, SpriteBytes(*again)) != SpriteRleError::kNone) std::abort();
  std::vector<uint8_t> back(pixels);
  if (!SpriteRleDecode(header, SpriteBytes(*again), back) || back != picture) std::abort();
  return 0;
}
