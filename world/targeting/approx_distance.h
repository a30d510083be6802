// The one distance between units: the larger axis distance plus a quarter of
// the smaller, in integers.
#pragma once

#include <cstdint>

inline int32_t ApproxDistance(int32_t dx, int32_t dy) {
  const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  return ax > ay ? ax + (ay >> 2) : ay + (ax >> 2);
}
