/*
 * Turns MP3 bytes into interleaved 16-bit stereo in three FFmpeg stages: an AvInput supplies
 * packets, a codec context decodes them, and a resampler converts each frame. Opening decodes one
 * piece ahead to learn startSample_, the origin that seek targets are counted from, and DecodeSome
 * hands that piece out first. Seek only repositions the stream and sets dropBefore_; the
 * DecodeSome calls after it discard samples up to that point. Times inside are counted in samples
 * at rate_.
 */
#include "platform/media/audio_decoder.h"

#include <algorithm>

#include "platform/media/av_input.h"
#include "platform/media/mp3_header.h"


namespace plat::media {

std::unique_ptr<AudioDecoder> AudioDecoder::OpenMp3(std::unique_ptr<ByteSource> source) {
  // The decoder's destructor calls into FFmpeg: none is made without it.
  if (!source || !LoadAvCalls()) return nullptr;
  std::unique_ptr<AudioDecoder> d(new AudioDecoder);
  // The header frame gives the exact length.
  std::vector<uint8_t> head(4096);
  // This read must come before `source` is moved into the AvInput. A failed or empty read leaves
  // `head` empty and does not by itself stop the open.
  const int64_t got = source->ReadAt(0, head.data(), head.size());
  head.resize(got > 0 ? static_cast<size_t>(got) : 0);
  const std::optional<Mp3Info> info = ParseMp3Info(head);
  d->input_ = AvInput::Open(std::move(source), "mp3");
  if (!d->input_) return nullptr;
  AVFormatContext* fmt = d->input_->format();
  d->stream_ = Av().av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (d->stream_ < 0) return nullptr;
  static const AVCodecID kAllowed[] = {AV_CODEC_ID_MP3, AV_CODEC_ID_NONE};
  // Ownership passes from the smart pointer to the raw member, which the destructor frees, also on
  // the early returns below.
  d->codec_ = OpenDecoder(fmt, d->stream_, kAllowed).release();
  if (d->codec_ == nullptr || d->codec_->sample_rate <= 0) return nullptr;
  d->rate_ = static_cast<uint32_t>(d->codec_->sample_rate);
  d->frame_ = Av().av_frame_alloc();
  d->packet_ = Av().av_packet_alloc();
  if (d->frame_ == nullptr || d->packet_ == nullptr) return nullptr;

  // The first piece tells where the decoded audio starts (after the encoder's
  // delay); it is kept for the first DecodeSome.
  std::vector<int16_t> first;
  if (d->DecodeSome(first) == 0) return nullptr;
  d->first_ = std::move(first);

  const AVStream* st = fmt->streams[d->stream_];
  if (info && info->rate == d->rate_) {
    // 441000 samples at 44100 Hz give 10000 ms.
    d->lengthMs_ = static_cast<int64_t>(info->samples() * 1000 / info->rate);
  } else if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
    // No header: FFmpeg's estimate from the bit rate.
    const int64_t total = Av().av_rescale_q(st->duration, st->time_base, AVRational{1, static_cast<int>(d->rate_)});
    d->lengthMs_ = std::max<int64_t>(0, (total - d->startSample_) * 1000 / d->rate_);
  }
  return d;
}

AudioDecoder::~AudioDecoder() {
  // Each of these frees accepts a pointer that is still null, so a half-opened decoder is torn
  // down the same way. input_ goes after this body, so the codec is freed before the format
  // context.
  Av().swr_free(&swr_);
  Av().av_packet_free(&packet_);
  Av().av_frame_free(&frame_);
  Av().avcodec_free_context(&codec_);
}

bool AudioDecoder::Convert(const AVFrame* frame, std::vector<int16_t>& out, size_t& appended) {
  appended = 0;
  // The mask is compared for the native channel order only; other orders count as 0 and are told
  // apart by their channel count.
  const uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
  // The resampler is kept while the input format stays the same and rebuilt when it changes in
  // mid-stream. After a failed build swr_ is null, so the next frame tries again.
  if (swr_ == nullptr || swrFormat_ != frame->format || swrRate_ != frame->sample_rate ||
      swrChannels_ != frame->ch_layout.nb_channels || swrLayout_ != mask) {
    Av().swr_free(&swr_);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (Av().swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(rate_),
                                 const_cast<AVChannelLayout*>(&frame->ch_layout),
                                 static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(swr_) < 0) {
      Av().swr_free(&swr_);
      return false;
    }
    swrFormat_ = frame->format;
    swrRate_ = frame->sample_rate;
    swrChannels_ = frame->ch_layout.nb_channels;
    swrLayout_ = mask;
  }
  // An upper bound on the output: `out` grows by that much, two values per stereo frame, and is
  // cut back to what swr_convert really wrote.
  const int capacity = Av().swr_get_out_samples(swr_, frame->nb_samples);
  if (capacity <= 0) return true;
  const size_t base = out.size();
  out.resize(base + static_cast<size_t>(capacity) * 2);
  uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + base);
  const int got =
      Av().swr_convert(swr_, &dst, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  if (got < 0) {
    out.resize(base);
    return false;
  }
  out.resize(base + static_cast<size_t>(got) * 2);
  appended = static_cast<size_t>(got);
  return true;
}

size_t AudioDecoder::DecodeSome(std::vector<int16_t>& out) {
  if (!first_.empty()) {
    out.insert(out.end(), first_.begin(), first_.end());
    const size_t n = first_.size() / 2;
    first_.clear();
    return n;
  }
  AVFormatContext* fmt = input_->format();
  const AVRational sampleBase{1, static_cast<int>(rate_)};
  while (!atEnd_) {
    int r = Av().avcodec_receive_frame(codec_, frame_);
    if (r == 0) {
      // Where this frame's first sample lies on the sample clock.
      int64_t t = nextSample_;
      // The container's timestamp wins; the running count in nextSample_ stands in for frames
      // without one.
      if (frame_->best_effort_timestamp != AV_NOPTS_VALUE) {
        t = Av().av_rescale_q(frame_->best_effort_timestamp, fmt->streams[stream_]->time_base, sampleBase);
      }
      // Set once per decoder: a later Seek must not move the origin its targets are measured from.
      if (!haveStart_) {
        haveStart_ = true;
        startSample_ = t;
      }
      std::vector<int16_t> piece;
      size_t n = 0;
      const bool ok = Convert(frame_, piece, n);
      Av().av_frame_unref(frame_);
      if (!ok) continue;
      nextSample_ = t + static_cast<int64_t>(n);
      size_t skip = 0;
      if (dropBefore_ >= 0) {
        // With dropBefore_ 10000, a frame of 1152 at 8064 is dropped whole; the next, at 9216,
        // loses 784 samples and yields 368. Dropping then switches off.
        skip = static_cast<size_t>(std::clamp<int64_t>(dropBefore_ - t, 0, static_cast<int64_t>(n)));
        if (skip == n) continue;
        dropBefore_ = -1;
      }
      out.insert(out.end(), piece.begin() + static_cast<std::ptrdiff_t>(skip * 2), piece.end());
      return n - skip;
    }
    // EAGAIN asks for another packet. While flushing there is none to give, so whatever is not a
    // frame ends the stream.
    if (r != AVERROR(EAGAIN) || flushing_) {
      atEnd_ = true;
      break;
    }
    r = Av().av_read_frame(fmt, packet_);
    if (r < 0) {
      // End of the bytes: drain what the decoder still holds.
      flushing_ = true;
      Av().avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == stream_) {
      // A damaged packet is passed over, as players do.
      Av().avcodec_send_packet(codec_, packet_);
    }
    // The one packet is reused by each read, so its data is released even when it belongs to
    // another stream.
    Av().av_packet_unref(packet_);
  }
  return 0;
}

bool AudioDecoder::Seek(int64_t ms) {
  ms = std::max<int64_t>(ms, 0);
  const AVRational sampleBase{1, static_cast<int>(rate_)};
  // At 44100 Hz with startSample_ 1105, 1500 ms is sample 66150 + 1105 = 67255, and the stream
  // seek aims 4608 samples earlier, at 62647.
  const int64_t target = startSample_ + ms * rate_ / 1000;
  AVFormatContext* fmt = input_->format();
  const AVStream* st = fmt->streams[stream_];
  // A few frames early, so that the decoder's bit reservoir is filled again
  // before the first sample kept.
  const int64_t early = std::max<int64_t>(0, target - 4 * 1152);
  if (Av().av_seek_frame(fmt, stream_, Av().av_rescale_q(early, sampleBase, st->time_base), AVSEEK_FLAG_BACKWARD) < 0) {
    // If the timestamp seek fails, go back to the first byte and let DecodeSome drop everything
    // before the target.
    if (Av().av_seek_frame(fmt, stream_, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0) return false;
  }
  // Besides clearing old data, the flush lets a decoder that was drained at the end take packets
  // again. A refused seek returns before this and leaves the decoder's own state as it was.
  Av().avcodec_flush_buffers(codec_);
  first_.clear();
  flushing_ = false;
  atEnd_ = false;
  nextSample_ = 0;
  dropBefore_ = target;
  return true;
}

}  // namespace plat::media
