// Reads the screen dumps that `xwd` writes of a true-colour X screen (the
// private displays of tests: 24 or 32 bits a pixel in either byte order), for
// tests that compare what a program put on a real display.
#pragma once

#include <optional>
#include <string_view>

#include "testsupport/png_writer.h"

namespace testsupport {

// Nothing when the dump is short, not true or direct colour (read through its
// masks), or not 24/32 bits a pixel.
std::optional<RgbImage> DecodeXwd(std::string_view bytes);

// The picture with each channel cut to the bits a 16-bit layout keeps and
// widened again as FromPixels16 widens them, so that a screen showing a
// 16-bit picture compares with the golden picture of that 16-bit buffer.
RgbImage As16BitPicture(const RgbImage& image, bool rgb555);

}  // namespace testsupport
