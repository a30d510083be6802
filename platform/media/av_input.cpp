/*
 * Lets FFmpeg demux a ByteSource and opens decoders for the streams it finds. AvInput::Open builds
 * an I/O context over the source and a format context over that; FFmpeg then pulls bytes through
 * the static Read and Seek, which receive the AvInput as `opaque` and share position_. The object
 * must therefore stay at one address while io_ exists.
 */
#include "platform/media/av_input.h"

#include <mutex>

namespace plat::media {

void QuietMediaLog() {
  static std::once_flag once;
  std::call_once(once, [] { Av().av_log_set_level(AV_LOG_FATAL); });
}

int AvInput::Read(void* opaque, uint8_t* buffer, int size) {
  auto* self = static_cast<AvInput*>(opaque);
  if (size <= 0) return 0;
  const int64_t n = self->source_->ReadAt(self->position_, buffer, static_cast<size_t>(size));
  if (n < 0) return AVERROR(EIO);
  // FFmpeg expects AVERROR_EOF at the end of the data, not a count of 0.
  if (n == 0) return AVERROR_EOF;
  self->position_ += n;
  return static_cast<int>(n);
}

int64_t AvInput::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<AvInput*>(opaque);
  const int64_t size = self->source_->size();
  // AVSEEK_SIZE asks for the length and moves nothing, so it is answered before the switch.
  // AVSEEK_FORCE is only a modifier and is masked off.
  if (whence & AVSEEK_SIZE) return size;
  int64_t target;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = self->position_ + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return AVERROR(EINVAL);
  }
  // A target equal to the size is valid: the next Read reports the end.
  if (target < 0 || target > size) return AVERROR(EINVAL);
  self->position_ = target;
  return target;
}

std::unique_ptr<AvInput> AvInput::Open(std::unique_ptr<ByteSource> source, const char* format) {
  if (!LoadAvCalls()) return nullptr;
  QuietMediaLog();
  if (!source) return nullptr;
  const AVInputFormat* demuxer = Av().av_find_input_format(format);
  if (demuxer == nullptr) return nullptr;
  std::unique_ptr<AvInput> input(new AvInput);
  input->source_ = std::move(source);
  constexpr int kBufferSize = 32768;
  auto* buffer = static_cast<uint8_t*>(Av().av_malloc(kBufferSize));
  if (buffer == nullptr) return nullptr;
  input->io_ = Av().avio_alloc_context(buffer, kBufferSize, 0, input.get(), &AvInput::Read, nullptr, &AvInput::Seek);
  // Until the I/O context exists nothing else owns the buffer, so it is freed by hand here;
  // afterwards the destructor frees it through io_.
  if (input->io_ == nullptr) {
    Av().av_free(buffer);
    return nullptr;
  }
  AVFormatContext* ctx = Av().avformat_alloc_context();
  if (ctx == nullptr) return nullptr;
  ctx->pb = input->io_;
  ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure the context is freed and the pointer cleared.
  if (Av().avformat_open_input(&ctx, nullptr, demuxer, nullptr) < 0) return nullptr;
  // Stored only once the open has succeeded, as a failed one has already freed the context, but
  // before the stream scan, so that the destructor closes it if the scan fails.
  input->format_ = ctx;
  if (Av().avformat_find_stream_info(ctx, nullptr) < 0) return nullptr;
  return input;
}

AvInput::~AvInput() {
  // The format context still refers to io_, so it is closed first; with custom I/O, closing it
  // leaves io_ to us.
  if (format_ != nullptr) Av().avformat_close_input(&format_);
  if (io_ != nullptr) {
    // Freed through io_->buffer because FFmpeg may have replaced the buffer it was first given.
    Av().av_freep(&io_->buffer);
    Av().avio_context_free(&io_);
  }
}

CodecContextPtr OpenDecoder(AVFormatContext* format, int index, const AVCodecID* allowed) {
  if (index < 0 || index >= static_cast<int>(format->nb_streams)) return nullptr;
  const AVCodecParameters* par = format->streams[index]->codecpar;
  bool ok = false;
  for (const AVCodecID* id = allowed; *id != AV_CODEC_ID_NONE; ++id) ok = ok || *id == par->codec_id;
  if (!ok) return nullptr;
  const AVCodec* codec = Av().avcodec_find_decoder(par->codec_id);
  if (codec == nullptr) return nullptr;
  CodecContextPtr ctx(Av().avcodec_alloc_context3(codec));
  if (!ctx || Av().avcodec_parameters_to_context(ctx.get(), par) < 0) return nullptr;
  // Decoding stays on the calling thread: results are reproducible and no
  // thread of FFmpeg's own runs beside the game's.
  ctx->thread_count = 1;
  ctx->pkt_timebase = format->streams[index]->time_base;
  if (Av().avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
  return ctx;
}

}  // namespace plat::media
