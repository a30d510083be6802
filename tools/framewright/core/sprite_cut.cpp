/*
 * Cuts an 8-bit sprite out of a picture, works out its offsets and writes it in three layouts. Cut
 * fills the box, header and pixels that the Save methods read, and sets the offsets to 0, so
 * SetRel and SetVer count only when called after it. SpriteRecut keeps that order: it cuts first,
 * then places the offsets from the settings. Each Save method builds its file in memory before
 * WriteOutputFile is called.
 */
#include "tools/framewright/core/sprite_cut.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/records/packed.h"
#include "tools/framewright/core/output_file.h"
#include "w95_lib/sprite_format/sprite_rle.h"

void SpriteCut::Cut(const uint8_t* pixels, int32_t depth, int32_t width, int32_t height, int16_t x1, int16_t y1,
                    int16_t x2, int16_t y2, bool trim) {
  depth_ = static_cast<uint32_t>(depth);
  // Corners outside the picture are moved onto its edge.
  const int32_t maxX = std::max(width - 1, 0), maxY = std::max(height - 1, 0);
  // In a 320 x 200 picture the corners (-5, 10) and (400, 5) become (0, 10) and (319, 5); the
  // swaps below then give rows 5 to 10, a sprite of 320 x 6. The upper bounds are at least 0
  // because std::clamp needs a range that is not reversed.
  left_ = std::clamp<int32_t>(x1, 0, maxX);
  top_ = std::clamp<int32_t>(y1, 0, maxY);
  right_ = std::clamp<int32_t>(x2, 0, maxX);
  bottom_ = std::clamp<int32_t>(y2, 0, maxY);
  if (left_ > right_) std::swap(left_, right_);
  if (top_ > bottom_) std::swap(top_, bottom_);
  const bool indexed = depth == 8 && pixels != nullptr && width > 0 && height > 0;
  if (trim) {
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxXFound = -1, maxYFound = -1;
    if (indexed) {
      for (int32_t y = top_; y <= bottom_; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = left_; x <= right_; ++x) {
          if (row[x] == 0) continue;
          minX = std::min(minX, x);
          maxXFound = std::max(maxXFound, x);
          minY = std::min(minY, y);
          maxYFound = std::max(maxYFound, y);
        }
      }
    }
    // maxXFound stays -1 when no pixel differs from 0. The box then shrinks to one pixel, so width
    // and height never become 0.
    if (maxXFound >= 0) {
      left_ = minX;
      right_ = maxXFound;
      top_ = minY;
      bottom_ = maxYFound;
    } else {
      right_ = left_;
      bottom_ = top_;
    }
  }
  const int32_t w = right_ - left_ + 1, h = bottom_ - top_ + 1;
  header_ = SpriteRawHeader{static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, 0, 0, 0};
  // Filled with 0 first, so a picture that cannot be copied still gives a buffer matching the
  // header's size.
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (indexed) {
    for (int32_t y = 0; y < h; ++y) {
      std::memcpy(pixels_.data() + static_cast<size_t>(y) * w,
                  pixels + static_cast<size_t>(top_ + y) * static_cast<size_t>(width) + left_, static_cast<size_t>(w));
    }
  }
}

void SpriteCut::SetRel(int16_t rx, int16_t ry) {
  header_.rx = rx;
  header_.ry = ry;
}

void SpriteCut::SetVer(int16_t vx, int16_t vy) {
  header_.vx = vx;
  header_.vy = vy;
}

void SpriteCut::SetBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

bool SpriteCut::SaveSpr(std::string_view path) const {
  if (!Writable()) return false;
  std::string file(plat::RecordBytes(header_));
  file.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  return WriteOutputFile(path, file, false);
}

bool SpriteCut::SaveSpa(std::string_view path) const {
  if (!Writable()) return false;
  std::string file(plat::RecordBytes(header_));
  const size_t w = header_.width;
  for (size_t row = 0; row < header_.height; ++row) {
    if (!SpriteRleAppendRow(std::span<const uint8_t>(pixels_).subspan(row * w, w), file, SpriteRleMarker::kHigh)) {
      // Nothing has been written yet, so a row that cannot be encoded leaves an existing file as
      // it was.
      return false;
    }
  }
  return WriteOutputFile(path, file, false);
}

bool SpriteCut::SaveSpz(std::string_view path) const {
  if (!Writable()) return false;
  const SpriteHeader header{header_.width, header_.height, header_.rx, header_.ry, header_.vx, header_.vy, 0, 0};
  const std::optional<std::string> file = SpriteFileEncode(header, pixels_);
  return file && WriteOutputFile(path, *file, false);
}

// Cuts with the box the sprite holds now, which trimming may shrink, and measures the offsets from
// the resulting edges. With no setting on, the offsets stay at the 0 that Cut gave them.
void SpriteRecut(SpriteCut& sprite, SpriteSettings& settings, const CurrentPicture& picture) {
  sprite.Cut(picture.pixels, picture.depth, picture.width, picture.height, static_cast<int16_t>(sprite.Left()),
             static_cast<int16_t>(sprite.Top()), static_cast<int16_t>(sprite.Right()),
             static_cast<int16_t>(sprite.Bottom()), settings.sprAuto == 1);
  const int32_t left = sprite.Left(), top = sprite.Top(), right = sprite.Right();
  SpriteAnchorSetting& pending = settings.rvMode;
  SpriteAnchorSetting& anchors = settings.rvScrMode;
  // A pending setting is used once: it becomes an anchor fixed in the picture. With left 20 and a
  // value of 5 the anchor is 15 and rx is 5; a later cut whose left edge is 18 then gets rx 3, so
  // the reference point stays put.
  if (pending.rel) {
    pending.rel = 0;
    anchors.rel = 1;
    anchors.values[0] = static_cast<int16_t>(left - pending.values[0]);
    anchors.values[1] = static_cast<int16_t>(top - pending.values[1]);
  }
  // The mirror offset is measured from the right edge: right 40 and a value of 5 put the anchor at
  // 45, and a later right edge of 38 gives vx 7.
  if (pending.ver) {
    pending.ver = 0;
    anchors.ver = 1;
    anchors.values[2] = static_cast<int16_t>(right + pending.values[2]);
    anchors.values[3] = static_cast<int16_t>(top - pending.values[3]);
  }
  if (anchors.rel) {
    sprite.SetRel(static_cast<int16_t>(left - anchors.values[0]), static_cast<int16_t>(top - anchors.values[1]));
  }
  if (anchors.ver) {
    sprite.SetVer(static_cast<int16_t>(anchors.values[2] - right), static_cast<int16_t>(top - anchors.values[3]));
  }
  // SetRel and SetVer store rather than add, so fixed offsets override those from anchors, and
  // rvAddMode overrides rvSetMode.
  for (const SpriteAnchorSetting* fixed : {&settings.rvSetMode, &settings.rvAddMode}) {
    if (fixed->rel) sprite.SetRel(fixed->values[0], fixed->values[1]);
    if (fixed->ver) sprite.SetVer(fixed->values[2], fixed->values[3]);
  }
}
