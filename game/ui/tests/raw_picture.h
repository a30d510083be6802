// An unpacked sprite member as tests and benchmarks make one: the head, then
// one palette index a pixel, top row first.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "w95_lib/sprite_format/sprite_header.h"

inline std::string RawPicture(int32_t width, int32_t height, const std::function<uint8_t(int32_t x, int32_t y)>& pixel) {
  SpriteRawHeader head{};
  head.width = static_cast<uint16_t>(width);
  head.height = static_cast<uint16_t>(height);
  std::string bytes(sizeof head, '\0');
  std::memcpy(bytes.data(), &head, sizeof head);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bytes += static_cast<char>(pixel(x, y));
  return bytes;
}
