// A program's real windows driven on a private X display, as a user would
// drive them: the display, the program started on it in a test's game
// folder, and the looks, key presses and screen grabs the tests make through
// xwininfo, xdotool and the server itself.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/private_display.h"
#include "testsupport/run_program.h"

namespace testsupport {

class DisplayedProgram {
 public:
  // Starts a display of one screen of `screen` ("1024x768x24") with `folder`
  // as the program's folder and home. No display when Xvfb, xwininfo or
  // xdotool is missing or the server cannot start: SkipReason says
  // which.
  DisplayedProgram(const std::filesystem::path& folder, const std::string& screen);

  // Why there is no display to drive, for the test's skip; empty when there is.
  const std::string& SkipReason() const { return skip_; }

  // Starts `program` with `arguments` on the display, in the folder.
  void Start(const std::filesystem::path& program, const std::vector<std::string>& arguments);

  // Waits until a window named `title` is viewable, the program has ended
  // or `limit` has passed; whether the program still runs with that window
  // shown (a failure names the window and why).
  ::testing::AssertionResult Viewable(const std::string& title,
                                      std::chrono::milliseconds limit = std::chrono::seconds(60));

  // Waits until no window named `title` is viewable (it has closed), the
  // program has ended or `limit` has passed; whether the program still runs
  // without that window (a failure says why).
  ::testing::AssertionResult Gone(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(60));

  // Waits until no splash window (of the splash window type) is viewable,
  // the program has ended or `limit` has passed: a splash that takes the
  // first key or click made while it shows has gone (a failure says why).
  ::testing::AssertionResult SplashGone(std::chrono::milliseconds limit = std::chrono::seconds(30));

  // xdotool with `args` on the display.
  ProgramRun Xdo(const std::vector<std::string>& args) const;

  // `tool` (a program on the PATH) with `args` on the display, in the folder.
  ProgramRun Run(const std::string& tool, const std::vector<std::string>& args) const;

  // xdotool's id of the first window named exactly `title`; empty when no
  // such window shows within 10 s.
  std::string WindowId(const std::string& title) const;

  // The top-left corner on the screen of the first window named exactly
  // `title`; (-1, -1) when no such window shows within 10 s.
  std::pair<int, int> WindowCorner(const std::string& title) const;

  // The window of xdotool's id `windowId` (empty: the whole screen) as the
  // server holds it, windows inside it included; nothing when it cannot be
  // read (no such window, or not viewable).
  std::optional<RgbImage> Grab(const std::string& windowId = {}) const;

  // The window of `windowId` (empty: the screen) once it shows the golden
  // picture at `golden` or, with no golden yet, two grabs alike: a grab is
  // quicker than the repaint after an event. The last grab when `limit` has
  // passed first (the golden's compare then shows what differs); nothing
  // when none could be read.
  std::optional<RgbImage> GrabSettled(const std::string& windowId, const std::filesystem::path& golden,
                                      std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

  // Gives the focus to the window named exactly `title` and presses each of
  // `pressed` in turn, a little apart; false when no such window exists.
  bool Keys(const std::string& title, const std::vector<std::string>& pressed) const;

  // Gives the focus to the window named exactly `title` and presses each of
  // `pressed` in turn, each one once the window has shown what the one
  // before did: its picture changed after the key and then held still. A
  // key handled after the next one was sent, or sent while the window had
  // not yet taken the focus, would otherwise go astray unseen. A failure
  // names the key that changed nothing within `limit`.
  ::testing::AssertionResult KeysEachSeen(const std::string& title, const std::vector<std::string>& pressed,
                                          std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

  // Waits until the program ends by itself or `limit` has passed; whether
  // it ended (a failure says it still runs after the limit).
  ::testing::AssertionResult Ended(std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Ends the program (unless it ended by itself): what it wrote and how it ended.
  ProgramRun Stop();

 private:
  // Whether a window named `title` is viewable now.
  bool IsViewable(const std::string& title) const;

  std::filesystem::path folder_, xwininfo_;
  std::string skip_;
  std::optional<PrivateDisplay> server_;
  std::optional<BackgroundProgram> program_;
};

}  // namespace testsupport
