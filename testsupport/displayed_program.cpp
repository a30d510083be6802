/*
 * Runs a program on a private X display and lets a test watch and drive its windows by title. The
 * constructor finds the tools and starts the display, Start launches the program on it, and the
 * waiting methods then poll xwininfo, the display or the process until a condition holds or a
 * limit passes. Key presses and window lookups go through xdotool, whose window id also selects
 * what Grab reads. The methods that use the display need an empty SkipReason, and Viewable, Gone
 * and SplashGone also need Start to have been called, since they dereference those members
 * unchecked.
 */
#include "testsupport/displayed_program.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "testsupport/png_reader.h"
#include "testsupport/screen_grab.h"
#include "testsupport/window_types.h"

namespace testsupport {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

DisplayedProgram::DisplayedProgram(const std::filesystem::path& folder, const std::string& screen)
    : folder_(folder), xwininfo_(FindOnPath("xwininfo")) {
  const std::filesystem::path xvfb = FindOnPath("Xvfb");
  if (xvfb.empty() || xwininfo_.empty() || FindOnPath("xdotool").empty()) {
    skip_ = "Xvfb, xwininfo or xdotool is not installed (scripts/install-deps.sh)";
    return;
  }
  server_.emplace(xvfb, screen, folder);
  // The server object exists even when it failed to start; an empty name is what tells the two
  // apart.
  if (server_->Name().empty()) skip_ = "Xvfb could not start a display";
}

void DisplayedProgram::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  program_.emplace(program, arguments, folder_, server_->QtEnvironment(folder_));
}

// A window that does not exist gives no such line in xwininfo's output and an unmapped one gives
// another state, so both count as not viewable.
bool DisplayedProgram::IsViewable(const std::string& title) const {
  return Contains(RunProgram(xwininfo_, {"-display", server_->Name(), "-name", title}, folder_).out,
                  "Map State: IsViewable");
}

::testing::AssertionResult DisplayedProgram::Viewable(const std::string& title, std::chrono::milliseconds limit) {
  bool shown = false;
  // The program's end also stops the wait, so a crash at startup fails at once instead of after
  // the full limit.
  WaitFor([&] { return (shown = IsViewable(title)) || !program_->Running(); }, limit);
  // Tested before `shown`: a window that was seen just before the program ended is still a
  // failure.
  if (!program_->Running())
    return ::testing::AssertionFailure() << "the program ended before a window named \"" << title << "\" was viewable";
  if (!shown)
    return ::testing::AssertionFailure() << "no viewable window named \"" << title << "\" within "
                                         << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DisplayedProgram::Gone(const std::string& title, std::chrono::milliseconds limit) {
  bool shown = true;
  // The window also vanishes when the program dies, so the process is checked again below to tell
  // a closed window from a lost program.
  WaitFor([&] { return !(shown = IsViewable(title)) || !program_->Running(); }, limit);
  if (!program_->Running())
    return ::testing::AssertionFailure() << "the program ended while a window named \"" << title << "\" closed";
  if (shown)
    return ::testing::AssertionFailure() << "the window named \"" << title << "\" still shows "
                                         << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s on";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DisplayedProgram::SplashGone(std::chrono::milliseconds limit) {
  // Three states: true while a splash shows, false when there is none, empty when the display
  // could not be read. Empty does not equal false, so an unreadable display keeps the wait going
  // and gets its own failure below.
  std::optional<bool> splash;
  WaitFor([&] {
    splash = ViewableWindowOfType(server_->Name(), "_NET_WM_WINDOW_TYPE_SPLASH");
    return splash == false || !program_->Running();
  }, limit);
  if (!program_->Running()) return ::testing::AssertionFailure() << "the program ended while its splash showed";
  if (!splash) return ::testing::AssertionFailure() << "the display " << server_->Name() << " could not be read";
  if (*splash)
    return ::testing::AssertionFailure() << "the splash still shows "
                                         << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s on";
  return ::testing::AssertionSuccess();
}

ProgramRun DisplayedProgram::Xdo(const std::vector<std::string>& args) const {
  return Run("xdotool", args);
}

ProgramRun DisplayedProgram::Run(const std::string& tool, const std::vector<std::string>& args) const {
  return RunProgram(FindOnPath(tool), args, folder_, {{"DISPLAY", server_->Name()}});
}

std::pair<int, int> DisplayedProgram::WindowCorner(const std::string& title) const {
  const std::string id = WindowId(title);
  if (id.empty()) return {-1, -1};
  const std::string shell = Xdo({"getwindowgeometry", "--shell", id}).out;
  // The shell form prints lines such as X=12 and Y=40; atoi starts after the key and stops at the
  // line's end, giving {12, 40}. A key that is missing gives -1.
  const auto value = [&](std::string_view key) {
    const size_t at = shell.find(key);
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size());
  };
  return {value("X="), value("Y=")};
}

std::string DisplayedProgram::WindowId(const std::string& title) const {
  std::string pattern;  // xdotool matches names as extended regular expressions
  for (char c : title) {
    // A title such as "Save (1)" becomes "Save \(1\)", so its brackets match themselves. With the
    // ^ and $ added below, only the whole title matches, not a longer one that contains it.
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  // A search that walks the windows while another one is destroyed (a menu
  // closing) can fail and find nothing: it is tried again for a while.
  std::string found;
  WaitFor([&] { return !(found = Xdo({"search", "--name", "^" + pattern + "$"}).out).empty(); },
          std::chrono::seconds(10));
  // The search prints one id per line and the first is taken. After a wait that found nothing this
  // stays empty, which callers test for.
  return found.substr(0, found.find('\n'));
}

std::optional<RgbImage> DisplayedProgram::Grab(const std::string& windowId) const {
  if (windowId.empty()) return server_->Grab();
  // Text that is not a number converts to 0, which is treated as no window.
  const unsigned long id = std::strtoul(windowId.c_str(), nullptr, 10);
  return id == 0 ? std::nullopt : GrabWindow(server_->Name(), static_cast<uint32_t>(id));
}

std::optional<RgbImage> DisplayedProgram::GrabSettled(const std::string& windowId, const std::filesystem::path& golden,
                                                      std::chrono::milliseconds limit) const {
  const std::optional<RgbImage> expected = ReadPng(golden);
  std::optional<RgbImage> now, last;
  WaitFor(
      [&] {
        // The previous grab is kept before the new one replaces it, so the comparison below is
        // between two grabs in a row.
        last = std::move(now);
        now = Grab(windowId);
        if (!now) return false;
        // With a golden, one matching grab is enough; without one, two successive grabs must be
        // alike, so the first grab can never end the wait.
        return expected ? now->rgb == expected->rgb : last && last->rgb == now->rgb;
      },
      limit);
  return now;
}

// True means that the window was found, not that the keys had an effect: the results of xdotool
// are not looked at. KeysEachSeen checks the picture after each key.
bool DisplayedProgram::Keys(const std::string& title, const std::vector<std::string>& pressed) const {
  const std::string id = WindowId(title);
  if (id.empty()) return false;
  // Xvfb has no window manager: the window is given the focus directly.
  Xdo({"windowfocus", "--sync", id});
  for (const std::string& k : pressed) {
    // The pause comes before the first key too, which gives the window time to take the focus.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Xdo({"key", "--clearmodifiers", k});
  }
  return true;
}

::testing::AssertionResult DisplayedProgram::KeysEachSeen(const std::string& title,
                                                          const std::vector<std::string>& pressed,
                                                          std::chrono::milliseconds limit) const {
  const std::string id = WindowId(title);
  if (id.empty()) return ::testing::AssertionFailure() << "no window named \"" << title << "\"";
  // The picture once two grabs in a row are alike and, when `before` is
  // given, differ from it.
  auto settled = [&](const std::optional<RgbImage>& before) -> std::optional<RgbImage> {
    std::optional<RgbImage> last, now;
    const bool held = WaitFor(
        [&] {
          last = std::move(now);
          now = Grab(id);
          // With `before` showing A, grabs of A, A, B, B end the wait at the fourth: the second
          // pair member is steady but unchanged, the third has changed but is not yet steady. A
          // key whose effect is undone between two grabs therefore counts as changing nothing.
          return now && last && last->rgb == now->rgb && !(before && before->rgb == now->rgb);
        },
        limit);
    return held ? now : std::nullopt;
  };
  // Xvfb has no window manager: the window is given the focus directly
  // (and again before each key, should it have lost it), before the
  // picture that the first key is to change.
  Xdo({"windowfocus", "--sync", id});
  std::optional<RgbImage> shown = settled(std::nullopt);
  if (!shown) return ::testing::AssertionFailure() << "the window \"" << title << "\" never held still";
  for (size_t i = 0; i < pressed.size(); ++i) {
    Xdo({"windowfocus", "--sync", id});
    Xdo({"key", "--clearmodifiers", pressed[i]});
    // The settled picture becomes the one that the next key has to change.
    shown = settled(shown);
    if (!shown)
      return ::testing::AssertionFailure() << "key " << i + 1 << " of " << pressed.size() << " (" << pressed[i]
                                           << ") changed nothing in \"" << title << "\" within "
                                           << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DisplayedProgram::Ended(std::chrono::milliseconds limit) {
  // Unlike the other waits, this one may be called before Start, and then fails.
  if (!program_) return ::testing::AssertionFailure() << "no program was started";
  if (WaitFor([&] { return !program_->Running(); }, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the program still runs "
                                       << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s on";
}

// Without a started program the result is an empty ProgramRun.
ProgramRun DisplayedProgram::Stop() { return program_ ? program_->Stop() : ProgramRun{}; }

}  // namespace testsupport
