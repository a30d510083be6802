#include "game/render/fog_tiles.h"

#include <algorithm>
#include <cstring>

#include "w95_lib/display/display_state.h"
#include "world/fog/fog_layer.h"
#include "world/fog/fog_shade_masks.h"

namespace {

constexpr int kTile = 32;

// The back surface as rows: pixel (x, y) at backPixels + rowOffset[y] + 2x.
struct Screen {
  uint8_t* pixels = nullptr;
  const uint32_t* rows = nullptr;
  int32_t width = 0, height = 0;
  uint16_t* Row(int32_t y) const { return reinterpret_cast<uint16_t*>(pixels + rows[y]); }
};

bool CurrentScreen(Screen& s) {
  const DisplayState& d = gDisplayState;
  if (d.backPixels == nullptr || d.width <= 0 || d.height <= 0) return false;
  if (d.rowOffset.size() < static_cast<size_t>(d.height)) return false;
  s = {d.backPixels, d.rowOffset.data(), d.width, d.height};
  return true;
}

// One pixel scaled by weight w / 32, channel by channel, with the exact
// shortcuts of the common weights (a channel shifted right keeps its top
// bits). `keep30` leaves weight 30 unchanged, as tiles wholly on the screen do.
inline uint16_t Shade(uint32_t p, uint32_t w, uint32_t redBlue, uint32_t green, bool keep30) {
  int shift;
  switch (std::min<uint32_t>(w, 31)) {  // weights past 31 leave the pixel as it is
    case 0: return 0;
    case 1: case 2: shift = 4; break;
    case 4: shift = 3; break;
    case 8: shift = 2; break;
    case 15: case 16: shift = 1; break;
    case 31: return static_cast<uint16_t>(p);
    case 30:
      if (keep30) return static_cast<uint16_t>(p);
      [[fallthrough]];
    default:
      return static_cast<uint16_t>(((((p & redBlue) * w) >> 5) & redBlue) | ((((p & green) * w) >> 5) & green));
  }
  return static_cast<uint16_t>((((p & redBlue) >> shift) & redBlue) | (((p & green) >> shift) & green));
}

}  // namespace

void DrawFogTileBlack(int32_t x, int32_t y) {
  Screen s;
  if (!CurrentScreen(s)) return;
  const int32_t x0 = std::max(x, 0), x1 = std::min<int64_t>(int64_t{x} + kTile, s.width);
  const int32_t y0 = std::max(y, 0), y1 = std::min<int64_t>(int64_t{y} + kTile, s.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int32_t r = y0; r < y1; ++r) std::memset(s.Row(r) + x0, 0, sizeof(uint16_t) * (x1 - x0));
}

void DrawFogTileShade(int32_t code, int32_t x, int32_t y) {
  if (code == FOG_CODE_VISIBLE || code < 0 || code >= FOG_SHADE_MASK_COUNT) return;
  if (code == FOG_CODE_UNEXPLORED) {
    DrawFogTileBlack(x, y);
    return;
  }
  Screen s;
  if (!CurrentScreen(s)) return;
  const uint8_t (*mask)[kTile] = gFogShade.masks[code];
  const uint32_t redBlue = gFogShade.redBlueMask, green = gFogShade.greenMask;
  if (x >= 0 && y >= 0 && int64_t{x} + kTile <= s.width && int64_t{y} + kTile <= s.height) {
    // Wholly on the screen: pixel pairs, each weighed by its even column.
    for (int32_t r = 0; r < kTile; ++r) {
      uint16_t* line = s.Row(y + r) + x;
      const uint8_t* weights = mask[r];
      for (int32_t c = 0; c < kTile; c += 2) {
        const uint32_t w = weights[c];
        if (w >= 30) continue;
        line[c] = Shade(line[c], w, redBlue, green, true);
        line[c + 1] = Shade(line[c + 1], w, redBlue, green, true);
      }
    }
    return;
  }
  // Clipped: every pixel on the screen by its own weight.
  const int32_t c0 = std::max(0, -x), c1 = static_cast<int32_t>(std::min<int64_t>(kTile, int64_t{s.width} - x));
  const int32_t r0 = std::max(0, -y), r1 = static_cast<int32_t>(std::min<int64_t>(kTile, int64_t{s.height} - y));
  for (int32_t r = r0; r < r1; ++r) {
    uint16_t* line = s.Row(y + r) + x;
    for (int32_t c = c0; c < c1; ++c) line[c] = Shade(line[c], mask[r][c], redBlue, green, false);
  }
}
