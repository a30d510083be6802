// A strip of equal 8-bit frames (unit portraits, item icons) drawn frame by
// frame on a window's device context through its own GDI palette. The pixels
// belong to the caller (the side's interface banks); the picture owns its
// bitmap description and palette. Portraits take the units' palette, icons
// the items' palette: a caller that has the side's loaded palette sets
// `paletteIndex` before Set; otherwise Set loads the palette member of the
// interface archive for the moment and takes it out of the store again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "w95_lib/bmp/bmp_format.h"

// The bitmap description: the 40-byte header and 256 colours.
struct StripBitmapInfo {
  BmpInfoHeader header;
  BmpRgbQuad colours[256];
};

class StripPicture {
 public:
  StripPicture() : StripPicture(0) {}
  virtual ~StripPicture();
  StripPicture(const StripPicture&) = delete;
  StripPicture& operator=(const StripPicture&) = delete;

  // Frees the description and the palette; not loaded afterwards.
  void Free();
  // Builds the description and palette over `pixels` (frames of width x
  // |height|, rows top-down when height is negative). False, not loaded,
  // when the palette cannot be had or made.
  bool Set(const uint8_t* pixels, int32_t width, int32_t height);
  // Draws frame n 1:1 at (x, y); the number of rows drawn, 0 when not
  // loaded or without a context. The frame number is the caller's to check.
  int32_t DrawFrame(plat::HDC dc, int32_t x, int32_t y, int32_t frame) const;

  // Frame n's pixel indexes, |height| rows `Stride()` bytes apart (the bytes
  // past the width are 0): what DrawFrame draws, for views that draw
  // themselves.
  std::vector<uint8_t> FrameRows(int32_t frame) const;
  // Where frame n's rows begin in the strip.
  const uint8_t* FrameStart(int32_t frame) const;
  // Colour of palette index i as 0x00RRGGBB.
  uint32_t ColourAt(uint8_t index) const;

  bool Loaded() const { return loaded_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return (width_ + 3) / 4 * 4; }
  plat::HPALETTE Palette() const { return palette_; }
  const StripBitmapInfo* BitmapInfo() const { return info_.get(); }

  // The store index of the palette to take; -1 loads the fallback member.
  int32_t paletteIndex = -1;

 protected:
  explicit StripPicture(uint32_t fallbackMember) : fallbackMember_(fallbackMember) {}

 private:
  uint32_t fallbackMember_;
  bool loaded_ = false;
  plat::HPALETTE palette_ = nullptr;
  std::unique_ptr<StripBitmapInfo> info_;
  const uint8_t* pixels_ = nullptr;
  int32_t width_ = 32;
  int32_t height_ = 32;
};

// The item icon strip: the same picture over the items' palette.
class IconStripPicture : public StripPicture {
 public:
  IconStripPicture() : StripPicture(11) {}
};
