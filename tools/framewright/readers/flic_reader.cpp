/*
 * Turns the chunks of a FLIC file into one picture and one colour table that are updated in place
 * from frame to frame. Opening first builds a table of frame offsets by following the frame sizes,
 * then decodes frame 0. GoToFrame runs DecodeFrame on the frames needed, which cuts the frame into
 * chunks and passes each to the decoder for its type; the palette is rebuilt once at the end.
 */
#include "tools/framewright/readers/flic_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "tools/framewright/readers/byte_cursor.h"

namespace {

// Start value of the current frame after an open, so that the first GoToFrame
// decodes from frame 0.
constexpr int32_t kNoFrame = std::numeric_limits<int32_t>::max();

}  // namespace

bool FlicReader::Open(std::string_view path, const PictureLimits& limits) {
  std::vector<uint8_t> file;
  if (!ReadPictureFile(path, file)) return false;
  return OpenBytes(std::move(file), limits);
}

bool FlicReader::OpenBytes(std::vector<uint8_t> file, const PictureLimits& limits) {
  FlicHeader header;
  if (!plat::LoadRecord(std::span<const uint8_t>(file), header)) return false;
  if (header.magic != FLIC_MAGIC_FLC && header.magic != FLIC_MAGIC_FLI) return false;
  if (header.frames == 0 || !limits.Allows(header.width, header.height)) return false;

  std::vector<FrameEntry> frames(header.frames);
  uint64_t offset = header.magic == FLIC_MAGIC_FLI ? sizeof(FlicHeader) : header.firstFrame;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i > 0) {
      // A frame's size counts its own header, so anything smaller is no frame.
      if (frames[i - 1].header.size < sizeof(FlicFrameHeader)) return false;
      offset = frames[i - 1].offset + frames[i - 1].header.size;
    }
    // The first test keeps the unsigned subtraction from wrapping. Only the frame's header must be
    // whole here; a body cut off by the end of the file is clipped in DecodeFrame.
    if (offset > file.size() || file.size() - offset < sizeof(FlicFrameHeader)) return false;
    frames[i].offset = offset;
    frames[i].header = plat::LoadRecordAt<FlicFrameHeader>(file.data() + offset);
  }

  // Members change only from here on, after the last check, so a failed open leaves the previous
  // animation intact.
  file_ = std::move(file);
  header_ = header;
  frames_ = std::move(frames);
  frameCount_ = header.frames;
  colours_.fill(0);
  Adopt(header.width, header.height, std::vector<uint8_t>(size_t{header.width} * header.height, 0));
  // Without this value a fresh reader, whose current frame is already 0, would find nothing to
  // decode in GoToFrame(0).
  currentFrame_ = kNoFrame;
  GoToFrame(0);
  return true;
}

void FlicReader::GoToFrame(int32_t n) {
  if (n < 0 || n >= frameCount_) return;
  // A frame may hold just changes to the one before, so going back starts over: 5 to 3 decodes 0,
  // 1, 2, 3, while 3 to 5 decodes 4 and 5.
  if (n < currentFrame_) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    DecodeFrame(0);
    currentFrame_ = 0;
  }
  while (currentFrame_ != n) {
    ++currentFrame_;
    DecodeFrame(currentFrame_);
  }
  BuildPalette();
}

void FlicReader::DecodeFrame(int32_t k) {
  const FrameEntry& frame = frames_[k];
  const uint64_t end = std::min<uint64_t>(frame.offset + frame.header.size, file_.size());
  uint64_t at = frame.offset + sizeof(FlicFrameHeader);
  for (uint32_t chunk = 0; chunk < frame.header.chunks; ++chunk) {
    if (at > end || end - at < 6) return;
    const uint32_t size = plat::ReadLE<uint32_t>(file_.data() + at);
    const uint16_t type = plat::ReadLE<uint16_t>(file_.data() + at + 4);
    if (size < 6) return;  // a chunk that does not hold its own header ends the frame
    // Both limits lie at least 6 bytes past at, so the data length cannot go negative. The step
    // below adds the unclipped size, so an overlong chunk ends the frame at the next check.
    const uint64_t chunkEnd = std::min<uint64_t>(at + size, end);
    DecodeChunk(type, std::span<const uint8_t>(file_.data() + at + 6, chunkEnd - (at + 6)));
    at += size;
  }
}

void FlicReader::DecodeChunk(uint16_t type, std::span<const uint8_t> data) {
  switch (type) {
    case FLIC_COLOUR_256: DecodePalette(data, 1); break;
    case FLIC_COLOUR_64: DecodePalette(data, 4); break;
    case FLIC_DELTA_WORD: DecodeWordDelta(data); break;
    case FLIC_DELTA_BYTE: DecodeByteDelta(data); break;
    case FLIC_BLACK: std::fill(pixels_.begin(), pixels_.end(), 0); break;
    case FLIC_BYTE_RUN: DecodeByteRun(data); break;
    case FLIC_LITERAL: {
      const size_t n = std::min(pixels_.size(), data.size());
      std::memcpy(pixels_.data(), data.data(), n);
      break;
    }
    default: break;  // postage stamps and unknown chunks are skipped
  }
}

void FlicReader::DecodePalette(std::span<const uint8_t> data, int scale) {
  ByteCursor in(data);
  uint16_t packets;
  if (!in.U16(packets)) return;
  int index = 0;
  for (uint16_t p = 0; p < packets; ++p) {
    uint8_t skip, count;
    if (!in.U8(skip) || !in.U8(count)) return;
    // The index carries over between packets: skip 3, count 2 fills entries 3 and 4, and a
    // following skip of 10 continues at 15. A count of 0 stands for 256 entries and starts at 0
    // whatever the skip was.
    index += skip;
    int n = count;
    if (count == 0) {
      n = 256;
      index = 0;
    }
    for (int i = 0; i < n; ++i, ++index) {
      uint8_t rgb[3];
      if (!in.U8(rgb[0]) || !in.U8(rgb[1]) || !in.U8(rgb[2])) return;
      if (index >= 256) continue;  // entries past 255 are dropped
      for (int c = 0; c < 3; ++c) colours_[index * 3 + c] = static_cast<uint8_t>(rgb[c] * scale);
    }
  }
}

void FlicReader::DecodeByteRun(std::span<const uint8_t> data) {
  ByteCursor in(data);
  const int64_t width = width_;
  for (int32_t row = 0; row < height_; ++row) {
    uint8_t unusedPackets;
    if (!in.U8(unusedPackets)) return;
    uint8_t* line = pixels_.data() + static_cast<size_t>(row) * width_;
    int64_t x = 0;
    while (x < width) {
      // A positive count repeats one byte and a negative one copies that many, the reverse of the
      // delta chunks. A count of 0 moves nothing, but reading it uses up data, so the loop still
      // ends.
      int8_t n;
      if (!in.S8(n)) return;
      if (n > 0) {
        uint8_t value;
        if (!in.U8(value)) return;
        const int64_t stop = std::min<int64_t>(x + n, width);
        if (x < stop) std::memset(line + x, value, static_cast<size_t>(stop - x));
        x += n;
      } else {
        // Bytes past the right edge are taken too, or the next row would start in the middle of
        // this run.
        const std::span<const uint8_t> bytes = in.Take(static_cast<size_t>(-n));
        const int64_t fit = std::min<int64_t>(static_cast<int64_t>(bytes.size()), width - x);
        if (fit > 0) std::memcpy(line + x, bytes.data(), static_cast<size_t>(fit));
        x += static_cast<int64_t>(bytes.size());
        if (bytes.size() < static_cast<size_t>(-n)) return;
      }
    }
  }
}

void FlicReader::DecodeByteDelta(std::span<const uint8_t> data) {
  ByteCursor in(data);
  uint16_t firstLine, lineCount;
  if (!in.U16(firstLine) || !in.U16(lineCount)) return;
  auto put = [&](int64_t line, int64_t x, uint8_t value) {
    if (line < height_ && x < width_) pixels_[static_cast<size_t>(line) * width_ + static_cast<size_t>(x)] = value;
  };
  for (int64_t line = firstLine; line < int64_t{firstLine} + lineCount; ++line) {
    uint8_t packets;
    if (!in.U8(packets)) return;
    int64_t x = 0;
    for (uint8_t p = 0; p < packets; ++p) {
      uint8_t skip;
      int8_t n;
      if (!in.U8(skip) || !in.S8(n)) return;
      // The skip counts from the end of the previous packet: skip 1 with literals 7, 8 fills
      // columns 1 and 2, then skip 0, count -2, value 9 fills 3 and 4.
      x += skip;
      if (n > 0) {
        for (int i = 0; i < n; ++i) {
          uint8_t value;
          if (!in.U8(value)) return;
          put(line, x++, value);
        }
      } else {
        uint8_t value;
        if (!in.U8(value)) return;
        for (int i = 0; i < -n; ++i) put(line, x++, value);
      }
    }
  }
}

void FlicReader::DecodeWordDelta(std::span<const uint8_t> data) {
  ByteCursor in(data);
  uint16_t lines;
  if (!in.U16(lines)) return;
  auto put = [&](int64_t line, int64_t x, uint8_t value) {
    if (line >= 0 && line < height_ && x < width_) {
      pixels_[static_cast<size_t>(line) * width_ + static_cast<size_t>(x)] = value;
    }
  };
  int64_t line = 0;
  // Only lines that carry a packet count add to done. Skip and last-pixel words leave it alone,
  // yet each uses two bytes of data, so the loop cannot run for ever.
  for (uint32_t done = 0; done < lines;) {
    uint16_t w;
    if (!in.U16(w)) return;
    if ((w & 0xC000) == 0xC000) {
      line += 65536 - w;  // a negative count of lines to skip
      continue;
    }
    if ((w & 0xC000) != 0) {
      put(line, width_ - 1, static_cast<uint8_t>(w));  // the line's last pixel
      continue;
    }
    int64_t x = 0;
    for (uint16_t p = 0; p < w; ++p) {
      uint8_t skip;
      int8_t n;
      if (!in.U8(skip) || !in.S8(n)) return;
      x += skip;
      // Counts are in pairs of pixels, low byte on the left: -2 with 0x0201 writes 1, 2, 1, 2. On
      // an odd width half a pair may fall past the edge, where put drops it.
      if (n > 0) {
        for (int i = 0; i < n; ++i) {
          uint16_t pair;
          if (!in.U16(pair)) return;
          put(line, x++, static_cast<uint8_t>(pair));
          put(line, x++, static_cast<uint8_t>(pair >> 8));
        }
      } else {
        uint16_t pair;
        if (!in.U16(pair)) return;
        for (int i = 0; i < -n; ++i) {
          put(line, x++, static_cast<uint8_t>(pair));
          put(line, x++, static_cast<uint8_t>(pair >> 8));
        }
      }
    }
    ++line;
    ++done;
  }
}
