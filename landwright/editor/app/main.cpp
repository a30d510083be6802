// landwright, the map editor. "landwright [map.qvk]" opens the map (or an
// empty one) in the game folder, which is the working directory. It has no
// command-line form: it needs a display.
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_install.h"
#include "landwright/editor/app/splash_wnd.h"
#include "platform/cli/command_line.h"

namespace {

constexpr char kUsage[] =
    "usage: landwright [map.qvk]\n"
    "  Opens the map editor in the game folder (the working directory), with\n"
    "  the map file named or a new empty map. Needs a display; on a machine\n"
    "  without one, start it as \"xvfb-run landwright\".\n";

}  // namespace

// The checks run before QApplication is built, so help and a wrong command line are answered even
// without a display. The argument list leaves out the program name: its first item is the map
// file.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  // Any leading dash is refused, Qt's own options such as -platform included, so a map file with
  // such a name has to be given as ./-name.qvk.
  for (const std::string& a : arguments) {
    if (a.starts_with("-")) return plat::cli::WrongCommandLine("landwright", "unknown option " + a, kUsage);
  }
  if (arguments.size() > 1) {
    return plat::cli::WrongCommandLine("landwright", "takes one map file at most: " + arguments[1], kUsage);
  }
  // QApplication ends the process when it finds no display to open, so this test has to come
  // before it is built.
  if (!plat::cli::DisplayAvailable()) {
    std::fprintf(stderr,
                 "landwright: needs a display: none is set (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM); "
                 "on a machine without one, start it as \"xvfb-run landwright\"\n");
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("landwright"));
  // Built after QApplication and so destroyed before it, while Qt is still up.
  CLandwrightApp app;
  LandwrightInstall();
  CSplashWnd::Enable(true);
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (!app.InitInstance(folder, arguments.empty() ? std::string() : arguments.front())) return 1;
  return application.exec();
}
