// Run-length sprite rows (`SpriteRle`): reading, checking and writing them.
//
// The data of a sprite is `height` rows, top row first. Each row is a u16 byte
// count followed by that many code bytes: a non-zero byte is one pixel of that
// colour index; a 0 byte followed by a byte n (1 to 255) stands for n
// transparent pixels. A row's codes cover exactly `width` pixels and end
// exactly at its byte count, and the rows end exactly at the data size, so a
// drawer may follow either the counts or the codes and arrive at the same byte.
//
// Every loader checks a sprite with SpriteRleValidate before anything can draw
// it; the blitters rely on that and do no bounds checks of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "w95_lib/sprite_format/sprite_header.h"

enum class SpriteRleError {
  kNone,
  kBadSize,         // negative width, height or data size
  kDataSize,        // the data is not exactly `dataSize` bytes
  kColourTable,     // the colour table is not one of the MAX_PALETTES tables
  kRowPastData,     // a row's count (or the count itself) runs past the data
  kRowTooShort,     // a row's codes cover fewer than `width` pixels
  kRowTooLong,      // a row's codes cover more than `width` pixels
  kBadRun,          // a transparent run without its length, or of length 0
  kTrailingData,    // bytes remain after the last row
};

// Checks `data` (exactly the header's dataSize bytes) against the header.
SpriteRleError SpriteRleValidate(const SpriteHeader& header, std::span<const uint8_t> data);

// Expands a sprite into width x height colour indexes, 0 where transparent.
// False (out untouched) when the sprite does not validate or `out` is not
// width x height bytes.
bool SpriteRleDecode(const SpriteHeader& header, std::span<const uint8_t> data, std::span<uint8_t> out);

// How a row marks a transparent run. kZero is the sprite layout above; kHigh
// marks runs with 255 and writes colour 255 as 254 (the tool's "spa" files).
enum class SpriteRleMarker { kZero, kHigh };

// The largest byte count a row can have.
inline constexpr size_t SPRITE_RLE_MAX_ROW = 65535;

// Encodes one row of colour indexes (0 transparent) and appends its u16 byte
// count and codes to `out`. Runs of more than 255 transparent pixels are
// split. False, with `out` unchanged, when the codes would not fit the count.
bool SpriteRleAppendRow(std::span<const uint8_t> pixels, std::string& out,
                        SpriteRleMarker marker = SpriteRleMarker::kZero);

// The run-length data of a width x height picture of colour indexes, or
// nothing when the sizes disagree or a row does not fit its count.
std::optional<std::string> SpriteRleEncode(int32_t width, int32_t height, std::span<const uint8_t> pixels);

// A whole sprite file or member: `header` with its dataSize replaced by the
// size of the encoded rows, then the rows. Width and height come from the header.
std::optional<std::string> SpriteFileEncode(SpriteHeader header, std::span<const uint8_t> pixels);

// Views the bytes of a string as unsigned bytes.
inline std::span<const uint8_t> SpriteBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}
