// FlicReader: FLIC animations (".FLC", magic 0xAF12, and ".FLI", 0xAF11).
// Open reads the header and the frame table and decodes frame 0; GoToFrame
// decodes any frame, always forward from frame 0, so going back costs a decode
// from the start. The whole file is held in memory while it is the reader's.
//
// Decoding never writes outside the picture or the palette: runs, deltas and
// palette packets are clipped where they would leave a row, the picture or
// entry 255, and a chunk or frame that ends early stops where its data ends.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"
#include "tools/framewright/readers/indexed_picture.h"

inline constexpr uint16_t FLIC_MAGIC_FLC = 0xAF12;
inline constexpr uint16_t FLIC_MAGIC_FLI = 0xAF11;

struct FEN_PACKED FlicHeader {
  uint32_t size;
  uint16_t magic;
  uint16_t frames;
  uint16_t width;
  uint16_t height;
  uint16_t depth;
  uint16_t flags;
  uint32_t speed;
  uint8_t unused1[60];
  uint32_t firstFrame;   // FLC: file offset of frame 0
  uint32_t secondFrame;  // FLC: file offset of frame 1
  uint8_t unused2[40];
};
FEN_RECORD_SIZE(FlicHeader, 128);
FEN_RECORD_OFFSET(FlicHeader, magic, 4);
FEN_RECORD_OFFSET(FlicHeader, frames, 6);
FEN_RECORD_OFFSET(FlicHeader, width, 8);
FEN_RECORD_OFFSET(FlicHeader, height, 10);
FEN_RECORD_OFFSET(FlicHeader, firstFrame, 80);
FEN_RECORD_OFFSET(FlicHeader, secondFrame, 84);

struct FEN_PACKED FlicFrameHeader {
  uint32_t size;  // the whole frame, this header included
  uint16_t type;
  uint16_t chunks;
  uint8_t reserved[8];
};
FEN_RECORD_SIZE(FlicFrameHeader, 16);

// Chunk types that are decoded.
inline constexpr uint16_t FLIC_COLOUR_256 = 4;
inline constexpr uint16_t FLIC_DELTA_WORD = 7;
inline constexpr uint16_t FLIC_COLOUR_64 = 11;
inline constexpr uint16_t FLIC_DELTA_BYTE = 12;
inline constexpr uint16_t FLIC_BLACK = 13;
inline constexpr uint16_t FLIC_BYTE_RUN = 15;
inline constexpr uint16_t FLIC_LITERAL = 16;

class FlicReader : public IndexedPicture {
 public:
  // False, with the reader's previous animation kept, when the file cannot be
  // read, is no FLIC, has no frames, is over the limits or a frame header
  // does not lie whole in the file.
  bool Open(std::string_view path, const PictureLimits& limits = {});
  bool OpenBytes(std::vector<uint8_t> file, const PictureLimits& limits = {});

  // Decodes frame n and rebuilds the palette; nothing happens when n is not a
  // frame of the animation.
  void GoToFrame(int32_t n);

  int32_t FrameCount() const { return frameCount_; }
  int32_t CurrentFrame() const { return currentFrame_; }
  uint16_t Magic() const { return header_.magic; }

 private:
  struct FrameEntry {
    uint64_t offset = 0;
    FlicFrameHeader header{};
  };

  void DecodeFrame(int32_t k);
  void DecodeChunk(uint16_t type, std::span<const uint8_t> data);
  void DecodePalette(std::span<const uint8_t> data, int scale);
  void DecodeByteRun(std::span<const uint8_t> data);
  void DecodeByteDelta(std::span<const uint8_t> data);
  void DecodeWordDelta(std::span<const uint8_t> data);

  std::vector<uint8_t> file_;
  FlicHeader header_{};
  std::vector<FrameEntry> frames_;
  int32_t frameCount_ = 0;
  int32_t currentFrame_ = 0;
};
