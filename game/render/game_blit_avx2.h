// The game's sprite blitters compiled for AVX2 (game_blit_rules.h): the
// path taken on processors that have AVX2 but not the AVX-512 BW that the
// wide path needs.
#pragma once

#include <cstdint>

#include "game/render/game_blitters.h"

// Draws as GameBlitDraw does, the sprite and its colours present. Call only
// where CpuHasAvx2() (blend_mode4.h).
void GameBlitDrawAvx2(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                      GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y);
