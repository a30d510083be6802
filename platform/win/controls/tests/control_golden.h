// Golden pictures of windows kept as readable text: a legend line per colour
// (the colour as 5-bit red, green and blue, so that a 5-6-5 and a 5-5-5
// picture of the same drawing give the same text), then one character per
// pixel, one line per row. A mismatch fails and leaves the actual, expected
// and difference pictures as PNG files; a missing file is written with
// FEN_UPDATE_GOLDEN=1 (testsupport/golden.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/golden.h"

namespace controlgolden {

// The colour of a pixel as 5-bit red, green, blue.
inline uint16_t Key(uint16_t pixel, bool rgb555) {
  if (rgb555) return pixel & 0x7FFF;
  return static_cast<uint16_t>((pixel >> 11) << 10 | ((pixel >> 6) & 0x1F) << 5 | (pixel & 0x1F));
}

inline uint16_t FromKey(uint16_t key, bool rgb555) {
  if (rgb555) return key;
  const uint16_t g = (key >> 5) & 0x1F;
  return static_cast<uint16_t>((key >> 10) << 11 | (g << 1 | g >> 4) << 5 | (key & 0x1F));
}

inline constexpr char kSymbols[] =
    ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/=%&@$!^~<>()[]{}:;,|_";

inline std::string ToText(const std::vector<uint16_t>& pixels, int width, int height, bool rgb555) {
  std::map<uint16_t, char> legend;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint16_t key = Key(pixels[static_cast<size_t>(y) * width + x], rgb555);
      auto it = legend.find(key);
      if (it == legend.end()) {
        const size_t n = legend.size();
        it = legend.emplace(key, n < sizeof kSymbols - 1 ? kSymbols[n] : '?').first;
      }
      rows += it->second;
    }
    rows += '\n';
  }
  std::ostringstream out;
  std::map<char, uint16_t> byChar;
  for (const auto& [key, c] : legend) byChar[c] = key;
  for (char c : std::string(kSymbols)) {
    auto it = byChar.find(c);
    if (it == byChar.end()) continue;
    char line[32];
    std::snprintf(line, sizeof line, "%c %02X %02X %02X\n", c, it->second >> 10, (it->second >> 5) & 0x1F,
                  it->second & 0x1F);
    out << line;
  }
  out << "--\n" << rows;
  return out.str();
}

inline std::vector<uint16_t> FromText(const std::string& text, int width, int height, bool rgb555) {
  std::istringstream in(text);
  std::map<char, uint16_t> legend;
  std::string line;
  while (std::getline(in, line) && line != "--") {
    unsigned r = 0, g = 0, b = 0;
    if (line.size() > 2 && std::sscanf(line.c_str() + 2, "%x %x %x", &r, &g, &b) == 3) {
      legend[line[0]] = FromKey(static_cast<uint16_t>(r << 10 | g << 5 | b), rgb555);
    }
  }
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height && std::getline(in, line); ++y)
    for (int x = 0; x < width && x < static_cast<int>(line.size()); ++x) pixels[static_cast<size_t>(y) * width + x] = legend[line[x]];
  return pixels;
}

inline ::testing::AssertionResult Matches(const std::filesystem::path& file, const std::vector<uint16_t>& pixels,
                                          int width, int height, bool rgb555) {
  const std::string actual = ToText(pixels, width, height, rgb555);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return testsupport::MissingGolden(file.stem().string(), file, [&](const std::filesystem::path& f) {
      return static_cast<bool>(std::ofstream(f, std::ios::binary) << actual);
    });
  }
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return ::testing::AssertionSuccess();
  const auto layout = rgb555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  ::testing::AssertionResult images = testsupport::Pixels16Equal(
      file.stem().string(), pixels, FromText(expected.str(), width, height, rgb555), width, height, layout);
  if (images) return ::testing::AssertionFailure() << file << ": same picture, different text";
  return images;
}

}  // namespace controlgolden
