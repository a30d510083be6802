#include "online/avatars/avatar_strips.h"

#include "w95_lib/gdi/strip_picture.h"

AvatarStripCalls gAvatarStripCalls;

namespace {

// Bytes of one frame: 38 rows of a 4-byte aligned stride.
constexpr size_t kFrameBytes = static_cast<size_t>((kAvatarFrameSize + 3) / 4 * 4) * kAvatarFrameSize;

}  // namespace

bool AvatarStripSet(StripPicture& picture, std::span<const uint8_t> strip) {
  const size_t frames = strip.size() / kFrameBytes;
  if (frames == 0) return false;
  return picture.Set(strip.data(), kAvatarFrameSize, -static_cast<int32_t>(frames) * kAvatarFrameSize);
}

void AvatarStripDraw(const StripPicture& picture, plat::HDC dc, int32_t x, int32_t y, int32_t frame) {
  if (!picture.Loaded()) return;
  const int32_t height = picture.Height() < 0 ? -picture.Height() : picture.Height();
  if (frame < 0 || frame >= height / kAvatarFrameSize) return;
  picture.DrawFrame(dc, x, y, frame);
}
