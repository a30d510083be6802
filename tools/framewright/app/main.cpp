// framewright, the sprite tool. "framewright script.spt" runs the sprite
// script and ends, without a window or a display; the script viewer's lines
// are printed to standard output, and every failed line to standard error
// with the script's name, the line's number and the reason. The names in the
// script are found beside it; a script may be written in UTF-8 or CP949.
// The exit status is 0 when every line converted and every file was written,
// 1 when the script could not be run whole, 2 for a wrong command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/cli/command_line.h"
#include "platform/cp949/cp949.h"
#include "tools/framewright/core/script_run.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr char kUsage[] =
    "usage: framewright script.spt\n"
    "  Runs a sprite script: converts the pictures its lines name into sprite,\n"
    "  tile, cursor, font, screen, palette and bitmap files. Names in the\n"
    "  script are found beside it. Exit status 0 when every line converted,\n"
    "  1 otherwise, 2 for a wrong command line.\n";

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
  SetGameFolder(script.parent_path());
  ConsoleUi ui(plat::cp949::FromUtf8(given));
  const ScriptRun run = RunSpriteScript(*name, ui);
  if (!run.opened) {
    // The tool's own box said "Not Support file !"; the reason follows.
    const char* reason = !std::filesystem::exists(script, error) ? std::strerror(ENOENT)
                         : NameExtension(*name) != ".spt"        ? "not a sprite script (.spt)"
                                                                 : "cannot be read";
    std::fprintf(stderr, "framewright: %s: %s\n", given.c_str(), reason);
    return 1;
  }
  const BatchResult& b = run.batch;
  std::printf("framewright: %s: %d lines, %d files written, %d line errors, %d failed saves\n", given.c_str(),
              b.lines, b.total, b.errorLines, b.failedSaves);
  return run.Succeeded() ? 0 : 1;
}
