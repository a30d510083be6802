// FFmpeg's demuxer over a ByteSource: the custom reader, the format context and
// the library's logging, kept in one place for the decoders of this module.
#pragma once

#include <memory>

#include "platform/media/byte_source.h"

#include "platform/media/av_calls.h"

namespace plat::media {

// Quietens FFmpeg's logging once per process: malformed media is reported by
// results, not by messages on the terminal.
void QuietMediaLog();

class AvInput {
 public:
  // Opens `source` with the one demuxer named `format` ("mp3", "avi") and reads
  // its stream information. nullptr when the bytes are not of that format.
  static std::unique_ptr<AvInput> Open(std::unique_ptr<ByteSource> source, const char* format);
  ~AvInput();
  AvInput(const AvInput&) = delete;
  AvInput& operator=(const AvInput&) = delete;

  AVFormatContext* format() const { return format_; }

 private:
  AvInput() = default;
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  std::unique_ptr<ByteSource> source_;
  int64_t position_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

// A decoder context for stream `index` of `format`, single-threaded, refusing
// codecs other than `allowed` (AV_CODEC_ID_NONE-terminated list).
struct CodecContextFree {
  void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
CodecContextPtr OpenDecoder(AVFormatContext* format, int index, const AVCodecID* allowed);

struct FrameFree {
  void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
struct PacketFree {
  void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

}  // namespace plat::media
