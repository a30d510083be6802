// The top-level windows of a private X display by the type their program
// gave them (_NET_WM_WINDOW_TYPE), read straight from the server: a test
// waits on what the program shows instead of on a guessed time.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Whether a viewable top-level window of the display named `display` (":N")
// has the type atom named `type` ("_NET_WM_WINDOW_TYPE_SPLASH"); nothing
// when the display cannot be reached.
std::optional<bool> ViewableWindowOfType(const std::string& display, const std::string& type);

// Asks every viewable top-level window of the display that takes the
// request (WM_DELETE_WINDOW among its WM_PROTOCOLS) to close, as a window
// manager's close button does; how many were asked, nothing when the display
// cannot be reached.
std::optional<int> AskWindowsToClose(const std::string& display);

}  // namespace testsupport
