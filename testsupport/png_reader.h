// Reads 8-bit RGB PNG files (what png_writer.h writes: one IDAT stream, no
// interlace, any of the five row filters), for golden pictures kept as PNG.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "testsupport/png_writer.h"

namespace testsupport {

std::optional<RgbImage> DecodePng(std::string_view bytes);
std::optional<RgbImage> ReadPng(const std::filesystem::path& file);

}  // namespace testsupport
