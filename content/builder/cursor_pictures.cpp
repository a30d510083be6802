// The cursor images of the system archive (member 11): 100 images of 32 x 32
// 16-bit 5-6-5 pixels, 0 transparent, each with its hot spot. What the game
// shows:
//   0        the arrow, pointing up and left from its tip
//   1-12     the scroll cursors, numbered by the edges the view scrolls
//            towards (1 top, 2 right, 4 bottom, 8 left; corners their sums)
//   13       busy: an hourglass
//   7, 72    single targeting cursors; 16 and 36 the two gathering cursors
//   40-47    attack, 48-55 and 56-63 the two ability cursors, 64-71 move:
//            eight-frame animations
//   80-83, 92-95, 96-99  four-frame animations (take, and two more orders)
// Images no state shows stay empty, with the hot spot in the middle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"

namespace content {

namespace {

// A 5-6-5 pixel.
uint16_t Pixel565(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

const uint16_t kOutline = Pixel565(8, 8, 8);

struct CursorImage {
  int32_t hotX = 16, hotY = 16;
  uint16_t pixels[32 * 32] = {};
  void Set(int x, int y, uint16_t p) {
    if (x >= 0 && x < 32 && y >= 0 && y < 32) pixels[y * 32 + x] = p;
  }
  uint16_t At(int x, int y) const { return x >= 0 && x < 32 && y >= 0 && y < 32 ? pixels[y * 32 + x] : 0; }
  // Outlines every drawn pixel's empty neighbours.
  void Outline() {
    CursorImage copy = *this;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (copy.At(x, y) == 0 && (copy.At(x + 1, y) || copy.At(x - 1, y) || copy.At(x, y + 1) || copy.At(x, y - 1)))
          Set(x, y, kOutline);
  }
};

// An arrow with its tip at the hot spot, pointing along (dx, dy) (one of the
// eight directions), its tip `inset` pixels in from the image's edge.
CursorImage Arrow(int dx, int dy, uint16_t fill, int inset) {
  CursorImage image;
  image.hotX = 16 + dx * (16 - inset);
  image.hotY = 16 + dy * (16 - inset);
  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double ux = dx / length, uy = dy / length;
  // Inside: behind the tip by t along the direction, and no further than the
  // head's or the shaft's half width across it.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double vx = image.hotX - x, vy = image.hotY - y;
      const double t = vx * ux + vy * uy;
      const double across = std::abs(vx * uy - vy * ux);
      if (t >= 0 && ((t <= 12 && across <= t * 0.55) || (t <= 21 && across <= 1.6))) image.Set(x, y, fill);
    }
  }
  image.Outline();
  return image;
}

// The scroll cursor of edge flags `code` (1 top, 2 right, 4 bottom, 8 left).
CursorImage ScrollArrow(uint32_t code) {
  const int dx = ((code & 2) ? 1 : 0) - ((code & 8) ? 1 : 0);
  const int dy = ((code & 4) ? 1 : 0) - ((code & 1) ? 1 : 0);
  return Arrow(dx, dy, Pixel565(250, 220, 80), 2);
}

// Ring of `radius` with four ticks turned by `turn` (in eighths of a quarter
// turn), a gap at the hot spot in the middle.
CursorImage Reticle(uint16_t colour, int radius, int turn) {
  CursorImage image;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
      if (d2 <= radius * radius && d2 >= (radius - 1) * (radius - 1)) image.Set(x, y, colour);
    }
  }
  for (int k = 0; k < 4; ++k) {
    const double a = (k * 90 + turn * 90.0 / 8) * M_PI / 180;
    for (int r = 3; r <= radius + 3; ++r) {
      image.Set(16 + static_cast<int>(std::lround(std::cos(a) * r)), 16 + static_cast<int>(std::lround(std::sin(a) * r)),
                colour);
    }
  }
  image.Outline();
  return image;
}

// A four-pointed star that turns, for the ability cursors.
CursorImage Star(uint16_t colour, int frame) {
  CursorImage image;
  for (int k = 0; k < 4; ++k) {
    const double a = (k * 90 + frame * 11.25) * M_PI / 180;
    for (int r = 2; r <= 11; ++r) {
      const int w = (11 - r) / 4;
      for (int s = -w; s <= w; ++s) {
        image.Set(16 + static_cast<int>(std::lround(std::cos(a) * r - std::sin(a) * s)),
                  16 + static_cast<int>(std::lround(std::sin(a) * r + std::cos(a) * s)), colour);
      }
    }
  }
  image.Outline();
  return image;
}

// Four arrows closing in on the middle, nearer with each frame (taking
// something up, and the other four-frame orders in their own colours).
CursorImage Closing(uint16_t colour, int frame) {
  CursorImage image;
  const int near = 10 - frame * 2;
  for (int k = 0; k < 4; ++k) {
    const int dx = k == 0 ? 1 : k == 1 ? -1 : 0, dy = k == 2 ? 1 : k == 3 ? -1 : 0;
    for (int r = near; r < near + 6; ++r) {
      const int spread = r - near;
      for (int s = -spread / 2; s <= spread / 2; ++s) image.Set(16 + dx * r + dy * s, 16 + dy * r + dx * s, colour);
    }
  }
  image.Outline();
  return image;
}

// An hourglass, the busy cursor.
CursorImage Hourglass() {
  CursorImage image;
  const uint16_t frame = Pixel565(200, 170, 90), sand = Pixel565(240, 220, 120);
  for (int x = 7; x < 25; ++x) {
    image.Set(x, 3, frame);
    image.Set(x, 28, frame);
  }
  for (int y = 4; y < 28; ++y) {
    const int half = std::abs(y - 16) * 8 / 12 + 1;
    image.Set(16 - half, y, frame);
    image.Set(16 + half, y, frame);
    for (int x = 17 - half; x < 16 + half; ++x) {
      if (y > 20 || (y > 6 && y < 12)) image.Set(x, y, sand);
    }
  }
  image.Outline();
  return image;
}

CursorImage ImageOf(uint32_t i) {
  const uint16_t red = Pixel565(240, 60, 40), green = Pixel565(80, 230, 90), blue = Pixel565(90, 150, 255),
                 violet = Pixel565(200, 110, 250), gold = Pixel565(250, 210, 70), white = Pixel565(245, 245, 245),
                 cyan = Pixel565(80, 220, 220), orange = Pixel565(250, 150, 40);
  if (i == 0) return Arrow(-1, -1, white, 1);
  if (i == 5 || i == 10 || i == 11) return CursorImage{};  // no two opposite edges at once
  if (i <= 12 && i != 7) return ScrollArrow(i);
  if (i == 13) return Hourglass();
  if (i == 7) return Reticle(white, 7, 0);
  if (i == 16) return Reticle(gold, 9, 2);
  if (i == 36) return Reticle(cyan, 9, 2);
  if (i == 72) return Reticle(gold, 6, 4);
  if (i >= 40 && i < 48) return Reticle(red, 9, static_cast<int>(i - 40));
  if (i >= 48 && i < 56) return Star(blue, static_cast<int>(i - 48));
  if (i >= 56 && i < 64) return Star(violet, static_cast<int>(i - 56));
  if (i >= 64 && i < 72) return Reticle(green, 5 + static_cast<int>(i - 64) % 4 * 2, 0);
  if (i >= 80 && i < 84) return Closing(gold, static_cast<int>(i - 80));
  if (i >= 92 && i < 96) return Closing(cyan, static_cast<int>(i - 92));
  if (i >= 96 && i < 100) return Closing(orange, static_cast<int>(i - 96));
  return CursorImage{};
}

}  // namespace

std::string CursorImagesMember() {
  std::string out;
  const uint32_t header[4] = {16, kCursorImageCount, kCursorImageSide, kCursorImageSide};
  out.append(reinterpret_cast<const char*>(header), sizeof header);
  for (uint32_t i = 0; i < kCursorImageCount; ++i) {
    const CursorImage image = ImageOf(i);
    const int32_t hot[2] = {image.hotX, image.hotY};
    out.append(reinterpret_cast<const char*>(hot), sizeof hot);
    out.append(8, '\0');
    out.append(reinterpret_cast<const char*>(image.pixels), sizeof image.pixels);
  }
  return out;
}

}  // namespace content
