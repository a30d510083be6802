// Decodes a constant-bit-rate MP3 (with its Xing/Info header, which records the
// frame count, so the length in milliseconds is exact) into 16-bit stereo
// frames at the stream's own rate.
//
// Positions are milliseconds of the decoded audio: 0 is the first sample after
// the encoder's delay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/byte_source.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace plat::media {

class AvInput;

class AudioDecoder {
 public:
  // nullptr when the bytes are not an MP3 stream that decodes.
  static std::unique_ptr<AudioDecoder> OpenMp3(std::unique_ptr<ByteSource> source);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Frames per second of the decoded audio.
  uint32_t sampleRate() const { return rate_; }
  // The length in milliseconds: exact from the Xing/Info header (frame count,
  // encoder delay and padding); without one, FFmpeg's estimate from the bit
  // rate; -1 when neither is known.
  int64_t lengthMs() const { return lengthMs_; }

  // Decodes the next piece of the stream and appends it to `out` (interleaved
  // stereo). Returns the frames appended; 0 once the stream has ended.
  size_t DecodeSome(std::vector<int16_t>& out);
  bool atEnd() const { return atEnd_; }

  // Continues decoding at `ms` (clamped to 0): the next frame decoded is the
  // one at that time. False when the stream cannot seek there.
  bool Seek(int64_t ms);

 private:
  AudioDecoder() = default;
  bool Convert(const AVFrame* frame, std::vector<int16_t>& out, size_t& appended);

  std::unique_ptr<AvInput> input_;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwrContext* swr_ = nullptr;
  int swrRate_ = 0;
  int swrFormat_ = -1;
  uint64_t swrLayout_ = 0;
  int swrChannels_ = 0;
  int stream_ = -1;
  uint32_t rate_ = 0;
  int64_t lengthMs_ = -1;
  bool flushing_ = false;
  bool atEnd_ = false;
  // Timestamps (in 1/rate units) of the first decoded sample and of the sample
  // that the next Seek target starts at; samples before it are dropped.
  bool haveStart_ = false;
  int64_t startSample_ = 0;
  int64_t dropBefore_ = -1;
  int64_t nextSample_ = 0;  // time of the next sample to be appended
  std::vector<int16_t> first_;  // what Open decoded to learn the start time
};

}  // namespace plat::media
