// The fog drawn over one 32 x 32 screen cell, straight into the back surface
// (its pixel memory and row offsets), clipped to the screen: the world's fog
// layer calls DrawFogTileShade for every cell of the view.
#pragma once

#include <cstdint>

// Code 255 draws nothing, 256 a black tile; 0-254 and 257-511 darken every
// pixel by its weight in shade mask `code` (weight / 32 per channel); a code
// outside 0-511 draws nothing. A tile wholly on the screen weighs each pair
// of pixels by the weight of its even column.
void DrawFogTileShade(int32_t code, int32_t x, int32_t y);
// The tile's pixels on the screen become 0.
void DrawFogTileBlack(int32_t x, int32_t y);
