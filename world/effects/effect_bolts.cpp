#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "world/effects/effect_drawing.h"
#include "world/random/game_random.h"

uint16_t gEffectBoltColoursA[3];
uint16_t gEffectBoltColoursB[3];

void EffectColoursInit() {
  static constexpr uint16_t k555[3] = {0x67BF, 0x3B5F, 0x02BF};
  static constexpr uint16_t k565[3] = {0xCF7F, 0x76BF, 0x057F};
  static constexpr uint16_t kBeam[3] = {0xF988, 0xC986, 0x9186};
  for (int i = 0; i < 3; ++i) {
    gEffectBoltColoursA[i] = gDisplayState.is555 ? k555[i] : k565[i];
    gEffectBoltColoursB[i] = kBeam[i];
  }
}

namespace {

int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// Walks from a toward b in 8-pixel steps of the major axis; for every
// segment draws lines from the previous vertex to a jittered new one.
template <class DrawSegment>
void WalkBolt(MapPoint a, MapPoint b, uint32_t jitter, DrawSegment draw) {
  const int32_t dx = b.x - a.x, dy = b.y - a.y;
  const bool xMajor = Abs(dx) >= Abs(dy);
  const int32_t major = xMajor ? Abs(dx) : Abs(dy), minor = xMajor ? Abs(dy) : Abs(dx);
  const int32_t half = static_cast<int32_t>(jitter / 2);
  MapPoint p = a, prev = a;
  int32_t error = 0;
  for (int32_t i = 0; i < major / 8; ++i) {
    const int32_t oy = static_cast<int32_t>(LocalRandom(jitter)) - half;
    const int32_t ox = static_cast<int32_t>(LocalRandom(jitter)) - half;
    const MapPoint v{p.x + ox, p.y + oy};
    draw(prev, v, xMajor);
    prev = v;
    error += minor;
    if (xMajor) p.x += 8 * Sign(dx);
    else p.y += 8 * Sign(dy);
    if (error >= major) {
      error -= major;
      if (xMajor) p.y += 8 * Sign(dy);
      else p.x += 8 * Sign(dx);
    }
  }
}

void ShiftedLine(MapPoint from, MapPoint to, bool xMajor, int32_t shift, uint16_t colour) {
  const int32_t sx = xMajor ? 0 : shift, sy = xMajor ? shift : 0;
  DrawLine(from.x + sx, from.y + sy, to.x + sx, to.y + sy, colour);
}

}  // namespace

void DrawBoltThick(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  WalkBolt(a, b, 12, [&](MapPoint from, MapPoint to, bool xMajor) {
    ShiftedLine(from, to, xMajor, 0, c[0]);
    ShiftedLine(from, to, xMajor, 1, c[1]);
    ShiftedLine(from, to, xMajor, -1, c[1]);
    ShiftedLine(from, to, xMajor, 2, c[2]);
    ShiftedLine(from, to, xMajor, -2, c[2]);
  });
}

void DrawBoltThin(MapPoint a, MapPoint b, const uint16_t (&c)[3]) {
  WalkBolt(a, b, 10, [&](MapPoint from, MapPoint to, bool xMajor) {
    ShiftedLine(from, to, xMajor, 0, c[1]);
    ShiftedLine(from, to, xMajor, 1, c[2]);
  });
}
