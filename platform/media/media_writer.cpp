/*
 * Encodes 16-bit stereo sound to an MP3 file, and painted RGB frames with optional PCM sound to a
 * Motion JPEG AVI. Both writers keep the order the muxer needs: open the output, open the
 * encoders, add the streams, write the header, feed frames, flush each encoder with a null frame,
 * write the trailer. AudioFeeder cuts the sound into frames, and sound and picture alike go
 * through EncodeAndWrite. When a step fails the writer returns false, and what was already written
 * stays on disk.
 */
#include "platform/media/media_writer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/media/av_input.h"

namespace plat::media {

namespace {

// An output file with its muxer, closed (and its trailer written) once.
class Output {
 public:
  ~Output() {
    // Only closes and frees: the writers call av_write_trailer themselves once all went well. pb
    // is closed first because it is reached through ctx_, and freeing the context does not close
    // it.
    if (ctx_ != nullptr) {
      if (ctx_->pb != nullptr) Av().avio_closep(&ctx_->pb);
      Av().avformat_free_context(ctx_);
    }
  }
  bool Open(const std::filesystem::path& path, const char* format) {
    if (!LoadAvCalls()) return false;
    QuietMediaLog();
    if (Av().avformat_alloc_output_context2(&ctx_, nullptr, format, nullptr) < 0) return false;
    // No encoder versions or dates in the file: the same input gives the same bytes.
    ctx_->flags |= AVFMT_FLAG_BITEXACT;
    return Av().avio_open(&ctx_->pb, path.string().c_str(), AVIO_FLAG_WRITE) >= 0;
  }
  AVFormatContext* ctx() { return ctx_; }

 private:
  AVFormatContext* ctx_ = nullptr;
};

CodecContextPtr OpenEncoder(const AVCodec* codec, const std::function<void(AVCodecContext*)>& setup) {
  if (codec == nullptr) return nullptr;
  CodecContextPtr ctx(Av().avcodec_alloc_context3(codec));
  if (!ctx) return nullptr;
  ctx->thread_count = 1;
  ctx->flags |= AV_CODEC_FLAG_BITEXACT;
  // Runs before avcodec_open2, which reads these fields, and after the common flags, so a setup
  // must add flags with |= rather than assign them.
  setup(ctx.get());
  if (Av().avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
  return ctx;
}

// Sends `frame` (nullptr: flush) and writes every packet that comes back.
bool EncodeAndWrite(AVFormatContext* out, AVCodecContext* enc, AVStream* st, AVFrame* frame) {
  if (Av().avcodec_send_frame(enc, frame) < 0) return false;
  PacketPtr pkt(Av().av_packet_alloc());
  for (;;) {
    const int r = Av().avcodec_receive_packet(enc, pkt.get());
    // One frame may give no packet or several. EAGAIN means the encoder wants more input,
    // AVERROR_EOF that a flush is complete; both are success.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // The stream's time base is read here, after the header, because the muxer may have changed it
    // there. From 1/25 to 1/1000, for example, pts 3 becomes 120.
    Av().av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    // Takes over the packet's data and leaves the packet blank, ready for the next receive.
    if (Av().av_interleaved_write_frame(out, pkt.get()) < 0) return false;
  }
}

// Feeds interleaved s16 stereo to an audio encoder in frames of its size.
class AudioFeeder {
 public:
  AudioFeeder(AVCodecContext* enc, AVStream* st, const int16_t* samples, size_t frames)
      : enc_(enc), st_(st), samples_(samples), frames_(frames) {}
  // Encodes up to (but not past) sample time `until`.
  bool FeedUntil(AVFormatContext* out, int64_t until) {
    // PCM encoders report a frame size of 0, meaning that any length will do; 1024 is used then.
    const int perFrame = enc_->frame_size > 0 ? enc_->frame_size : 1024;
    // The test looks at where a frame starts, so the last one may reach beyond `until`. With 1024
    // per frame and `until` 1764, frames start at 0 and 1024 and next_ ends at 2048; the following
    // call goes on from there.
    while (next_ < frames_ && static_cast<int64_t>(next_) < until) {
      // Only the last frame can be short: 2500 samples at 1152 per frame go out as 1152, 1152 and
      // 196.
      const int n = static_cast<int>(std::min<size_t>(perFrame, frames_ - next_));
      FramePtr f(Av().av_frame_alloc());
      f->format = enc_->sample_fmt;
      f->sample_rate = enc_->sample_rate;
      if (Av().av_channel_layout_copy(&f->ch_layout, &enc_->ch_layout) < 0) return false;
      f->nb_samples = n;
      // Allocates from the format, channel layout and sample count, so these must be set before
      // it.
      if (Av().av_frame_get_buffer(f.get(), 0) < 0) return false;
      if (!Fill(f.get(), n)) return false;
      // The pts is a sample count, which fits the 1/rate time base both writers give their audio
      // encoder. next_ moves on only after Fill, which reads from it.
      f->pts = static_cast<int64_t>(next_);
      next_ += static_cast<size_t>(n);
      if (!EncodeAndWrite(out, enc_, st_, f.get())) return false;
    }
    return true;
  }
  // INT64_MAX lifts the time limit so that all remaining samples go in. The null frame then drains
  // the encoder, which accepts no more frames, so this must be the last call.
  bool Finish(AVFormatContext* out) { return FeedUntil(out, INT64_MAX) && EncodeAndWrite(out, enc_, st_, nullptr); }

 private:
  bool Fill(AVFrame* f, int n) {
    const int16_t* src = samples_ + next_ * 2;
    // Interleaved formats take everything in data[0]; planar ones (the names ending in P) take
    // left in data[0] and right in data[1].
    switch (enc_->sample_fmt) {
      case AV_SAMPLE_FMT_S16:
        std::copy(src, src + n * 2, reinterpret_cast<int16_t*>(f->data[0]));
        return true;
      case AV_SAMPLE_FMT_S16P: {
        auto* l = reinterpret_cast<int16_t*>(f->data[0]);
        auto* r = reinterpret_cast<int16_t*>(f->data[1]);
        for (int i = 0; i < n; ++i) l[i] = src[i * 2], r[i] = src[i * 2 + 1];
        return true;
      }
      case AV_SAMPLE_FMT_S32P: {
        auto* l = reinterpret_cast<int32_t*>(f->data[0]);
        auto* r = reinterpret_cast<int32_t*>(f->data[1]);
        // Moves 16 bits to the top of 32: the lowest sample, -32768, becomes -2147483648, which
        // still just fits.
        for (int i = 0; i < n; ++i) l[i] = src[i * 2] * 65536, r[i] = src[i * 2 + 1] * 65536;
        return true;
      }
      case AV_SAMPLE_FMT_FLTP: {
        auto* l = reinterpret_cast<float*>(f->data[0]);
        auto* r = reinterpret_cast<float*>(f->data[1]);
        // Maps to the range from -1 up to just below 1: 16384 becomes 0.5.
        for (int i = 0; i < n; ++i) l[i] = src[i * 2] / 32768.0f, r[i] = src[i * 2 + 1] / 32768.0f;
        return true;
      }
      default:
        return false;
    }
  }

  AVCodecContext* enc_;
  AVStream* st_;
  // Borrowed from the caller, who must keep the samples alive until Finish returns.
  const int16_t* samples_;
  size_t frames_;
  size_t next_ = 0;
};

}  // namespace

bool WriteMp3File(const std::filesystem::path& path, const int16_t* stereo, size_t frames, uint32_t rate,
                  uint32_t bitRate) {
  Output out;
  if (!out.Open(path, "mp3")) return false;
  // The lookup gives null when the FFmpeg in use was built without this encoder; OpenEncoder
  // passes that on and the write fails.
  CodecContextPtr enc = OpenEncoder(Av().avcodec_find_encoder_by_name("libmp3lame"), [&](AVCodecContext* c) {
    c->sample_rate = static_cast<int>(rate);
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->sample_fmt = AV_SAMPLE_FMT_S16P;
    c->bit_rate = bitRate;  // constant bit rate: no VBR options set
    c->time_base = AVRational{1, static_cast<int>(rate)};
  });
  if (!enc) return false;
  AVStream* st = Av().avformat_new_stream(out.ctx(), nullptr);
  if (st == nullptr || Av().avcodec_parameters_from_context(st->codecpar, enc.get()) < 0) return false;
  st->time_base = enc->time_base;
  // The Xing/Info header (written by default) records the frame count; no
  // ID3 tag is written.
  Av().av_opt_set_int(out.ctx()->priv_data, "id3v2_version", 0, 0);
  Av().av_opt_set_int(out.ctx()->priv_data, "write_id3v1", 0, 0);
  if (Av().avformat_write_header(out.ctx(), nullptr) < 0) return false;
  AudioFeeder feeder(enc.get(), st, stereo, frames);
  if (!feeder.Finish(out.ctx())) return false;
  // Has to follow the last packet: the muxer now goes back and completes the Xing/Info header with
  // the final count.
  return Av().av_write_trailer(out.ctx()) >= 0;
}

bool WriteMovieFile(const std::filesystem::path& path, const MovieSpec& spec, const MovieFramePainter& paint,
                    const int16_t* audio, size_t audioFrames) {
  // A zero rate would put a zero into the time base or the frame rate below.
  if (spec.width == 0 || spec.height == 0 || spec.fpsNum == 0 || spec.fpsDen == 0) return false;
  Output out;
  if (!out.Open(path, "avi")) return false;
  // The duration of one frame, the rate turned over: 30000/1001 frames per second gives 1001/30000
  // s, so a frame's pts is simply its index.
  const AVRational frameBase{static_cast<int>(spec.fpsDen), static_cast<int>(spec.fpsNum)};
  CodecContextPtr venc = OpenEncoder(Av().avcodec_find_encoder(AV_CODEC_ID_MJPEG), [&](AVCodecContext* c) {
    c->width = static_cast<int>(spec.width);
    c->height = static_cast<int>(spec.height);
    c->pix_fmt = AV_PIX_FMT_YUVJ444P;
    c->color_range = AVCOL_RANGE_JPEG;
    c->time_base = frameBase;
    c->framerate = AVRational{static_cast<int>(spec.fpsNum), static_cast<int>(spec.fpsDen)};
    c->flags |= AV_CODEC_FLAG_QSCALE;
    // With the QSCALE flag the quantiser is fixed instead of a bit rate being aimed at. A lower
    // `quality` gives a finer picture, and values outside 2 to 31 are pulled to the nearer end.
    c->global_quality = FF_QP2LAMBDA * std::clamp(spec.quality, 2, 31);
  });
  if (!venc) return false;
  AVStream* vst = Av().avformat_new_stream(out.ctx(), nullptr);
  if (vst == nullptr || Av().avcodec_parameters_from_context(vst->codecpar, venc.get()) < 0) return false;
  vst->time_base = frameBase;
  vst->avg_frame_rate = venc->framerate;

  CodecContextPtr aenc;
  AVStream* ast = nullptr;
  // Without sound no second stream is made, and aenc and the feeder stay null. The stream has to
  // be added before the header is written.
  if (audioFrames > 0) {
    aenc = OpenEncoder(Av().avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE), [&](AVCodecContext* c) {
      c->sample_rate = static_cast<int>(spec.audioRate);
      c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      c->sample_fmt = AV_SAMPLE_FMT_S16;
      c->time_base = AVRational{1, static_cast<int>(spec.audioRate)};
    });
    if (!aenc) return false;
    ast = Av().avformat_new_stream(out.ctx(), nullptr);
    if (ast == nullptr || Av().avcodec_parameters_from_context(ast->codecpar, aenc.get()) < 0) return false;
    ast->time_base = aenc->time_base;
  }
  if (Av().avformat_write_header(out.ctx(), nullptr) < 0) return false;

  const int width = static_cast<int>(spec.width);
  const int height = static_cast<int>(spec.height);
  // Source and target sizes are equal, so this only converts colours. 4:4:4 keeps the full colour
  // resolution.
  SwsContext* sws = Av().sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUVJ444P,
                                        SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (sws == nullptr) return false;
  std::unique_ptr<SwsContext, void (*)(SwsContext*)> swsHold(sws, Av().sws_freeContext);
  std::vector<uint8_t> rgb(static_cast<size_t>(spec.width) * spec.height * 3);
  std::unique_ptr<AudioFeeder> feeder;
  if (aenc) feeder = std::make_unique<AudioFeeder>(aenc.get(), ast, audio, audioFrames);

  for (uint32_t i = 0; i < spec.frameCount; ++i) {
    // Cleared for each frame, so whatever `paint` leaves untouched is black and not the picture
    // before.
    std::fill(rgb.begin(), rgb.end(), 0);
    paint(i, rgb.data());
    FramePtr f(Av().av_frame_alloc());
    f->format = AV_PIX_FMT_YUVJ444P;
    f->width = static_cast<int>(spec.width);
    f->height = static_cast<int>(spec.height);
    f->color_range = AVCOL_RANGE_JPEG;
    if (Av().av_frame_get_buffer(f.get(), 0) < 0) return false;
    const uint8_t* src[1] = {rgb.data()};
    // Rows are packed without padding: a width of 320 makes 960 bytes per row, the layout `paint`
    // must write.
    const int srcStride[1] = {static_cast<int>(spec.width * 3)};
    Av().sws_scale(sws, src, srcStride, 0, static_cast<int>(spec.height), f->data, f->linesize);
    f->pts = i;
    f->quality = venc->global_quality;
    // The sound up to the end of this frame goes in beside it.
    if (feeder) {
      // Worked out afresh from the frame index, so rounding does not build up. At 44100 Hz and 25
      // frames per second the limits are 1764, 3528 and so on; at 30000/1001 they are 1471 and
      // 2943.
      const int64_t until =
          Av().av_rescale(static_cast<int64_t>(i) + 1, static_cast<int64_t>(spec.audioRate) * spec.fpsDen, spec.fpsNum);
      if (!feeder->FeedUntil(out.ctx(), until)) return false;
    }
    if (!EncodeAndWrite(out.ctx(), venc.get(), vst, f.get())) return false;
  }
  if (!EncodeAndWrite(out.ctx(), venc.get(), vst, nullptr)) return false;
  // Sound longer than the picture is written here in full; shorter sound has simply run out
  // earlier. Both encoders must be drained before the trailer.
  if (feeder && !feeder->Finish(out.ctx())) return false;
  return Av().av_write_trailer(out.ctx()) >= 0;
}

}  // namespace plat::media
