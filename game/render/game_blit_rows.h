// The row walk of the game's sprite blitters: a validated sprite's rows and
// runs of pixel codes, cut to the surface, handed to a member's drawing of
// runs. Both the portable and the AVX-512 drawers walk through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "w95_lib/blit/blit_surface.h"
#include "w95_lib/blit/code_runs.h"
#include "w95_lib/blit/sprite_rows.h"

// Draws a sprite at (x, y) (mirrored: flipped left to right, placed by vx
// and vy) with run(d, codes, n, column) for every run of n pixel codes that
// lands inside the surface: sprite column `column` onwards, its first pixel
// at d, each next one a column further right (Mirrored: further left).
// kSplitOnes: runs of code 1 apart from runs of the other codes, as
// run(d, codes, n, column, ones).
template <bool Mirrored, bool kSplitOnes = false, class Run>
inline void GameBlitRows(const BlitSurface& target, const SpriteView& sprite, int32_t x, int32_t y, Run run) {
  const SpriteHeader& h = sprite.header;
  const int64_t px = int64_t{x} + (Mirrored ? h.vx : h.rx), py = int64_t{y} + (Mirrored ? h.vy : h.ry);
  if (py >= target.height || py + h.height < 0 || px >= target.width || px + h.width < 0) return;
  constexpr int64_t kStep = Mirrored ? -1 : 1;
  // Sprite column k lands at surface column first + kStep x k.
  const int64_t first = Mirrored ? px + h.width : px;
  const int64_t from = std::max<int64_t>(0, Mirrored ? first - target.width + 1 : -first);
  const int64_t to = std::min<int64_t>(h.width, Mirrored ? first + 1 : target.width - first);
  if (from >= to) return;
  const uint8_t* const dataEnd = sprite.data + h.dataSize;  // checked against the rows by SpriteRleValidate
  const auto rows = [&]<bool Cut>() {
    ForEachSpriteRow(target, h, sprite.data, py, [&](uint16_t* line, const uint8_t* codes, const uint8_t* end) {
      uint16_t* const origin = line + first;
      if constexpr (kSplitOnes)
        ForEachCodeRun<Cut, true>(codes, end, dataEnd, from, to,
                                  [&](const uint8_t* p, size_t n, int64_t column, bool ones) {
                                    run(origin + kStep * column, p, n, column, ones);
                                  });
      else
        ForEachCodeRun<Cut>(codes, end, dataEnd, from, to, [&](const uint8_t* p, size_t n, int64_t column) {
          run(origin + kStep * column, p, n, column);
        });
    });
  };
  // A sprite whose every column lands inside the surface draws its runs uncut.
  if (from == 0 && to == h.width) rows.template operator()<false>();
  else rows.template operator()<true>();
}
