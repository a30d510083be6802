// The replay windows on the Qt desktop: fenhold's own start-up and window,
// with a game thread that boots, writes the test folder of replays and a
// game being recorded (the null-backend tests' files), then asks for the
// Replay list window and, after it, the replay offer page with its ReplaySave
// window, as the front end does. Run in the game's folder.
//
// It tells whoever drives it, one line each on standard output:
//   "list L T W H" the list control of the Replay list window, "ok L T W H"
//   its OK button, then "list open" just before it asks for the window;
//   "played PATH" or "not played" when the window has closed;
//   "offer open" when the replay offer page is asked for, "offer closed"
//   when it has been left; "end" before the program ends.
#include <cstdio>
#include <string>

#include "game/frontend/menu/menu_pages.h"
#include "game/replay/replay_player.h"
#include "game/replay/tests/replay_window_files.h"
#include "game/shell/boot_load.h"
#include "game/shell/game_thread.h"
#include "game/shell/win_main.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/styles.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/window_requests.h"

namespace {

constexpr uint32_t kListLayout = 371;
constexpr int32_t kListControl = 2, kOkControl = 5;

void Say(const char* format, auto... values) {
  if constexpr (sizeof...(values) == 0) {
    std::fputs(format, stdout);
  } else {
    std::printf(format, values...);
  }
  std::fflush(stdout);
}

void SayRect(const char* name, const LayoutTable& layout, int32_t i) {
  const LayoutRect* r = layout.GetRect(i);
  if (r != nullptr) Say("%s %d %d %d %d\n", name, r->x, r->y, r->width, r->height);
}

void Program() {
  if (BootLoad() && replaywindowtest::WriteReplayFolder()) {
    // The windows lie at the main window's top left, as their layout says.
    LayoutTable layout;
    if (layout.LoadFromArchive(content::kUiArchive, kListLayout)) {
      SayRect("list", layout, kListControl);
      SayRect("ok", layout, kOkControl);
    }
    Say("list open\n");
    if (ReplayListOpen())
      Say("played %s\n", gCurrentMap.path.c_str());
    else
      Say("not played\n");
    ReplayPlaybackReset();
    gReplayPlaying.store(false);
    replaywindowtest::Recording();
    Say("offer open\n");
    ReplaySavePage();
    Say("offer closed\n");
  }
  Say("end\n");
  MainWindowClose();
}

}  // namespace

int main(int argc, char** argv) {
  SetGameThreadProgram(Program);
  return plat::RunWithQtDesktop(argc, argv, [] { return WinMain(0, "", plat::SW_SHOWNORMAL); });
}
