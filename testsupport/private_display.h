// A private X display for a test that drives a program's real windows: an
// Xvfb server that picks a free display number itself (so no other test's
// server can be taken for ours), and the environment of a user who never ran
// the program, pointed at that display.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/png_writer.h"
#include "testsupport/run_program.h"

namespace testsupport {

// Looks every 50 ms until `done` holds or `limit` has passed; whether it
// held. Every wait of a walk has a deadline, so that a lost event fails
// saying what was awaited instead of running into the test's timeout.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The programs a test needs to drive a program on a private display.
struct XTools {
  std::filesystem::path xvfb, xdotool;
  bool Found() const { return !xvfb.empty() && !xdotool.empty(); }
};
// Xvfb and xdotool from the PATH (scripts/install-deps.sh installs them).
XTools FindXTools();

// Links the content set's archives and its Maps folder into `folder`, the
// game's folder of a test.
void LinkContentSet(const std::filesystem::path& content, const std::filesystem::path& folder);

// Where a test rests the pointer while it grabs an 800 x 600 screen, and the
// corner around it that the cursor may cover.
constexpr int kPointerRestX = 799, kPointerRestY = 599, kPointerCorner = 48;
// The screen with that corner blacked out.
RgbImage WithoutPointerCorner(RgbImage screen);
// A rectangle of the screen; right and bottom outside.
struct ScreenBox {
  int left, top, right, bottom;
};
// The screen with the boxes `blank` black: parts a comparison leaves out.
RgbImage Without(RgbImage screen, const std::vector<ScreenBox>& blank);
// The top edge of the game's main-menu button under the screen's centre.
// The game puts the pointer on the centre when its window shows, and the
// button it points at stays lit once it leaves; whether the menu was
// tracking by then depends on the machine's speed, so walks leave it out.
constexpr ScreenBox kMainMenuCentreEdge{291, 266, 510, 270};
// A golden screen as a walk compares it: the picture at `file` with the
// pointer's corner blacked out; nothing when there is no such file.
std::optional<RgbImage> ReadGoldenScreen(const std::filesystem::path& file);
// Whether `screen`, as grabbed, is the golden screen at `file` once the
// pointer's corner is left out of both. Without the file, FEN_UPDATE_GOLDEN
// writes `screen` whole: a golden shows all that the screen showed.
::testing::AssertionResult MatchesGoldenScreen(std::string_view name, const RgbImage& screen,
                                               const std::filesystem::path& file);
// Whether every pixel of the screen has one colour (nothing drawn yet).
bool OneColour(const RgbImage& screen);

class PrivateDisplay {
 public:
  // Starts `xvfb` in `folder` with one screen of `screen` ("800x600x24") and
  // waits until it accepts clients or ends (a server that has not told its
  // display within a minute counts as not started).
  PrivateDisplay(const std::filesystem::path& xvfb, const std::string& screen, const std::filesystem::path& folder);

  // ":N", or empty when the server could not start a display.
  const std::string& Name() const { return name_; }

  // DISPLAY, the Qt platform of X, HOME in `home` with its configuration
  // folder below it and no runtime folder. The X keyboard library copies
  // names with strndup from buffers without a terminator, which the
  // sanitizer's strict string checks take for an overflow, so those are off.
  ProgramEnvironment QtEnvironment(const std::filesystem::path& home) const;

  // Runs xdotool (at that path, in `folder`) on this display.
  void Xdo(const std::filesystem::path& xdotool, const std::vector<std::string>& args,
           const std::filesystem::path& folder) const;

  // The whole screen as the server holds it; nothing when it cannot be read.
  std::optional<RgbImage> Grab() const;

 private:
  BackgroundProgram server_;
  std::string name_;
};

}  // namespace testsupport
