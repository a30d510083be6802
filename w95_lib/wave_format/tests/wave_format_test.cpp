/*
 * Tests WaveBundleLength on WAVEs made by WaveBuild: one with other bytes behind it must still
 * give its own length, and each damaged one must give 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "w95_lib/wave_format/wave_format.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The file is 36 + 8 + 40 = 84 bytes; the edits below count on the data head at 36 and its size at
// 40.
std::string Wave() { return WaveBuild(1, 22050, 16, std::string(40, '\x11')); }

TEST(WaveFormat, BundleLengthIsTheRiffChunkAndIgnoresWhatFollows) {
  const std::string w = Wave();
  EXPECT_EQ(WaveBundleLength(Bytes(w)), w.size());
  const std::string two = w + Wave() + "tail";
  EXPECT_EQ(WaveBundleLength(Bytes(two)), w.size());
}

struct Case {
  const char* what;
  std::function<void(std::string&)> edit;
};

TEST(WaveFormat, BundleLengthRefusesWavesTheGameCannotRead) {
  // A data size of 41 would end at 85, past 84, and a format size of 60 would put the data head at
  // 80..88.
  const Case cases[] = {
      {"not PCM", [](std::string& w) { w[20] = 2; }},
      {"format chunk not first", [](std::string& w) { w.replace(12, 4, "LIST"); }},
      {"data not right behind", [](std::string& w) { w.replace(36, 4, "fact"); }},
      {"RIFF past the bytes", [](std::string& w) { w.pop_back(); }},
      {"samples past the RIFF chunk", [](std::string& w) { plat::WriteLE<uint32_t>(&w[40], 41); }},
      {"format chunk past the RIFF chunk", [](std::string& w) { plat::WriteLE<uint32_t>(&w[16], 60); }},
      {"three channels", [](std::string& w) { w[22] = 3; }},
      {"head cut", [](std::string& w) { w.resize(30); }},
      {"too few samples for a sound buffer",
       [](std::string& w) {
         // The sizes all agree here, so only the minimum of 4 sample bytes refuses it.
         w = WaveBuild(1, 22050, 8, "abc");
       }},
  };
  for (const Case& c : cases) {
    std::string w = Wave();
    c.edit(w);
    EXPECT_EQ(WaveBundleLength(Bytes(w)), 0u) << c.what;
  }
}

}  // namespace
