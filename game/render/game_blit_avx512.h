// The game's sprite blitters on CPUs with AVX-512 BW: every run of pixel
// codes is drawn 32 codes at a time, the colours looked up in registers
// (code_runs.h), with the same pixels as the portable drawers.
#pragma once

#include <cstdint>

#include "game/render/game_blitters.h"

// Draws as GameBlitDraw does, on the AVX-512 path; false, with nothing
// drawn, for a member this path leaves to the portable one (blend tables
// other than the display's formula tables). Call only while
// BlitAvx512InUse().
bool GameBlitDrawAvx512(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                        GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y);
