// The shade masks the fog layer is drawn with: 512 masks of 32 x 32 weights
// (0 black .. 31 unchanged; a channel is scaled by weight / 32), loaded at
// boot from two tables of 256 masks, and the channel masks the shading
// splits pixels with for the display's format.
#pragma once

#include <cstdint>

inline constexpr int FOG_SHADE_MASK_COUNT = 512;
inline constexpr int FOG_SHADE_TABLE_BYTES = 256 * 32 * 32;  // 262,144

struct FogShade {
  uint8_t masks[FOG_SHADE_MASK_COUNT][32][32];  // mask code c at c
  // One pixel: red with blue, and green alone. Two pixels in a 32-bit word:
  // the first pixel's red and blue with the second's green, and the other way.
  uint32_t redBlueMask;
  uint32_t greenMask;
  uint32_t pairMask;
  uint32_t pairMaskSwapped;
};
extern FogShade gFogShade;

// Reads both tables from the interface archive, each exactly 262,144 bytes,
// and sets the channel masks for the display's format (5-5-5 or 5-6-5).
// False, with the masks as they were, when either table cannot be read or
// has another size.
bool LoadTerrainImages();
