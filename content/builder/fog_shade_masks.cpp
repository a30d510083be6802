// The fog's two tables of shade masks, members 339 and 340 of "VK7_02.QVC".
// A mask is 32 x 32 weights (0 black .. 31 unchanged). The first table
// shades a cell out of sight (weight 16, half light) that borders visible
// cells (mask number = the visible neighbours' bits): light rises towards
// those neighbours. The second shades an unexplored cell (black) towards its
// explored neighbours (up to half light); its mask 255 (code 511) is the
// plain explored shade.
#include <algorithm>
#include <string>

#include "content/builder/content_builder.h"

namespace content {

namespace {

constexpr int kTile = 32;
constexpr int kFade = 16;  // pixels over which light fades from a neighbour

// Distance of pixel (x, y) from neighbour n's side or corner, the neighbours
// in the order up, up-right, right, down-right, down, down-left, left, up-left.
int NeighbourDistance(int n, int x, int y) {
  const int up = y, down = kTile - 1 - y, left = x, right = kTile - 1 - x;
  switch (n) {
    case 0: return up;
    case 1: return std::max(up, right);
    case 2: return right;
    case 3: return std::max(down, right);
    case 4: return down;
    case 5: return std::max(down, left);
    case 6: return left;
    default: return std::max(up, left);
  }
}

uint8_t Weight(int neighbours, int x, int y, int dark, int light) {
  int near = 0;  // 0 .. kFade
  for (int n = 0; n < 8; ++n)
    if (neighbours >> n & 1) near = std::max(near, kFade - std::min(kFade, NeighbourDistance(n, x, y)));
  return static_cast<uint8_t>(dark + (light - dark) * near / kFade);
}

}  // namespace

std::string FogShadeTable(int table) {
  std::string bytes;
  bytes.reserve(256 * kTile * kTile);
  for (int mask = 0; mask < 256; ++mask)
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        if (table == 0) {
          bytes += static_cast<char>(mask == 255 ? 31 : Weight(mask, x, y, 16, 31));
        } else {
          bytes += static_cast<char>(mask == 255 ? 16 : Weight(mask, x, y, 0, 16));
        }
      }
  return bytes;
}

}  // namespace content
