// The Xing/Info header of an MP3 stream: the first frame of a stream written
// by LAME (or FFmpeg) carries the frame count and, in its LAME extension, the
// encoder's delay and padding, from which the exact length follows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace plat::media {

struct Mp3Info {
  uint32_t rate = 0;             // samples per second
  uint32_t samplesPerFrame = 0;  // 1152 (MPEG-1) or 576
  uint32_t frames = 0;           // audio frames after the header frame
  uint32_t delay = 0;            // encoder delay, samples at the start
  uint32_t padding = 0;          // samples added at the end
  bool hasEncoderInfo = false;   // delay and padding are known
  // Samples of decoded audio (delay and padding taken off).
  uint64_t samples() const;
};

// Reads the header from the first bytes of a stream (an ID3v2 tag before it is
// passed over). nullopt when the first frame holds no Xing/Info header with a
// frame count.
std::optional<Mp3Info> ParseMp3Info(std::span<const uint8_t> head);

}  // namespace plat::media
