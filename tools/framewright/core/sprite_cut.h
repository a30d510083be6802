// SpriteCut: the one sprite of the sprite tool, cut out of the current
// picture, and its three file layouts:
//   Spr  the unpacked sprite: the 12-byte SpriteRawHeader, then width x height
//        colour indexes, top row first;
//   Spa  the same header, then height run-length rows in which 255, n stands
//        for n transparent pixels and colour 255 is written as 254;
//   Spz  a SpriteHeader with the data size, then the engine's run-length rows
//        (0, n for n transparent pixels), palette number 0.
// Colour 0 is transparent in every kind. Only 8-bit pictures give sprites
// with pixels; the writers refuse anything else.
//
// SpriteRecut places the reference offsets rx, ry and the mirror offsets
// vx, vy from the main frame's sprite settings (SpriteSettings).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/framewright/core/picture_state.h"
#include "w95_lib/sprite_format/sprite_header.h"

class SpriteCut {
 public:
  // Cuts the box (x1, y1) - (x2, y2), all edges inclusive, out of a picture of
  // W x H pixels of `depth` bits. The corners are clamped into the picture and
  // put in order; with `trim` the box shrinks to the bounding box of the
  // pixels that are not 0 (to its top-left pixel when there are none). The
  // offsets become 0. Pictures of another depth than 8 give a sprite of
  // zeros whose box is the top-left pixel.
  void Cut(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height, int16_t x1, int16_t y1, int16_t x2,
           int16_t y2, bool trim);

  void SetRel(int16_t rx, int16_t ry);
  void SetVer(int16_t vx, int16_t vy);
  // Sets the box without cutting (the mouse and the script do this).
  void SetBox(int32_t left, int32_t top, int32_t right, int32_t bottom);

  // Each writes the whole file or nothing; false when no 8-bit picture has
  // been cut, a row does not fit its u16 count, or the file cannot be written.
  bool SaveSpr(std::string_view path) const;
  bool SaveSpa(std::string_view path) const;
  bool SaveSpz(std::string_view path) const;

  uint32_t Depth() const { return depth_; }
  const SpriteRawHeader& Header() const { return header_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool HasPixels() const { return !pixels_.empty(); }
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Right() const { return right_; }
  int32_t Bottom() const { return bottom_; }

 private:
  bool Writable() const { return depth_ == 8 && !pixels_.empty(); }

  uint32_t depth_ = 0;
  SpriteRawHeader header_{};
  std::vector<uint8_t> pixels_;
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// One of the four reference settings: a rel flag, a ver flag and four values.
struct SpriteAnchorSetting {
  uint8_t rel = 0;
  uint8_t ver = 0;
  int16_t values[4] = {};
};

struct SpriteSettings {
  uint8_t sprAuto = 1;               // trim cuts to the opaque pixels
  SpriteAnchorSetting rvMode;        // pending: derive the anchors from the next cut (o0..o3)
  SpriteAnchorSetting rvScrMode;     // anchors in picture coordinates: rel x, y; ver x, y
  SpriteAnchorSetting rvSetMode;     // fixed offsets rx, ry, vx, vy
  SpriteAnchorSetting rvAddMode;     // second set of fixed offsets, applied last
};

// Cuts the current picture with the sprite's current box (trimmed when
// sprAuto is 1) and places its offsets from the settings.
void SpriteRecut(SpriteCut& sprite, SpriteSettings& settings, const CurrentPicture& picture);
