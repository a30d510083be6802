#include "testsupport/private_display.h"

#include <cstdlib>

#include "testsupport/xwd_reader.h"

namespace testsupport {

PrivateDisplay::PrivateDisplay(const std::filesystem::path& xvfb, const std::string& screen,
                               const std::filesystem::path& folder)
    // No reset when the last client leaves: a program that connects while
    // the server regenerates would find no display.
    : server_(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, folder) {
  std::string number;
  WaitUntil([&] {
    number = server_.OutputSoFar();
    return number.find('\n') != std::string::npos || !server_.Running();
  });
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

std::optional<RgbImage> PrivateDisplay::Grab(const std::filesystem::path& xwd, const std::filesystem::path& folder,
                                             std::chrono::milliseconds limit) const {
  BackgroundProgram dump(xwd, {"-root", "-silent"}, folder, {{"DISPLAY", name_}});
  if (!WaitFor([&] { return !dump.Running(); }, limit)) return std::nullopt;
  const ProgramRun run = dump.Stop();
  if (run.status != 0) return std::nullopt;
  return DecodeXwd(run.out);
}

}  // namespace testsupport
