// The sprite blitters drawing into a given surface. Every routine places the
// sprite's top-left pixel at (x + rx, y + ry) (the mirrored draw at x + vx,
// y + vy) and clips every row and column to the surface.
//
// The routines of the blit table, by number, for a code c > 0 of a row:
//   0      write colours[c]
//   1 - 7  write the blend of colours[c] over the destination, mode = number
//   8      haze: c = 1 nothing; c >= 2 write the destination pixel one column
//          to the right (only in columns below width - 2, so the read pixel
//          lies inside the surface)
//   9      shadow: c = 1 halves the destination; c >= 2 writes colours[c]
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

inline constexpr int32_t BLIT_ROUTINES = 10;
inline constexpr int32_t BLIT_PLAIN = 0;
inline constexpr int32_t BLIT_HAZE = 8;
inline constexpr int32_t BLIT_SHADOW = 9;

// Draws a run-length sprite with routine 0 to 9; another number draws nothing.
void BlitSprite(const BlitSurface& target, const BlitFormat& format, int32_t routine, const SpriteView& sprite,
                int32_t x, int32_t y);

// Lets routine 0 and the other drawers built on code_runs.h use their AVX-512
// code where the CPU has it (the default) or keeps them on the portable code,
// so tests can check both; returns the previous setting.
bool BlitAllowAvx512(bool allowed);

// Draws a run-length sprite flipped left to right: each row starts at column
// x + vx + width and runs leftwards, so it covers columns x + vx + 1 to
// x + vx + width.
void BlitSpriteRleMirrored(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y);

// Draws an unpacked sprite (width x height bytes, 0 transparent).
void BlitSpritePlain(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y);
