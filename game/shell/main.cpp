// fenhold's entry: the window system on its Qt desktop, then start-up, the
// message pump and exit on this thread, the window thread.
#include <cstdio>
#include <string>

#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_line.h"
#include "game/shell/win_main.h"
#include "platform/cli/command_line.h"
#include "platform/win/qt/qt_desktop.h"
#include "platform/win/styles.h"

namespace {

constexpr char kUsage[] =
    "usage: fenhold\n"
    "       fenhold -net -id:NAME [-pass:PASSWORD] (-map:MAP FILE | -ip:ADDRESS)\n"
    "  Starts the game in the current folder, which holds its archives.\n"
    "  Alt+F4 leaves a match (it counts as lost) for the menus, and on a menu\n"
    "  page ends the game; closing the window ends it at once.\n"
    "  The second form, for programs that launch the game, skips the menus: it\n"
    "  hosts MAP FILE of the Maps folder (the rest of the line, blanks and all)\n"
    "  or joins ADDRESS as the player NAME, and writes the outcome to Result.txt.\n"
    "  A password given with -pass: can be read by other users of this machine\n"
    "  in its list of running programs.\n"
    "Exit status: 0 after a normal end, 1 after a fatal error (its text also\n"
    "goes to standard error), when no display is available, or after a launch\n"
    "that failed (its reason on standard error and in Result.txt), 2 for a\n"
    "launch line that cannot be used (said on standard error and in Result.txt).\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::cli::AsksForHelp(plat::cli::Arguments(argc, argv))) return plat::cli::PrintUsage(kUsage);
  // The command line as one text after the program's name.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // A launch line is read before the window system starts, so a line that
  // cannot be used is refused without a display.
  const LaunchLine launch = ParseCommandLine(commandLine, gLaunchFields);
  if (!launch.message.empty()) std::fprintf(stderr, "fenhold: %s\n", launch.message.c_str());
  if (launch.kind == LaunchLine::kRefused) {
    WriteGameResult(2, LAUNCH_ABORTED);
    return 2;
  }
  // Closing the window is the main window's close: it ends the program,
  // except that an inactive program keeps a network game open. Alt+F4 as
  // keys is the game's own leave (the match ends as a loss, on a menu page
  // the program ends).
  const int status = plat::RunWithQtDesktop(argc, argv, [&] { return WinMain(0, commandLine, plat::SW_SHOWNORMAL); });
  // A launch that failed (its reason is in Result.txt and was said on
  // standard error) is a failure of the program.
  if (status == 0 && launch.kind == LaunchLine::kLaunch && LastGameResultReason() != LAUNCH_OK) return 1;
  return status;
}
