// Screen files (".scr"): a rectangle of the picture's rows written as they lie,
// with no header and no conversion.
#pragma once

#include <cstdint>
#include <string_view>

// Writes rows y1 .. y2 of columns x1 .. x2 (all inclusive) of a picture of
// W x H pixels of `depth` bits, (x2 - x1 + 1) x depth / 8 bytes a row.
// `outputBits` must be 0 or the picture's depth. False, with no file written,
// for another depth pair, a rectangle that is reversed or reaches outside the
// picture, or when the file cannot be written.
bool ScreenSave(std::string_view path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth, int32_t x1,
                int32_t y1, int32_t x2, int32_t y2, int32_t outputBits);
