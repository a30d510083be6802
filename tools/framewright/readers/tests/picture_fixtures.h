// Writers of small picture files for the sprite tool's tests: FLIC
// animations, PCX, TGA and bitmap files made from plain pixels and colours,
// with the layout choices the readers must cope with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fwfix {

using Colours = std::array<uint8_t, 768>;  // 256 red, green, blue triples

// A palette where every entry differs: entry i is (i, 255 - i, i * 7 mod 256).
Colours TestColours();

// FLIC chunks: a 6-byte chunk header (size, type) and the payload, padded to
// an even size.
std::string FlicChunk(uint16_t type, std::string_view payload);
// A colour chunk (type 4, or 11 with 0-63 levels) of one packet of 256 entries.
std::string FlicColourChunk(uint16_t type, std::span<const uint8_t, 768> colours);
// A byte-run chunk (15) of a whole width x height picture.
std::string FlicByteRunChunk(int32_t width, int32_t height, std::span<const uint8_t> pixels);
std::string FlicLiteralChunk(std::span<const uint8_t> pixels);
std::string FlicBlackChunk();

// A whole FLIC file: each frame is the list of its chunks. FLC files give the
// offsets of their first two frames in the header.
std::string FlicFile(uint16_t magic, int32_t width, int32_t height, const std::vector<std::vector<std::string>>& frames);
// Five frames of 8 x 6 in the test colours: a block of colour 10 + k on the
// transparent colour, placed differently in each frame k.
std::string WalkFlic();

// A PCX file of one 8-bit plane: run-length lines of `bytesPerLine` bytes
// (0: the width rounded up to even), the padding bytes 0, then 12 and the
// 768 colours. The window starts at (xmin, ymin).
std::string PcxFile(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                    int32_t bytesPerLine = 0, uint8_t version = 5, uint16_t xmin = 0, uint16_t ymin = 0);

struct TgaOptions {
  bool runLength = false;  // image type 9 instead of 1
  bool topOrigin = false;  // rows stored top-down (descriptor bit 5)
  bool footer = false;     // the newer layout's footer at the end
  int entrySize = 24;      // colour-map entry size: 15, 16, 24 or 32
  std::string id;          // the image id after the header
  // Run-length packets: at most this many pixels each, packets crossing rows
  // when `crossRows`.
  int maxPacket = 128;
  bool crossRows = false;
};
// A TGA file of 256 colour-map entries and 8-bit pixels (top row first in
// `pixels`).
std::string TgaFile(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                    const TgaOptions& options = {});

// An uncompressed 8-bit bitmap file (top row first in `pixels`).
std::string BmpFile8(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                     bool topDown = false);
// An uncompressed 16-, 24- or 32-bit bitmap file of stored pixel bytes.
std::string BmpFileDirect(int32_t width, int32_t height, uint16_t bits, std::span<const uint8_t> pixels);
// A bitmap file from its parts: an info header of `infoSize` bytes (the
// usual 40 fields, then zeros), `colourCount` colours from `colours`, and the
// given pixel data as stored.
std::string BmpFileRaw(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t infoSize,
                       uint32_t colourCount, const Colours& colours, std::string_view pixelData);

// `file` with the bytes from offset `at` on replaced by `bytes` (crafted
// variants of a good file).
inline std::string Patched(std::string file, size_t at, std::initializer_list<int> bytes) {
  for (int b : bytes) file[at++] = static_cast<char>(b);
  return file;
}

}  // namespace fwfix
