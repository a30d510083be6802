// fenhold's entry: the window system on its Qt desktop, then start-up, the
// message pump and exit on this thread, the window thread.
#include <string>

#include "game/session/game_state_flags.h"
#include "game/shell/win_main.h"
#include "platform/cli/command_line.h"
#include "platform/win/qt/qt_input_translate.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/styles.h"

namespace {

constexpr char kUsage[] =
    "usage: fenhold\n"
    "  Starts the game in the current folder, which holds its archives.\n"
    "  Leave the game through its menus' exit, or with Alt+F4.\n"
    "Exit status: 0 after a normal end, 1 after a fatal error (its text also\n"
    "goes to standard error).\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::cli::AsksForHelp(plat::cli::Arguments(argc, argv))) return plat::cli::PrintUsage(kUsage);
  // The command line as one text after the program's name.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // Closing the window during a game asks as Alt+F4 does; otherwise it closes.
  plat::SetCloseRequestAsAltF4([] { return gGameRunning.load(std::memory_order_acquire) != 0; });
  return plat::RunWithQtDesktop(argc, argv, [&] { return WinMain(0, commandLine, plat::SW_SHOWNORMAL); });
}
