// Writers of the media forms the game plays, made with FFmpeg's encoders run
// bit-exact and single-threaded, so the same input always gives the same file:
//  - music and voices: constant-bit-rate MP3 (LAME) with a Xing/Info header
//    recording the frame count;
//  - movies: AVI (its header records the frame count and a constant frame
//    rate) holding Motion-JPEG pictures and 16-bit PCM sound.
// The content build and the tests make their media with these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace plat::media {

// Encodes `frames` interleaved stereo frames at `rate` as MP3 of `bitRate` bits
// per second into `path`. False on any failure (the file may then be partial).
bool WriteMp3File(const std::filesystem::path& path, const int16_t* stereo, size_t frames, uint32_t rate,
                  uint32_t bitRate);

struct MovieSpec {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t frameCount = 0;
  uint32_t fpsNum = 15;  // frames per second = fpsNum / fpsDen
  uint32_t fpsDen = 1;
  uint32_t audioRate = 22050;    // of the sound track, when there is one
  int quality = 2;               // JPEG quantiser, 2 (best) to 31
};

// Fills the picture of frame `index` (0-based): width x height pixels of red,
// green, blue bytes, rows top to bottom.
using MovieFramePainter = std::function<void(uint32_t index, uint8_t* rgb)>;

// Writes a movie of `spec.frameCount` frames painted by `paint`, with
// `audioFrames` interleaved stereo frames of sound (none when 0) into `path`.
bool WriteMovieFile(const std::filesystem::path& path, const MovieSpec& spec, const MovieFramePainter& paint,
                    const int16_t* audio, size_t audioFrames);

}  // namespace plat::media
