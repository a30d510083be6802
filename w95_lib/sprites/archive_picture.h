// Full-screen 8-bit pictures shown straight from an archive.
#pragma once

#include <cstdint>
#include <string_view>

// Loads palette member `member` and the picture in member + 1 (one colour
// index per pixel of the screen, rows top first, exactly width x height
// bytes), converts the picture into the back surface through the palette,
// releases the palette and flips. False, with the palette released and the
// back surface untouched, when a member cannot be read or has the wrong size.
bool ShowArchivePicture(std::string_view archivePath, uint32_t member);
