// The rasteriser behind the device context's fonts: FreeType, monochrome, from
// one pinned font file, so that text looks the same on every machine and
// pictures of it can be compared exactly. Each face is one pixel size; its
// rendered glyphs are kept, so text is rasterised once per character.
//
// Faces may be used from several threads; each face has its own lock, which
// callers hold while they look up or render glyphs. A glyph once rendered
// never changes or moves while its face lives, so it may be drawn after the
// lock is let go; ASCII glyphs already rendered are found without the lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {

// The font file every device-context font is made from.
const char* GdiFontFilePath();

// One rendered glyph: `ink` holds width x rows bytes, 1 where the glyph has
// ink; (left, top) is the bitmap's top-left relative to the pen on the
// baseline (top counted upwards).
struct GlyphBitmap {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;
  std::vector<uint8_t> ink;
  // The same ink a row at a time, bit c for column c, when the glyph is at
  // most 64 pixels wide (empty otherwise): drawing then visits only inked
  // pixels.
  std::vector<uint64_t> rowBits;
};

class FontFace {
 public:
  // A face of the pinned file for a font height as LOGFONTA gives it:
  // negative, the character height in pixels; positive, the cell height
  // (ascent + descent); 0, the default of 12 pixels. Null when the file
  // cannot be read or the size cannot be set.
  static std::unique_ptr<FontFace> Open(int32_t logicalHeight);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  std::mutex& mutex() { return mutex_; }
  // The glyph of a code point (the font's missing-glyph box for one it does
  // not have). Hold mutex().
  const GlyphBitmap& Glyph(char32_t codePoint);
  // The glyph of an ASCII character once Glyph has rendered it, else null;
  // needs no lock.
  const GlyphBitmap* RenderedAscii(uint8_t c) const {
    return c < ascii_.size() ? ascii_[c].load(std::memory_order_acquire) : nullptr;
  }

  int32_t ascent() const { return ascent_; }
  int32_t descent() const { return descent_; }
  int32_t height() const { return ascent_ + descent_; }
  int32_t averageCharWidth() const { return averageCharWidth_; }
  int32_t maxCharWidth() const { return maxCharWidth_; }

 private:
  FontFace() = default;
  // Fills `glyph` from the font (left empty when the font cannot render it).
  void Render(char32_t codePoint, GlyphBitmap& glyph);

  std::mutex mutex_;
  void* face_ = nullptr;  // FT_Face
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  int32_t averageCharWidth_ = 0;
  int32_t maxCharWidth_ = 0;
  std::unordered_map<char32_t, GlyphBitmap> glyphs_;
  // ASCII's glyphs once rendered, found without hashing or the lock (the
  // map's entries never move); each is published when it is complete.
  std::array<std::atomic<const GlyphBitmap*>, 128> ascii_{};
};

}  // namespace plat
