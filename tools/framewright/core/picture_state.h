// The sprite tool's current picture and the kinds of input and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/framewright/picture/bitmap_info.h"

// The kind of the last input opened successfully.
enum class InputKind : int32_t { kNone = 0, kScript = 1, kFlc = 2, kFli = 3, kPcx = 4, kBmp = 5, kTga = 6 };

// The output kinds, in the order of the kind bar's list.
enum OutputKind : int32_t {
  kOutputSpr = 0,
  kOutputSpa = 1,
  kOutputSpz = 2,
  kOutputTrt = 3,
  kOutputTrq = 4,
  kOutputPnt = 5,
  kOutputPal = 6,
  kOutputScr = 7,
  kOutputBmp = 8,
  kOutputMcs = 9,
  kOutputFnt = 10,
  kOutputNone = 11,  // a script line without an output kind
};

inline constexpr int32_t OUTPUT_KINDS = 11;

// "Spr", "Spa", ..., "Fnt"; "" for another number.
std::string_view OutputKindShortName(int32_t kind);
// ".spr", ".spa", ..., ".fnt"; "" for another number.
std::string_view OutputKindExtension(int32_t kind);
bool IsSpriteKind(int32_t kind);
bool IsGridKind(int32_t kind);

// The picture that is shown and converted. Its pixels, bitmap info and
// palette belong to the reader that loaded it: `pixels` holds height rows of
// width x depth / 8 bytes, top row first (one byte a pixel for depths below
// 8). The display copy is the same pixels bottom-up, for drawing, and is
// empty unless the depth is 8, 16, 24 or 32.
struct CurrentPicture {
  const BitmapInfo* bitmapInfo = nullptr;
  const LogicalPalette* palette = nullptr;
  uint8_t depth = 8;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* pixels = nullptr;
  std::vector<uint8_t> displayCopy;
};

// Whether a depth is one the writers take (8, 16, 24 or 32 bits).
inline bool IsWritableDepth(int32_t depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32; }
