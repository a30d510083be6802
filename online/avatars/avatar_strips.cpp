/*
 * Sets pictures over raw strips of square frames and counts the whole frames in each. The caller
 * keeps that count and passes it to AvatarStripDraw, which uses it to refuse frames the strip does
 * not hold.
 */
#include "online/avatars/avatar_strips.h"

#include <cstdint>

#include "w95_lib/gdi/strip_picture.h"

AvatarStripCalls gAvatarStripCalls;

namespace {

// Bytes of one frame in the strip: 38 rows of 38 (the picture pads each row
// to its stride as it draws).
constexpr size_t kFrameBytes = static_cast<size_t>(kAvatarFrameSize) * kAvatarFrameSize;

}  // namespace

int32_t AvatarStripSet(StripPicture& picture, std::span<const uint8_t> strip, int32_t palette) {
  // A frame takes 38 * 38 = 1444 bytes, so a strip of 3000 bytes has 2 frames and its last 112
  // bytes are not counted.
  const size_t frames = strip.size() / kFrameBytes;
  picture.paletteIndex = palette;
  if (frames == 0 || !picture.Set(strip.data(), kAvatarFrameSize, -kAvatarFrameSize)) return 0;
  return frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
}

AvatarStripFrames AvatarStripsSet(StripPicture* portraits, StripPicture& icons) {
  AvatarStripCalls& c = gAvatarStripCalls;
  AvatarStripFrames frames;
  // Without a portrait picture the count stays 0, so no portrait frame passes the check in
  // AvatarStripDraw.
  if (portraits != nullptr) frames.portraits = AvatarStripSet(*portraits, c.portraitStrip(), c.portraitPalette.Or(-1));
  frames.icons = AvatarStripSet(icons, c.iconStrip(), c.iconPalette.Or(-1));
  return frames;
}

void AvatarStripDraw(const StripPicture& picture, int32_t frames, plat::HDC dc, int32_t x, int32_t y, int32_t frame) {
  if (!picture.Loaded() || frame < 0 || frame >= frames) return;
  picture.DrawFrame(dc, x, y, frame);
}
