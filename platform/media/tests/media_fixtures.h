// Media made for the tests with the module's own writers: tones as MP3 and
// movies of solid-colour frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/media_writer.h"

namespace plat::media::fixtures {

// `frames` stereo frames of a tone: left at `hertz`, right at twice that.
std::vector<int16_t> Tone(size_t frames, uint32_t rate, double hertz, int16_t amplitude);

// The colour of frame `index` in the test movies.
struct Rgb {
  uint8_t r, g, b;
};
Rgb FrameColour(uint32_t index);

// Writes a movie whose frame i is filled with FrameColour(i), with a second of
// sound when `withSound`.
bool WriteColourMovie(const std::filesystem::path& path, uint32_t width, uint32_t height, uint32_t frames,
                      uint32_t fps, bool withSound);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace plat::media::fixtures
