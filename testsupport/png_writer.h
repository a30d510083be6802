// Writes 8-bit RGB pictures as PNG files, so that failing picture tests leave
// something a person can look at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, rows top first
};

std::string EncodePng(const RgbImage& image);
bool WritePng(const std::filesystem::path& file, const RgbImage& image);

}  // namespace testsupport
