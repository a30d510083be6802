/*
 * Checks, expands and writes run-length sprite rows. Decoding first runs the full validation,
 * whose row walk proves that the counts, codes and width agree, and then copies without bounds
 * checks. Encoding works a row at a time: each row is built apart and appended once it fits its
 * count, and the file writer puts the header in front with the resulting size.
 */
#include "w95_lib/sprite_format/sprite_rle.h"

#include <cstring>

namespace {

// Walks the rows of `data` as the header describes them; on success every row
// covered exactly `width` pixels and the rows used up the data.
SpriteRleError WalkRows(const SpriteHeader& header, std::span<const uint8_t> data) {
  const size_t size = data.size();
  const int64_t width = header.width;
  size_t pos = 0;
  for (int32_t row = 0; row < header.height; ++row) {
    // `pos` never exceeds `size`, so the subtraction cannot wrap; comparing the remainder also
    // avoids adding an unchecked count to a position.
    if (size - pos < 2) return SpriteRleError::kRowPastData;
    const size_t count = plat::ReadLE<uint16_t>(data.data() + pos);
    pos += 2;
    if (count > size - pos) return SpriteRleError::kRowPastData;
    // Stretches of opaque codes are counted a stretch at a time (memchr finds
    // the next run marker): page pictures are mostly opaque, and loading a
    // page checks all of them.
    const uint8_t* p = data.data() + pos;
    const uint8_t* const end = p + count;
    int64_t pixels = 0;
    while (p < end) {
      const auto* zero = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
      pixels += (zero != nullptr ? zero : end) - p;
      if (pixels > width) return SpriteRleError::kRowTooLong;
      if (zero == nullptr) break;
      // The end test must come first, because a marker that is the row's last byte has no length
      // byte of its own to read.
      if (zero + 1 == end || zero[1] == 0) return SpriteRleError::kBadRun;
      pixels += zero[1];
      if (pixels > width) return SpriteRleError::kRowTooLong;
      p = zero + 2;
    }
    pos += count;
    if (pixels < width) return SpriteRleError::kRowTooShort;
  }
  // A sprite of height 0 skips the loop, so it is accepted only with no data at all.
  if (pos != size) return SpriteRleError::kTrailingData;
  return SpriteRleError::kNone;
}

}  // namespace

SpriteRleError SpriteRleValidate(const SpriteHeader& header, std::span<const uint8_t> data) {
  // Negative values are refused before the casts to size_t here and in SpriteRleDecode, which
  // would turn them into huge sizes.
  if (header.width < 0 || header.height < 0 || header.dataSize < 0) return SpriteRleError::kBadSize;
  if (static_cast<size_t>(header.dataSize) != data.size()) return SpriteRleError::kDataSize;
  if (header.colourTable < 0 || header.colourTable >= MAX_PALETTES) return SpriteRleError::kColourTable;
  return WalkRows(header, data);
}

bool SpriteRleDecode(const SpriteHeader& header, std::span<const uint8_t> data, std::span<uint8_t> out) {
  if (SpriteRleValidate(header, data) != SpriteRleError::kNone) return false;
  if (out.size() != static_cast<size_t>(header.width) * static_cast<size_t>(header.height)) return false;
  const uint8_t* p = data.data();
  uint8_t* o = out.data();
  for (int32_t row = 0; row < header.height; ++row) {
    // Computed before `p` moves past the count: 2 count bytes plus the codes. Validation has shown
    // that the codes end exactly here, so the inner loop cannot overshoot.
    const uint8_t* end = p + 2 + plat::ReadLE<uint16_t>(p);
    p += 2;
    while (p < end) {
      const uint8_t code = *p++;
      if (code != 0) {
        *o++ = code;
      } else {
        const uint8_t run = *p++;
        std::memset(o, 0, run);
        o += run;
      }
    }
  }
  return true;
}

bool SpriteRleAppendRow(std::span<const uint8_t> pixels, std::string& out, SpriteRleMarker marker) {
  const char runMark = marker == SpriteRleMarker::kZero ? 0 : static_cast<char>(255);
  // Codes are gathered here instead of in `out`, so a row that proves too long leaves `out` as it
  // was.
  std::string codes;
  codes.reserve(pixels.size() + 2);
  unsigned run = 0;  // length of the open transparent run, 0 when none is open
  for (const uint8_t pixel : pixels) {
    if (pixel == 0) {
      if (run == 0) {
        codes.push_back(runMark);
        run = 1;
      } else if (++run == 255) {
        // A length is one byte, so the run closes at 255 and the next transparent pixel opens
        // another. Exactly 255 zeros give one run and leave nothing for the check after the loop.
        codes.push_back(static_cast<char>(255));
        run = 0;
      }
      continue;
    }
    if (run != 0) {
      codes.push_back(static_cast<char>(run));
      run = 0;
    }
    uint8_t colour = pixel;
    // In this marking 255 opens a run, so a pixel of that colour would be read as a marker.
    if (marker == SpriteRleMarker::kHigh && colour == 255) colour = 254;
    codes.push_back(static_cast<char>(colour));
  }
  if (run != 0) codes.push_back(static_cast<char>(run));
  if (codes.size() > SPRITE_RLE_MAX_ROW) return false;
  char count[2];
  plat::WriteLE<uint16_t>(count, static_cast<uint16_t>(codes.size()));
  out.append(count, 2);
  out += codes;
  return true;
}

std::optional<std::string> SpriteRleEncode(int32_t width, int32_t height, std::span<const uint8_t> pixels) {
  if (width < 0 || height < 0) return std::nullopt;
  const size_t w = static_cast<size_t>(width);
  if (pixels.size() != w * static_cast<size_t>(height)) return std::nullopt;
  std::string out;
  for (int32_t row = 0; row < height; ++row) {
    if (!SpriteRleAppendRow(pixels.subspan(row * w, w), out)) return std::nullopt;
  }
  // Keeps the size within the header's signed 32-bit dataSize, which SpriteFileEncode casts it to.
  if (out.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  return out;
}

std::optional<std::string> SpriteFileEncode(SpriteHeader header, std::span<const uint8_t> pixels) {
  std::optional<std::string> rows = SpriteRleEncode(header.width, header.height, pixels);
  if (!rows) return std::nullopt;
  header.dataSize = static_cast<int32_t>(rows->size());
  std::string file;
  file.reserve(sizeof(SpriteHeader) + rows->size());
  plat::AppendRecord(file, header);
  file += *rows;
  return file;
}
