// The row walk every run-length drawer shares.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"
#include "w95_lib/blit/blit_surface.h"

// The rows of a validated run-length sprite whose top row lands on surface
// row py: each row inside the surface goes to draw(line, codes, end), `line`
// being that surface row. Rows above are passed over by their byte counts;
// the walk ends at the first row below, as every later one lies below too.
template <class Draw>
inline void ForEachSpriteRow(const BlitSurface& target, const SpriteHeader& h, const uint8_t* p, int64_t py,
                             Draw draw) {
  for (int32_t r = 0; r < h.height; ++r) {
    const unsigned count = plat::ReadLE<uint16_t>(p);
    p += 2;
    const int64_t row = py + r;
    if (static_cast<uint64_t>(row) >= static_cast<uint64_t>(target.height)) {
      if (row >= target.height) return;
      p += count;
      continue;
    }
    draw(target.pixels + row * target.pitch, p, p + count);
    p += count;
  }
}
