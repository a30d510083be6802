// Compiled with -mavx2 (CMakeLists.txt): the rules' eight-pixel steps inline
// into the row walk only when the whole walk is built for the same set.
#include "game/render/game_blit_avx2.h"

#include "game/render/game_blit_rules.h"

static_assert(__AVX2__, "this source is compiled for AVX2");

void GameBlitDrawAvx2(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                      GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y) {
  game_blit::avx2::DrawMember(target, format, params, member, mirrored, sprite, x, y);
}
