/*
 * Compares pictures in tests and leaves evidence when they differ. 16-bit buffers are first
 * widened to RGB, golden files are read from PNG, and both routes end in ImagesEqual, which writes
 * the actual, expected and difference pictures to a folder named after the running test. A golden
 * that cannot be read goes to MissingGolden, which may write it but still reports a failure.
 */
#include "testsupport/golden.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "testsupport/png_reader.h"

namespace testsupport {

RgbImage FromPixels16(std::span<const uint16_t> pixels, int width, int height, PixelLayout layout) {
  RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  // A span shorter than the picture leaves the remaining pixels black.
  for (size_t i = 0; i < static_cast<size_t>(width) * height && i < pixels.size(); ++i) {
    uint16_t p = pixels[i];
    uint8_t r, g, b;
    if (layout == PixelLayout::Rgb565) {
      // Scales 0..31 to 0..255 with the fraction dropped: 31 gives 255 and 16 gives 131.
      r = static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31);
      g = static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63);
    } else {
      // Bit 15 is not used in this layout and is lost here; Pixels16Equal depends on knowing that.
      r = static_cast<uint8_t>(((p >> 10) & 31) * 255 / 31);
      g = static_cast<uint8_t>(((p >> 5) & 31) * 255 / 31);
    }
    b = static_cast<uint8_t>((p & 31) * 255 / 31);
    image.rgb[i * 3] = r;
    image.rgb[i * 3 + 1] = g;
    image.rgb[i * 3 + 2] = b;
  }
  return image;
}

std::filesystem::path ArtifactDir() {
  const char* env = std::getenv("FEN_ARTIFACT_DIR");
  std::filesystem::path root = env && *env ? env : "test-artifacts";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
  // Parameterised tests have slashes in their names, which would make nested folders:
  // "Sizes/Draw.Paints/3" becomes "Sizes_Draw.Paints_3".
  std::replace(test.begin(), test.end(), '/', '_');
  return root / test;
}

::testing::AssertionResult ImagesEqual(std::string_view name, const RgbImage& actual, const RgbImage& expected) {
  // Has to come first: the loop below indexes both pictures by the size of `actual`.
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                         << ", expected " << expected.width << "x" << expected.height;
  }
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  RgbImage diff{actual.width, actual.height, std::vector<uint8_t>(actual.rgb.size(), 0)};
  for (size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      if (differing++ == 0) {
        // i counts bytes, three per pixel: at width 4, i = 18 is pixel 6, so (2, 1).
        firstX = static_cast<int>((i / 3) % actual.width);
        firstY = static_cast<int>((i / 3) / actual.width);
      }
      diff.rgb[i] = 255;  // differences in red on black
    } else {
      // Matching pixels keep a dim trace of the picture, green 200 becoming 50, with no red, so
      // that the differences can be placed.
      diff.rgb[i + 1] = diff.rgb[i + 2] = static_cast<uint8_t>(actual.rgb[i + 1] / 4);
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::filesystem::path dir = ArtifactDir();
  std::string stem(name);
  WritePng(dir / (stem + "-actual.png"), actual);
  WritePng(dir / (stem + "-expected.png"), expected);
  WritePng(dir / (stem + "-diff.png"), diff);
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, first at (" << firstX << ", "
                                       << firstY << "); pictures in " << dir.string();
}

bool GoldenUpdateRequested() {
  // Any text that is not empty counts as a request, even "0".
  const char* update = std::getenv("FEN_UPDATE_GOLDEN");
  return update != nullptr && *update != 0;
}

::testing::AssertionResult MissingGolden(std::string_view name, const std::filesystem::path& file,
                                         const std::function<bool(const std::filesystem::path&)>& write) {
  // Writing the file still fails the test, so a run that creates goldens does not pass as a
  // comparison. If the write fails, the message below is given instead.
  if (GoldenUpdateRequested() && write(file))
    return ::testing::AssertionFailure() << name << ": wrote the new golden file " << file.string();
  return ::testing::AssertionFailure() << name << ": no golden file " << file.string()
                                       << " (set FEN_UPDATE_GOLDEN=1 to write it)";
}

::testing::AssertionResult MatchesGoldenPng(std::string_view name, const RgbImage& actual,
                                            const std::filesystem::path& file) {
  const std::optional<RgbImage> expected = ReadPng(file);
  // Only an unreadable golden reaches the update path; one that reads is compared and never
  // rewritten here, even when an update is requested.
  if (!expected) {
    WritePng(ArtifactDir() / (std::string(name) + "-actual.png"), actual);
    return MissingGolden(name, file, [&](const std::filesystem::path& f) { return WritePng(f, actual); });
  }
  return ImagesEqual(name, actual, *expected);
}

::testing::AssertionResult Pixels16Equal(std::string_view name, std::span<const uint16_t> actual,
                                         std::span<const uint16_t> expected, int width, int height,
                                         PixelLayout layout) {
  const size_t count = static_cast<size_t>(width) * height;
  // Larger buffers are accepted, and what lies past width x height is ignored.
  if (actual.size() < count || expected.size() < count) {
    return ::testing::AssertionFailure() << name << ": buffers smaller than " << width << "x" << height;
  }
  if (std::equal(actual.begin(), actual.begin() + count, expected.begin())) return ::testing::AssertionSuccess();
  auto result =
      ImagesEqual(name, FromPixels16(actual, width, height, layout), FromPixels16(expected, width, height, layout));
  // The raw values differed but the RGB pictures are equal, as with 0x8000 and 0x0000, both black
  // when bit 15 is unused. No pictures are written then, since they would look the same.
  if (result) return ::testing::AssertionFailure() << name << ": pixels differ only in bits outside the colour layout";
  return result;
}

}  // namespace testsupport
