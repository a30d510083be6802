// Background pictures of the editor's previews: a bitmap file read whole and
// turned into 5-5-5 pixels, top row first, as the previews draw them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "w95_lib/blit/blit_surface.h"

struct Picture555 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;  // width x height
};

// A 1- to 24-bit bitmap file's pixels; nothing when the bytes are not a
// bitmap the reader takes.
std::optional<Picture555> DecodePicture555(std::span<const uint8_t> file);
// The same for a file below the game folder (a Windows-style path).
std::optional<Picture555> LoadPicture555(const std::string& path);

// Copies the picture into the target at (0, 0) in its own size, clipped to
// the target; the target's pixels outside it stay.
void CopyPicture555(const Picture555& picture, const BlitSurface& target);
