/*
 * Settles the command line and the display check before a Qt application exists, so help and
 * errors work on a terminal alone, then leaves the rest to initInstance.
 */
#include "platform/appkit/dialog_program.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cli/command_line.h"

namespace plat::appkit {

int DialogProgramMain(int argc, char** argv, const char* program, const char* usage,
                      const std::function<void()>& initInstance) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(usage);
  if (!arguments.empty()) {
    return plat::cli::WrongCommandLine(program, "takes no arguments: " + arguments.front(), usage);
  }
  // Must come before QApplication, whose constructor ends the process when it cannot reach a
  // display.
  if (!plat::cli::DisplayAvailable()) {
    std::fprintf(stderr,
                 "%s: needs a display: none is set (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM); "
                 "on a machine without one, start it as \"xvfb-run %s\"\n",
                 program, program);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(program));
  // No event loop is started here: initInstance has to run its own, as a modal dialog does,
  // because its return ends the program.
  initInstance();
  return 0;
}

}  // namespace plat::appkit
