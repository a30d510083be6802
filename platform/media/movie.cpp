/*
 * Plays a movie by pulling packets from the container in file order: DoFrame decodes pictures
 * until the wanted one is in `rgb_`, and sound packets met on the way are decoded, converted to
 * 16-bit stereo and pushed to the mixer stream. Three counters tie this together: `current_` is
 * the frame wanted, `decoded_` the frame held, and `shown_` the DoFrame calls on which Wait bases
 * its due time. A caller loops over Wait, DoFrame, CopyToBuffer and NextFrame; GoToFirstFrame
 * resets the counters, decoders and queued sound together.
 */
#include "platform/media/movie.h"

#include <algorithm>
#include <cstring>

#include "platform/clock/clock.h"
#include "platform/media/av_input.h"

namespace plat::media {

namespace {

// Larger pictures are refused rather than allocated.
constexpr int kMaxSide = 4096;
// Sound decoded ahead of the mixer beyond this many seconds is dropped (no
// device drains it, or the frames run far ahead of the sound).
constexpr uint32_t kMaxQueuedSeconds = 4;

}  // namespace

std::unique_ptr<Movie> Movie::Open(std::unique_ptr<ByteSource> source, std::shared_ptr<Mixer> mixer) {
  // The movie's destructor calls into FFmpeg: none is made without it.
  if (!LoadAvCalls()) return nullptr;
  // The constructor is private, so std::make_unique cannot be used. From here on an early return
  // destroys the movie, and its destructor frees whatever was already opened.
  std::unique_ptr<Movie> m(new Movie);
  m->input_ = AvInput::Open(std::move(source), "avi");
  if (!m->input_) return nullptr;
  AVFormatContext* fmt = m->input_->format();
  m->videoIndex_ = Av().av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m->videoIndex_ < 0) return nullptr;
  static const AVCodecID kVideo[] = {AV_CODEC_ID_MJPEG, AV_CODEC_ID_NONE};
  m->video_ = OpenDecoder(fmt, m->videoIndex_, kVideo).release();
  if (m->video_ == nullptr) return nullptr;
  if (m->video_->width <= 0 || m->video_->height <= 0 || m->video_->width > kMaxSide ||
      m->video_->height > kMaxSide) {
    return nullptr;
  }
  m->width_ = static_cast<uint32_t>(m->video_->width);
  m->height_ = static_cast<uint32_t>(m->video_->height);

  const AVStream* vst = fmt->streams[m->videoIndex_];
  // Falls back from the average rate to the stream's base rate, then to the inverse of its time
  // base (1/15 becomes 15/1). Both parts must end up positive, because Wait divides by `fpsNum_`.
  AVRational rate = vst->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = vst->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = av_inv_q(vst->time_base);
  if (rate.num <= 0 || rate.den <= 0) return nullptr;
  m->fpsNum_ = static_cast<uint32_t>(rate.num);
  m->fpsDen_ = static_cast<uint32_t>(rate.den);

  m->frame_ = Av().av_frame_alloc();
  m->audioFrame_ = Av().av_frame_alloc();
  m->packet_ = Av().av_packet_alloc();
  if (m->frame_ == nullptr || m->audioFrame_ == nullptr || m->packet_ == nullptr) return nullptr;

  // The frame count comes from the header; a file that lacks it has its
  // pictures counted now, because playback relies on an exact count.
  if (vst->nb_frames > 0 && vst->nb_frames <= UINT32_MAX) {
    m->frameCount_ = static_cast<uint32_t>(vst->nb_frames);
  } else {
    // Counting reads the file to its end, so the demuxer must be moved back to the start
    // afterwards, or the first DoFrame would find no packets.
    uint64_t count = 0;
    while (Av().av_read_frame(fmt, m->packet_) >= 0) {
      if (m->packet_->stream_index == m->videoIndex_) ++count;
      Av().av_packet_unref(m->packet_);
    }
    if (count > UINT32_MAX) return nullptr;
    m->frameCount_ = static_cast<uint32_t>(count);
    if (Av().av_seek_frame(fmt, m->videoIndex_, 0, AVSEEK_FLAG_BACKWARD) < 0) return nullptr;
  }
  if (m->frameCount_ == 0) return nullptr;

  // The sound track, when the movie has one and there is a mixer to play it.
  m->mixer_ = std::move(mixer);
  m->audioIndex_ = Av().av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (m->mixer_ && m->audioIndex_ >= 0) {
    static const AVCodecID kAudio[] = {AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_U8, AV_CODEC_ID_MP3, AV_CODEC_ID_NONE};
    m->audio_ = OpenDecoder(fmt, m->audioIndex_, kAudio).release();
    // A sound track that cannot be decoded does not fail the movie: it plays on without sound,
    // with `audio_` and `stream_` both null.
    if (m->audio_ != nullptr && m->audio_->sample_rate > 0) {
      m->audioRate_ = static_cast<uint32_t>(m->audio_->sample_rate);
      m->stream_ = std::make_unique<MixerStream>(m->mixer_, m->audioRate_);
      m->UpdateGain();
      m->stream_->SetPlaying(true);
    } else {
      Av().avcodec_free_context(&m->audio_);
    }
  }
  // Taken last, so that the time spent opening and counting does not make frame 1 late.
  m->start_ = ActiveClock().Now();
  return m;
}

// Also runs for a half-opened movie; these FFmpeg free calls accept null. The decoders go here,
// before the members, `input_` among them, are destroyed.
Movie::~Movie() {
  stream_.reset();
  Av().swr_free(&swr_);
  Av().sws_freeContext(sws_);
  Av().av_packet_free(&packet_);
  Av().av_frame_free(&audioFrame_);
  Av().av_frame_free(&frame_);
  Av().avcodec_free_context(&audio_);
  Av().avcodec_free_context(&video_);
}

bool Movie::Wait() const {
  // Worked out from the start each time, in 64 bits, so rounding does not build up: at 15 frames
  // per second the due offsets are 0, 66, 133 and 200 ms.
  const uint64_t offset = static_cast<uint64_t>(shown_) * 1000u * fpsDen_ / fpsNum_;
  const uint32_t due = start_ + static_cast<uint32_t>(offset);
  return !TimeReached(ActiveClock().Now(), due);
}

// The call is counted even when decoding fails, so the timing keeps its pace. With `current_` 5
// and `decoded_` 2, three pictures are decoded and the last stays; with both equal, nothing is
// read.
bool Movie::DoFrame() {
  ++shown_;
  while (decoded_ < current_) {
    if (!DecodeNextPicture()) return false;
  }
  return true;
}

void Movie::NextFrame() {
  // Stops at one past the last frame: in a movie of 10 frames `current_` never exceeds 11.
  if (current_ <= frameCount_) ++current_;
}

bool Movie::GoToFirstFrame() {
  AVFormatContext* fmt = input_->format();
  if (Av().av_seek_frame(fmt, videoIndex_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Flushing also takes a decoder out of the drained state it enters at the end of the file;
  // without it, packets sent after the loop would be refused. `flushing_` has to be cleared along
  // with it.
  Av().avcodec_flush_buffers(video_);
  if (audio_ != nullptr) Av().avcodec_flush_buffers(audio_);
  if (stream_) stream_->Clear();
  flushing_ = false;
  current_ = 1;
  decoded_ = 0;
  shown_ = 0;
  start_ = ActiveClock().Now();
  return true;
}

// Asks the decoder for a picture first and feeds it one packet only when it wants more. At the end
// of the input an empty packet drains what it still holds, after which the next refusal returns
// false.
bool Movie::DecodeNextPicture() {
  AVFormatContext* fmt = input_->format();
  for (;;) {
    int r = Av().avcodec_receive_frame(video_, frame_);
    if (r == 0) {
      // `rgb_` and CopyToBuffer work with the size fixed at opening, so a picture of another size
      // is refused before `rgb_` is touched.
      if (frame_->width != static_cast<int>(width_) || frame_->height != static_cast<int>(height_)) {
        Av().av_frame_unref(frame_);
        return false;
      }
      sws_ = Av().sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                       frame_->width, frame_->height, AV_PIX_FMT_RGB0,
                                       SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
      if (sws_ == nullptr) {
        Av().av_frame_unref(frame_);
        return false;
      }
      rgb_.resize(static_cast<size_t>(width_) * height_ * 4);
      uint8_t* dst[1] = {rgb_.data()};
      // Rows are packed without gaps, which CopyToBuffer relies on to find a pixel.
      const int dstStride[1] = {static_cast<int>(width_ * 4)};
      Av().sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
      Av().av_frame_unref(frame_);
      ++decoded_;
      return true;
    }
    if (r != AVERROR(EAGAIN) || flushing_) return false;
    r = Av().av_read_frame(fmt, packet_);
    if (r < 0) {
      flushing_ = true;
      Av().avcodec_send_packet(video_, nullptr);
      continue;
    }
    if (packet_->stream_index == videoIndex_) {
      Av().avcodec_send_packet(video_, packet_);
    } else if (packet_->stream_index == audioIndex_) {
      HandleAudioPacket(packet_);
    }
    // Reached for each packet read, including those of other streams, since each one holds a
    // reference that must be released before the next read.
    Av().av_packet_unref(packet_);
  }
}

void Movie::HandleAudioPacket(const AVPacket* packet) {
  if (audio_ == nullptr || !stream_) return;
  if (Av().avcodec_send_packet(audio_, packet) < 0) return;
  while (Av().avcodec_receive_frame(audio_, audioFrame_) == 0) {
    // The converter is made from the first decoded frame, when the real sample format and channel
    // layout are known.
    if (swr_ == nullptr) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (Av().swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(audioRate_),
                                   &audioFrame_->ch_layout, static_cast<AVSampleFormat>(audioFrame_->format),
                                   audioFrame_->sample_rate, 0, nullptr) < 0 ||
          Av().swr_init(swr_) < 0) {
        Av().swr_free(&swr_);
        Av().av_frame_unref(audioFrame_);
        stream_.reset();  // sound that cannot be converted is left out
        return;
      }
    }
    // An upper bound that includes samples the converter still holds; doubled below for two
    // channels.
    const int capacity = Av().swr_get_out_samples(swr_, audioFrame_->nb_samples);
    if (capacity > 0) {
      sound_.resize(static_cast<size_t>(capacity) * 2);
      uint8_t* dst = reinterpret_cast<uint8_t*>(sound_.data());
      const int got = Av().swr_convert(swr_, &dst, capacity, const_cast<const uint8_t**>(audioFrame_->extended_data),
                                       audioFrame_->nb_samples);
      // At 22050 Hz the limit is 88200. It is tested before the push, so one block may go past it.
      if (got > 0 && stream_->Queued() < static_cast<size_t>(audioRate_) * kMaxQueuedSeconds) {
        stream_->Push(sound_.data(), static_cast<size_t>(got));
      }
    }
    Av().av_frame_unref(audioFrame_);
  }
}

void Movie::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 65536);
  UpdateGain();
}

void Movie::SetPan(int32_t pan) {
  pan_ = std::clamp(pan, 0, 65536);
  UpdateGain();
}

void Movie::UpdateGain() {
  if (!stream_) return;
  const double level = volume_ / static_cast<double>(kMovieVolumeNormal);
  const double left = std::min(1.0, (65536 - pan_) / 32768.0);
  const double right = std::min(1.0, pan_ / 32768.0);
  stream_->SetGain(GainForLevels(level * left, level * right));
}

void Movie::CopyToBuffer(void* surface, size_t pitch, uint32_t surfaceWidth, uint32_t surfaceHeight, int32_t x,
                         int32_t y, PixelLayout layout) {
  if (decoded_ == 0 || surface == nullptr) return;
  // Only the part of the picture that lies on the surface is written.
  const int64_t x0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
  // Bounds are in picture columns, in 64 bits so that extreme positions cannot overflow. A picture
  // 320 wide at x = 400 on a surface 640 wide keeps columns 0 to 239; at x = -20 it keeps 20 to
  // 319.
  const int64_t x1 = std::min<int64_t>(width_, static_cast<int64_t>(surfaceWidth) - x);
  const int64_t y0 = std::max<int64_t>(0, -static_cast<int64_t>(y));
  const int64_t y1 = std::min<int64_t>(height_, static_cast<int64_t>(surfaceHeight) - y);
  if (x0 >= x1 || y0 >= y1) return;
  auto* base = static_cast<uint8_t*>(surface);
  for (int64_t row = y0; row < y1; ++row) {
    const uint8_t* src = rgb_.data() + (static_cast<size_t>(row) * width_ + static_cast<size_t>(x0)) * 4;
    auto* dst = base + static_cast<size_t>(y + row) * pitch + static_cast<size_t>(x + x0) * 2;
    for (int64_t col = x0; col < x1; ++col, src += 4, dst += 2) {
      const uint16_t r = src[0], g = src[1], b = src[2];
      // Low bits are cut off, not rounded: red 200, green 100, blue 50 in 565 become 25, 25 and 6,
      // packed as 0xCB26.
      const uint16_t pixel = layout == PixelLayout::k565
                                 ? static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                                 : static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      std::memcpy(dst, &pixel, 2);
    }
  }
}

}  // namespace plat::media
