// Golden-buffer compares for pictures. A mismatch fails the test and writes the
// actual, expected and difference pictures as PNG files to the test-artifact
// folder (build/test-artifacts/<suite>.<test>/), so a person can see what changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "testsupport/png_writer.h"

namespace testsupport {

enum class PixelLayout { Rgb565, Rgb555 };

// 16-bit pixels as the display stores them, expanded to 8-bit RGB.
RgbImage FromPixels16(std::span<const uint16_t> pixels, int width, int height, PixelLayout layout);

// Compares two pictures of the same size pixel for pixel.
::testing::AssertionResult ImagesEqual(std::string_view name, const RgbImage& actual, const RgbImage& expected);

// The same for 16-bit buffers.
::testing::AssertionResult Pixels16Equal(std::string_view name, std::span<const uint16_t> actual,
                                         std::span<const uint16_t> expected, int width, int height,
                                         PixelLayout layout = PixelLayout::Rgb565);

// The one switch of golden files, pictures and text alike: with
// FEN_UPDATE_GOLDEN set (to anything but nothing), a test whose golden file
// is missing writes it from what it made and fails, so that the new file is
// looked at before it is committed. A golden file that is there is only ever
// compared: to make one anew, delete it first.
bool GoldenUpdateRequested();

// The failure of a check whose golden `file` is missing: with the switch set,
// `write` makes the file first.
::testing::AssertionResult MissingGolden(std::string_view name, const std::filesystem::path& file,
                                         const std::function<bool(const std::filesystem::path&)>& write);

// Compares a picture with the golden PNG at `file`; a missing file as above
// (the picture is also left among the artifacts).
::testing::AssertionResult MatchesGoldenPng(std::string_view name, const RgbImage& actual,
                                            const std::filesystem::path& file);

// Where failing tests leave their files: $FEN_ARTIFACT_DIR (set by ctest) or
// ./test-artifacts, then the current test's name.
std::filesystem::path ArtifactDir();

}  // namespace testsupport
