// Pictures of the side's interface icons for the editor's windows: one 38 x
// 38 frame of a strip (unit icons, item icons) through its palette, and the
// 16-bit display colours the select unit bars show them in.
#pragma once

#include <QImage>

#include <cstdint>

class StripPicture;

inline constexpr int kIconSize = 38;

// The unit icons of the side (one frame per unit type) and the item icons,
// set over the loaded icon banks; the number of frames the bank holds.
int32_t SetUnitIconStrip(StripPicture& strip);
int32_t SetItemIconStrip(StripPicture& strip);
// Frame `frame` of a loaded strip of `frames` frames; a null picture for a
// frame outside it.
QImage StripFrameImage(const StripPicture& strip, int32_t frames, int32_t frame);
// A 5-6-5 colour shown on a display of 5-5-5 pixels (`rgb555`) or 5-6-5, as
// the display holds it and as it then looks.
uint16_t IconDisplayPixel(uint16_t rgb565, bool rgb555);
QRgb IconDisplayColour(uint16_t pixel, bool rgb555);
