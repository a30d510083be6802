// framewright, the sprite tool. With a display it opens its window, with the
// file named on the command line opened (a sprite script runs there, shown in
// the script viewer, and the program then ends unless the script says
// /noclose, with the exit status below). Without a display,
// "framewright script.spt" runs the sprite script and ends on the terminal
// alone; the script viewer's lines are printed to standard output, and every failed line to standard error
// with the script's name, the line's number and the reason. The names in the
// script are found beside it; a script may be written in UTF-8 or CP949.
// The exit status is 0 when every line converted and every file was written,
// 1 when the script could not be run whole or none of its lines names an
// output kind, 2 for a wrong command line.
#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/appkit/file_type_registration.h"
#include "platform/cli/command_line.h"
#include "platform/cp949/cp949.h"
#include "tools/framewright/app/framewright_app.h"
#include "tools/framewright/core/script_run.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr char kUsage[] =
    "usage: framewright [file]\n"
    "       framewright --register-file-type\n"
    "  With a display, opens the sprite tool's window (with the picture,\n"
    "  animation or script named). Without one, framewright script.spt\n"
    "  runs a sprite script: converts the pictures its lines name into sprite,\n"
    "  tile, cursor, font, screen, palette and bitmap files. Names in the\n"
    "  script are found beside it. Exit status 0 when every line converted,\n"
    "  1 otherwise, 2 for a wrong command line. --register-file-type makes\n"
    "  the desktop open .spt files with this program (in the user's data\n"
    "  folder: a desktop entry and a file type).\n";

int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("framewright"));
  QApplication::setOrganizationName(QStringLiteral("framewright"));
  CFramewrightApp framewright;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (!framewright.InitInstance(arguments)) return 1;
  return QApplication::exec();
}

class ConsoleUi : public FramewrightUi {
 public:
  explicit ConsoleUi(std::string shownName) : shownName_(std::move(shownName)) {}

  void ScriptViewerLine(std::string_view text) override { plat::cli::PrintCp949Line(stdout, text); }
  void MessageBox(std::string_view text) override { plat::cli::PrintCp949Line(stderr, "framewright: " + std::string(text)); }
  // Holds the run until a line is entered (or standard input ends).
  void PauseBox(std::string_view text) override {
    plat::cli::PrintCp949Line(stdout, text);
    std::string answer;
    std::getline(std::cin, answer);
  }
  void ScriptProblem(std::string_view, int line, std::string_view text) override {
    std::fflush(stdout);
    plat::cli::PrintCp949Line(stderr, "framewright: " + plat::cli::Located(shownName_, line, text));
  }

 private:
  std::string shownName_;  // the script as named on the command line, CP949
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  if (arguments.size() == 1 && arguments[0] == plat::appkit::kRegisterFileTypeOption) {
    return plat::appkit::RegisterFileTypeCommand(
        {"framewright", "Framewright", "application/x-framewright-script", "Framewright Document", ".spt"});
  }
  // An option it does not know is a wrong command line, with a display or without.
  for (const std::string& a : arguments) {
    if (a.starts_with("-")) return plat::cli::WrongCommandLine("framewright", "unknown option " + a, kUsage);
  }
  if (arguments.size() <= 1 && plat::cli::DisplayAvailable()) return RunWindow(argc, argv);
  if (arguments.size() != 1) {
    return plat::cli::WrongCommandLine("framewright", arguments.empty() ? "no script named" : "one script only",
                                       kUsage);
  }
  const std::string& given = arguments[0];
  std::error_code error;
  const std::filesystem::path script = std::filesystem::absolute(given, error);
  const std::optional<std::string> name = plat::cp949::NameFromUtf8(script.filename().string());
  if (error || !name) {
    return plat::cli::WrongCommandLine("framewright", "cannot use the name " + given, kUsage);
  }
  if (!std::filesystem::exists(script, error)) {
    std::fprintf(stderr, "framewright: %s: %s\n", given.c_str(), std::strerror(ENOENT));
    return 1;
  }
  SetGameFolder(script.parent_path());
  ConsoleUi ui(plat::cp949::FromUtf8(given));
  const ScriptRun run = RunSpriteScript(*name, ui);
  if (!run.opened) {
    // The tool's own box said "Not Support file !"; the reason follows.
    const char* reason = NameExtension(*name) != ".spt" ? "not a sprite script (.spt)" : "cannot be read";
    std::fprintf(stderr, "framewright: %s: %s\n", given.c_str(), reason);
    return 1;
  }
  const BatchResult& b = run.batch;
  std::printf("framewright: %s: %d lines, %d files written, %d line errors, %d failed saves\n", given.c_str(),
              b.lines, b.total, b.errorLines, b.failedSaves);
  // Lines without an output kind convert nothing (names alone, or bytes that
  // are no script at all): a script of such lines only did nothing.
  if (b.lines > 0 && b.outputLines == 0) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "framewright: %s: no line names an output kind (/spr, /spa, /spz, /trt, /trq, /pnt, /pal, /scr, "
                 "/bmp, /mcs, /fnt): nothing was converted\n",
                 given.c_str());
    return 1;
  }
  return run.Succeeded() ? 0 : 1;
}
