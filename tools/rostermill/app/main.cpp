// rostermill, the unit data editor. It works in the folder it is started in:
// the name tables and category file of "RosterData" there, unit files named
// from them. It needs a display; "--help" says how to run it.
#include <QApplication>

#include <cstdio>
#include <filesystem>

#include "platform/cli/command_line.h"
#include "tools/rostermill/app/roster_views.h"
#include "tools/rostermill/app/rostermill_app.h"
#include "tools/rostermill/app/unit_level_up.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr char kUsage[] =
    "usage: rostermill\n"
    "  Edits unit and building types and writes their record files and bundles.\n"
    "  Start it in the folder that holds RosterData\\ (the name tables, _UnitFileList.txt\n"
    "  and _LeftViewMenu.txt) and the units' data folders; it needs a display.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  if (!arguments.empty()) return plat::cli::WrongCommandLine("rostermill", "takes no arguments: " + arguments[0], kUsage);
  if (!plat::cli::DisplayAvailable()) {
    std::fprintf(stderr, "rostermill: needs a display for its window (set DISPLAY, or run it under Xvfb)\n");
    return 1;
  }
  SetGameFolder(std::filesystem::current_path());
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rostermill"));
  RostermillInstall();
  CRostermillApp app;
  app.InitInstance();
  return QApplication::exec();
}
