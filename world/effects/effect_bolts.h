// The lines of the zigzag bolts: from a to b in screen pixels, segments of 8
// pixels on the major axis, each vertex jittered by the local generator (y
// offset first). The thick bolt makes five lines a segment in colours c[0],
// c[1], c[1], c[2], c[2] (shifted 0, +1, -1, +2, -2 across the major axis);
// the thin one two, in c[1] and c[2] (shifted 0 and +1). Each line goes to
// line(x0, y0, x1, y1, colour) in drawing order; DrawBoltThick and
// DrawBoltThin (effect_drawing.h) draw the same pixels, each segment's
// copies together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "w95_lib/blit/primitives.h"
#include "world/map/map_layers.h"
#include "world/random/game_random.h"

namespace effect_bolts {

// Walks from a toward b in 8-pixel steps of the major axis; for every
// segment hands the previous vertex (a for the first) and a jittered new one
// to segment(from, to, xMajor). The bolt ends up to 8 pixels before b.
template <uint32_t Jitter, class Segment>
void Walk(MapPoint a, MapPoint b, Segment segment) {
  const int32_t dx = b.x - a.x, dy = b.y - a.y;
  const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int32_t sx = dx > 0 ? 8 : dx < 0 ? -8 : 0, sy = dy > 0 ? 8 : dy < 0 ? -8 : 0;
  const bool xMajor = adx >= ady;
  const int32_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  constexpr int32_t kHalf = static_cast<int32_t>(Jitter / 2);
  MapPoint p = a, prev = a;
  int32_t error = 0;
  for (int32_t i = 0; i < major / 8; ++i) {
    const int32_t oy = static_cast<int32_t>(LocalRandom(Jitter)) - kHalf;
    const int32_t ox = static_cast<int32_t>(LocalRandom(Jitter)) - kHalf;
    const MapPoint v{p.x + ox, p.y + oy};
    segment(prev, v, xMajor);
    prev = v;
    error += minor;
    if (xMajor) p.x += sx;
    else p.y += sy;
    if (error >= major) {
      error -= major;
      if (xMajor) p.y += sy;
      else p.x += sx;
    }
  }
}

// The copies of each segment: the thick bolt's five, the thin bolt's two.
inline std::array<LineCopy, 5> ThickCopies(const uint16_t (&c)[3]) {
  return {{{0, c[0]}, {1, c[1]}, {-1, c[1]}, {2, c[2]}, {-2, c[2]}}};
}
inline std::array<LineCopy, 2> ThinCopies(const uint16_t (&c)[3]) { return {{{0, c[1]}, {1, c[2]}}}; }

// Every copy of every segment as a line, moved across the bolt's major axis.
template <uint32_t Jitter, size_t N, class Line>
void Lines(MapPoint a, MapPoint b, const std::array<LineCopy, N>& copies, Line& line) {
  Walk<Jitter>(a, b, [&](MapPoint from, MapPoint to, bool xMajor) {
    for (const LineCopy& k : copies) {
      const int32_t sx = xMajor ? 0 : k.shift, sy = xMajor ? k.shift : 0;
      line(from.x + sx, from.y + sy, to.x + sx, to.y + sy, k.colour);
    }
  });
}

}  // namespace effect_bolts

template <class Line>
void BoltThickLines(MapPoint a, MapPoint b, const uint16_t (&c)[3], Line line) {
  effect_bolts::Lines<12>(a, b, effect_bolts::ThickCopies(c), line);
}

template <class Line>
void BoltThinLines(MapPoint a, MapPoint b, const uint16_t (&c)[3], Line line) {
  effect_bolts::Lines<10>(a, b, effect_bolts::ThinCopies(c), line);
}
