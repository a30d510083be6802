// A movie opened for playback frame by frame, in the way the game drives its
// video library: wait until the next frame is due, decode it, copy it into a
// 16-bit surface at a position, advance. Frames are numbered from 1; the
// frame count is exact (taken from the container's header, or counted when the
// movie is opened). The sound track plays through the mixer as the frames are
// decoded.
//
// The pinned container is AVI holding Motion-JPEG pictures and 16-bit PCM (or
// MP3) sound, at the constant frame rate that its header records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/byte_source.h"
#include "platform/sound/mixer.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace plat::media {

class AvInput;

// Pixel layouts of 16-bit surfaces.
enum class PixelLayout {
  k565,  // red 5, green 6, blue 5 bits
  k555,  // 0, red 5, green 5, blue 5 bits
};

// The movie library's loudness units: 0 silent, 32768 normal; pan 0 left,
// 32768 centre, 65536 right.
constexpr int32_t kMovieVolumeNormal = 32768;
constexpr int32_t kMoviePanCentre = 32768;

class Movie {
 public:
  // nullptr when the bytes are not a movie of the pinned form. `mixer` may be
  // null: the movie is then silent.
  static std::unique_ptr<Movie> Open(std::unique_ptr<ByteSource> source, std::shared_ptr<Mixer> mixer);
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t frameCount() const { return frameCount_; }
  // The frame that DoFrame decodes (1-based); frameCount() + 1 after NextFrame
  // on the last frame.
  uint32_t currentFrame() const { return current_; }
  uint32_t fpsNum() const { return fpsNum_; }
  uint32_t fpsDen() const { return fpsDen_; }

  // True while the next frame is not yet due on the active clock: the k-th
  // DoFrame since the movie started (or restarted) is due k - 1 frame periods
  // after the start, so a movie held on one frame is shown again once a period.
  bool Wait() const;
  // Decodes the current frame (again only when it changed), and queues the
  // sound that lies up to it. False when it could not be decoded; the last
  // picture then stays.
  bool DoFrame();
  // Moves on to the next frame.
  void NextFrame();
  // Back to frame 1, due now (a looping animation).
  bool GoToFirstFrame();

  void SetVolume(int32_t volume);
  void SetPan(int32_t pan);

  // Copies the decoded picture to (x, y) of a surface of `surfaceWidth` x
  // `surfaceHeight` 16-bit pixels, `pitch` bytes a row. What falls outside the
  // surface is left out.
  void CopyToBuffer(void* surface, size_t pitch, uint32_t surfaceWidth, uint32_t surfaceHeight, int32_t x, int32_t y,
                    PixelLayout layout);

 private:
  Movie() = default;
  bool DecodeNextPicture();
  void HandleAudioPacket(const AVPacket* packet);
  void UpdateGain();

  std::unique_ptr<AvInput> input_;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVFrame* audioFrame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t frameCount_ = 0;
  uint32_t fpsNum_ = 0;
  uint32_t fpsDen_ = 1;
  uint32_t current_ = 1;
  uint32_t decoded_ = 0;  // number of the frame in `rgb_` (0: none yet)
  bool flushing_ = false;
  uint32_t start_ = 0;    // clock time at which the first DoFrame was due
  uint32_t shown_ = 0;    // DoFrame calls since then: the next one is due shown_ periods after start_
  std::vector<uint8_t> rgb_;  // decoded picture, 4 bytes a pixel (r, g, b, x)
  std::vector<int16_t> sound_;

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<MixerStream> stream_;
  uint32_t audioRate_ = 0;
  int32_t volume_ = kMovieVolumeNormal;
  int32_t pan_ = kMoviePanCentre;
};

}  // namespace plat::media
