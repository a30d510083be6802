// PcxReader: ZSoft PCX pictures of one plane of 8 bits with a 256-colour
// palette in the last 768 bytes of the file. Any version byte is accepted as
// long as the first byte is 10. Each scan line holds the header's bytes per
// line (at least the width); the bytes past the width are padding and are
// dropped. Runs may cross scan lines; nothing is written outside the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/records/packed.h"
#include "tools/framewright/readers/indexed_picture.h"

struct FEN_PACKED PcxHeader {
  uint8_t manufacturer;  // 10
  uint8_t version;
  uint8_t encoding;
  uint8_t bitsPerPixel;
  uint16_t xmin;
  uint16_t ymin;
  uint16_t xmax;
  uint16_t ymax;
  uint16_t hdpi;
  uint16_t vdpi;
  uint8_t colourMap[48];
  uint8_t reserved;
  uint8_t planes;
  uint16_t bytesPerLine;
  uint16_t paletteInfo;
  uint8_t filler[58];
};
FEN_RECORD_SIZE(PcxHeader, 128);
FEN_RECORD_OFFSET(PcxHeader, xmin, 4);
FEN_RECORD_OFFSET(PcxHeader, ymax, 10);
FEN_RECORD_OFFSET(PcxHeader, planes, 65);
FEN_RECORD_OFFSET(PcxHeader, bytesPerLine, 66);

inline constexpr uint8_t PCX_MANUFACTURER = 10;

class PcxReader : public IndexedPicture {
 public:
  // False, with the previous picture kept, when the file cannot be read, its
  // first byte is not 10, it is not one plane of 8 bits, its bytes per line
  // are fewer than its width, it is over the limits, or its data ends before
  // the picture is complete.
  bool Open(std::string_view path, const PictureLimits& limits = {});
  bool OpenBytes(std::span<const uint8_t> file, const PictureLimits& limits = {});
};
