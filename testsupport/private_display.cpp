#include "testsupport/private_display.h"

#include <algorithm>
#include <cstdlib>

#include "testsupport/golden.h"
#include "testsupport/png_reader.h"
#include "testsupport/screen_grab.h"

namespace testsupport {

XTools FindXTools() { return {FindOnPath("Xvfb"), FindOnPath("xdotool")}; }

void LinkContentSet(const std::filesystem::path& content, const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(content))
    if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
      std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
}

RgbImage WithoutPointerCorner(RgbImage screen) {
  for (int y = std::max(kPointerRestY - kPointerCorner, 0); y < screen.height; ++y)
    for (int x = std::max(kPointerRestX - kPointerCorner, 0); x < screen.width; ++x)
      std::fill_n(&screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3], 3, uint8_t{0});
  return screen;
}

RgbImage Without(RgbImage screen, const std::vector<ScreenBox>& blank) {
  for (const ScreenBox& b : blank)
    for (int y = std::max(b.top, 0); y < std::min(b.bottom, screen.height); ++y)
      for (int x = std::max(b.left, 0); x < std::min(b.right, screen.width); ++x)
        std::fill_n(&screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3], 3, uint8_t{0});
  return screen;
}

std::optional<RgbImage> ReadGoldenScreen(const std::filesystem::path& file) {
  std::optional<RgbImage> golden = ReadPng(file);
  if (golden) golden = WithoutPointerCorner(std::move(*golden));
  return golden;
}

::testing::AssertionResult MatchesGoldenScreen(std::string_view name, const RgbImage& screen,
                                               const std::filesystem::path& file) {
  const std::optional<RgbImage> golden = ReadGoldenScreen(file);
  if (!golden) return MatchesGoldenPng(name, screen, file);
  return ImagesEqual(name, WithoutPointerCorner(screen), *golden);
}

bool OneColour(const RgbImage& screen) {
  for (size_t at = 3; at + 2 < screen.rgb.size(); at += 3)
    if (screen.rgb[at] != screen.rgb[0] || screen.rgb[at + 1] != screen.rgb[1] || screen.rgb[at + 2] != screen.rgb[2])
      return false;
  return true;
}

void PrivateDisplay::Xdo(const std::filesystem::path& xdotool, const std::vector<std::string>& args,
                         const std::filesystem::path& folder) const {
  RunProgram(xdotool, args, folder, {{"DISPLAY", name_}});
}

PrivateDisplay::PrivateDisplay(const std::filesystem::path& xvfb, const std::string& screen,
                               const std::filesystem::path& folder)
    // No reset when the last client leaves: a program that connects while
    // the server regenerates would find no display. No key repeat: xdotool
    // presses and releases a key in two requests, and on a loaded machine
    // it can be held up between them for longer than the repeat delay; the
    // server would then repeat the key (a second Ctrl+Tab turns one page
    // too far) and the walk would go astray.
    : server_(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-r"}, folder) {
  std::string number;
  WaitFor([&] {
    number = server_.OutputSoFar();
    return number.find('\n') != std::string::npos || !server_.Running();
  }, std::chrono::seconds(60));
  if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
}

ProgramEnvironment PrivateDisplay::QtEnvironment(const std::filesystem::path& home) const {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {{"DISPLAY", name_},
          {"QT_QPA_PLATFORM", "xcb"},
          {"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / "config").string()},
          {"XDG_RUNTIME_DIR", std::nullopt},
          {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":strict_string_checks=0"}};
}

std::optional<RgbImage> PrivateDisplay::Grab() const { return GrabWindow(name_); }

}  // namespace testsupport
