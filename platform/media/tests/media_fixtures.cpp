/*
 * Makes repeatable test media: a stereo tone from sines, and movies whose frames each have one
 * colour from a short cycle. WriteColourMovie hands both to the module's movie writer, filling
 * each frame on request through a callback.
 */
#include "platform/media/tests/media_fixtures.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace plat::media::fixtures {

std::vector<int16_t> Tone(size_t frames, uint32_t rate, double hertz, int16_t amplitude) {
  std::vector<int16_t> v(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    // Left and right alternate, so frame i sits at 2i and 2i + 1. A sine stays within -1 to 1, so
    // no sample exceeds the amplitude.
    v[i * 2] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hertz * i / rate));
    v[i * 2 + 1] = static_cast<int16_t>(amplitude * std::sin(4 * M_PI * hertz * i / rate));
  }
  return v;
}

Rgb FrameColour(uint32_t index) {
  // Colours in the middle of their 5-bit steps, so that small coding errors do
  // not change the 16-bit pixel.
  static const Rgb kColours[] = {
      {0x84, 0x24, 0xC4}, {0x24, 0xC4, 0x44}, {0xE4, 0x64, 0x24}, {0x44, 0x84, 0xA4}, {0xC4, 0xC4, 0x24},
  };
  // The five colours repeat, so frame 5 looks like frame 0, but neighbouring frames differ.
  return kColours[index % std::size(kColours)];
}

bool WriteColourMovie(const std::filesystem::path& path, uint32_t width, uint32_t height, uint32_t frames,
                      uint32_t fps, bool withSound) {
  MovieSpec spec;
  spec.width = width;
  spec.height = height;
  spec.frameCount = frames;
  spec.fpsNum = fps;
  spec.audioRate = 22050;
  std::vector<int16_t> sound;
  // 22050 frames at 22050 Hz last one second. Without sound the vector stays empty and the writer
  // gets zero audio frames.
  if (withSound) sound = Tone(22050, 22050, 440, 8000);
  return WriteMovieFile(
      path, spec,
      [&](uint32_t index, uint8_t* rgb) {
        const Rgb c = FrameColour(index);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
          rgb[i * 3] = c.r;
          rgb[i * 3 + 1] = c.g;
          rgb[i * 3 + 2] = c.b;
        }
      },
      sound.data(), sound.size() / 2);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace plat::media::fixtures
