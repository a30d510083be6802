/*
 * Draws single frames from a strip of 8-bit frames stacked one after another in memory. Set
 * records the strip and builds a bitmap header, a colour table and a GDI palette for it; DrawFrame
 * then looks each pixel up in that table and hands 32-bit colours to GDI. Only a pointer to the
 * pixels is kept, so the caller's buffer must outlive the drawing. A negative height marks
 * top-down rows, which is why sizes are computed from its absolute value.
 */
#include "w95_lib/gdi/strip_picture.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/win/gdi/dc_dib.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/palette_store.h"

StripPicture::~StripPicture() { Free(); }

void StripPicture::Free() {
  // Only what Set allocated is released; the pixel pointer and the size keep their values, and
  // loaded_ is what stops drawing.
  info_.reset();
  if (palette_ != nullptr) plat::DeleteObject(palette_);
  palette_ = nullptr;
  loaded_ = false;
}

bool StripPicture::Set(const uint8_t* pixels, int32_t width, int32_t height) {
  Free();
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  // The nothrow form turns a lack of memory into a null pointer, reported as a plain failure on
  // the next line.
  info_.reset(new (std::nothrow) StripBitmapInfo{});
  if (!info_) return false;
  BmpInfoHeader& h = info_->header;
  h.biSize = sizeof(BmpInfoHeader);
  // The header carries the row length of the padded copy that FrameRows makes, not the visible
  // width.
  h.biWidth = Stride();
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;

  // A palette loaded here only for the moment leaves the store as it was.
  int32_t index = paletteIndex;
  // A paletteIndex outside 0 to count - 1 selects the fallback palette, loaded from the archive.
  const bool temporary = index < 0 || index >= gPaletteStore.count;
  if (temporary) index = PaletteLoadArchiveEntry(content::kInterfaceArchive, fallbackMember_);
  if (index < 0) {
    Free();
    return false;
  }
  const PaletteFile& source = gPaletteStore.palettes[index];
  plat::LOGPALETTE logical;
  logical.palVersion = 0x300;
  logical.palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = source.entries[i];
    // The colour table drops the entry's flag byte and the GDI palette below keeps it; the two
    // also order their colours differently.
    info_->colours[i] = BmpRgbQuad{e.blue, e.green, e.red, 0};
    logical.palPalEntry[i] = plat::PALETTEENTRY{e.red, e.green, e.blue, e.flag};
  }
  // Must wait until the loop is done, because source refers to the store entry that this drops.
  if (temporary) PaletteStoreTruncate(index);
  palette_ = plat::CreatePalette(&logical);
  if (palette_ == nullptr) {
    Free();
    return false;
  }
  loaded_ = true;
  return true;
}

const uint8_t* StripPicture::FrameStart(int32_t frame) const {
  // The 64-bit type keeps the offset from overflowing. For width 20, height -16 and frame 3 it is
  // 16 * 20 * 3 = 960 bytes. The frame number is not checked against the strip's length.
  const int64_t h = std::abs(height_);
  return pixels_ + h * width_ * frame;
}

std::vector<uint8_t> StripPicture::FrameRows(int32_t frame) const {
  const int32_t h = std::abs(height_), stride = Stride();
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * h, 0);
  if (pixels_ == nullptr) return rows;
  const uint8_t* start = FrameStart(frame);
  if (stride == width_) {
    std::memcpy(rows.data(), start, rows.size());
  } else {
    // Copies only the visible bytes of each row. With width 10 and stride 12, bytes 10 and 11 keep
    // the zeros the vector was filled with.
    for (int32_t i = 0; i < h; ++i)
      std::memcpy(rows.data() + static_cast<size_t>(stride) * i, start + static_cast<size_t>(width_) * i, width_);
  }
  return rows;
}

uint32_t StripPicture::ColourAt(uint8_t index) const {
  if (!info_) return 0;
  const BmpRgbQuad& q = info_->colours[index];
  // Packs the colour as 0x00RRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456.
  return uint32_t{q.red} << 16 | uint32_t{q.green} << 8 | q.blue;
}

int32_t StripPicture::DrawFrame(plat::HDC dc, int32_t x, int32_t y, int32_t frame) const {
  if (!loaded_ || dc == nullptr || pixels_ == nullptr) return 0;
  plat::HPALETTE previous = plat::SelectPalette(dc, palette_, true);
  plat::SetStretchBltMode(dc, plat::COLORONCOLOR);
  const int32_t h = std::abs(height_);
  // The device context takes colours, so the frame's indexes go through the
  // description's colour table row by row (unpadded rows come straight from
  // the strip, padded ones from their frame copy).
  std::vector<uint8_t> copy;
  const uint8_t* bits = FrameStart(frame);
  int32_t stride = width_;
  if (Stride() != width_) {
    // The copy is held in a variable of the whole function because bits points into it until the
    // rows are converted.
    copy = FrameRows(frame);
    bits = copy.data();
    stride = Stride();
  }
  std::vector<uint32_t> rgb(static_cast<size_t>(width_) * h);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = ColourAt(static_cast<uint8_t>(i));
  // The colours go top row first; a strip with a positive height stores its
  // bottom row first.
  const bool bottomUp = height_ > 0;
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* in = bits + static_cast<size_t>(stride) * row;
    // Flips bottom-up strips: with 4 rows, stored row 0 goes to output row 3 and stored row 3 to
    // output row 0.
    uint32_t* out = rgb.data() + static_cast<size_t>(width_) * (bottomUp ? h - 1 - row : row);
    for (int32_t col = 0; col < width_; ++col) out[col] = colours[in[col]];
  }
  const plat::DibPixels dib{width_, h, bottomUp, rgb.data()};
  const int32_t lines =
      plat::StretchDIBits(dc, x, y, width_, h, 0, 0, width_, h, dib, plat::DIB_RGB_COLORS, plat::SRCCOPY);
  // The palette belongs to this object and is deleted by Free, so it must not stay selected in the
  // caller's context.
  plat::SelectPalette(dc, previous, true);
  return lines;
}
