// The side's portrait and icon strips as the avatar and barter windows draw
// them: frames of 38 x 38, rows top-down, a frame drawn only when the strip
// holds it.
#pragma once

#include <cstdint>
#include <span>

#include "game/interface/narrow_table.h"
#include "platform/win/gdi/gdi_types.h"

class StripPicture;

// Where the strips' pixels come from; none until the side's interface gives
// them (the windows then draw no portraits or icons).
struct AvatarStripCalls {
  NarrowEntry<std::span<const uint8_t>()> portraitStrip;
  NarrowEntry<std::span<const uint8_t>()> iconStrip;
};
extern AvatarStripCalls gAvatarStripCalls;

inline constexpr int32_t kAvatarFrameSize = 38;

// Sets the picture over the strip's whole frames; false for a strip shorter
// than one frame.
bool AvatarStripSet(StripPicture& picture, std::span<const uint8_t> strip);
// Draws frame n when the picture is loaded and holds it.
void AvatarStripDraw(const StripPicture& picture, plat::HDC dc, int32_t x, int32_t y, int32_t frame);
