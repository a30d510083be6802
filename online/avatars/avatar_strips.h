// The side's portrait and icon strips as the avatar and barter windows draw
// them: frames of 38 x 38, rows top-down, a frame drawn only when the strip
// holds it.
#pragma once

#include <cstdint>
#include <span>

#include "game/interface/narrow_table.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/records/table_entries.h"

class StripPicture;

// Where the strips' pixels come from; none until the side's interface gives
// them (the windows then draw no portraits or icons). The palettes are the
// store indexes the side's interface loaded for them, -1 (also while unset)
// when it has loaded none: the pictures then load the interface archive's.
struct AvatarStripCalls {
  NarrowEntry<std::span<const uint8_t>()> portraitStrip;
  NarrowEntry<std::span<const uint8_t>()> iconStrip;
  NarrowEntry<int32_t()> portraitPalette;
  NarrowEntry<int32_t()> iconPalette;
};
TABLE_ENTRIES(AvatarStripCalls, portraitStrip, iconStrip, portraitPalette, iconPalette)
extern AvatarStripCalls gAvatarStripCalls;

inline constexpr int32_t kAvatarFrameSize = 38;

// Sets the picture over the strip's 38 x 38 frames, one after another, with
// the palette of store index `palette` (-1: the picture's own fallback); the
// number of whole frames the strip holds, 0 (not set) for a strip shorter
// than one frame or a picture that cannot be made.
int32_t AvatarStripSet(StripPicture& picture, std::span<const uint8_t> strip, int32_t palette);
// Both strips of a window from the side's interface, as AvatarStripSet; a
// window without portraits passes no portrait picture.
struct AvatarStripFrames {
  int32_t portraits = 0, icons = 0;
};
AvatarStripFrames AvatarStripsSet(StripPicture* portraits, StripPicture& icons);
// Draws frame n when the picture is loaded and n is one of its `frames`.
void AvatarStripDraw(const StripPicture& picture, int32_t frames, plat::HDC dc, int32_t x, int32_t y, int32_t frame);
