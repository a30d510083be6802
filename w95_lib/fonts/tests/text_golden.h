// Golden pictures of text kept as readable text files: one character per
// pixel through a legend of the few colours a test draws with, one line per
// row. A mismatch fails the test and leaves the actual, expected and
// difference pictures as PNG files; a missing file is written with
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

namespace textgolden {

using Legend = std::map<uint16_t, char>;

inline std::string PictureToText(const std::vector<uint16_t>& pixels, int width, int height, const Legend& legend) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto it = legend.find(pixels[static_cast<size_t>(y) * width + x]);
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

inline std::vector<uint16_t> TextToPicture(const std::string& text, int width, int height, const Legend& legend) {
  std::map<char, uint16_t> back;
  for (const auto& [colour, c] : legend) back[c] = colour;
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0);
  std::istringstream in(text);
  std::string line;
  for (int y = 0; y < height && std::getline(in, line); ++y) {
    for (int x = 0; x < width && x < static_cast<int>(line.size()); ++x) {
      auto it = back.find(line[x]);
      pixels[static_cast<size_t>(y) * width + x] = it == back.end() ? 0 : it->second;
    }
  }
  return pixels;
}

inline ::testing::AssertionResult MatchesGolden(const std::filesystem::path& file, const std::vector<uint16_t>& pixels,
                                                int width, int height, const Legend& legend,
                                                testsupport::PixelLayout layout = testsupport::PixelLayout::Rgb565) {
  const std::string actual = PictureToText(pixels, width, height, legend);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return testsupport::MissingGolden(file.stem().string(), file, [&](const std::filesystem::path& f) {
      return static_cast<bool>(std::ofstream(f, std::ios::binary) << actual);
    });
  }
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return ::testing::AssertionSuccess();
  const std::vector<uint16_t> want = TextToPicture(expected.str(), width, height, legend);
  ::testing::AssertionResult images =
      testsupport::Pixels16Equal(file.stem().string(), pixels, want, width, height, layout);
  if (images) return ::testing::AssertionFailure() << file << ": same picture, different text (legend changed?)";
  return images << "\nactual:\n" << actual;
}

}  // namespace textgolden
