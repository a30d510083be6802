// A private X display for a test that drives a program's real windows: an
// Xvfb server that picks a free display number itself (so no other test's
// server can be taken for ours), and the environment of a user who never ran
// the program, pointed at that display.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "testsupport/run_program.h"

namespace testsupport {

// Looks every 50 ms until `done` holds. There is no deadline of its own: each
// wait ends on the state it waits for or on the end of the program it waits
// on, however slowly a loaded machine gets there (the test's timeout bounds it).
template <class F>
void WaitUntil(F done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

class PrivateDisplay {
 public:
  // Starts `xvfb` in `folder` with one screen of `screen` ("800x600x24") and
  // waits until it accepts clients or ends.
  PrivateDisplay(const std::filesystem::path& xvfb, const std::string& screen, const std::filesystem::path& folder);

  // ":N", or empty when the server could not start a display.
  const std::string& Name() const { return name_; }

  // DISPLAY, the Qt platform of X, HOME in `home` with its configuration
  // folder below it and no runtime folder. The X keyboard library copies
  // names with strndup from buffers without a terminator, which the
  // sanitizer's strict string checks take for an overflow, so those are off.
  ProgramEnvironment QtEnvironment(const std::filesystem::path& home) const;

 private:
  BackgroundProgram server_;
  std::string name_;
};

}  // namespace testsupport
