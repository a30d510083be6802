// framewright, the sprite tool. "framewright script.spt" runs the sprite
// script and ends; the script viewer's lines and the tool's messages are
// printed to standard output. The names in the script are found beside it.
// The exit status is 0 when every line converted and every file was written,
// 1 when the script could not be run whole, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/cp949/cp949.h"
#include "tools/framewright/core/script_run.h"
#include "w95_lib/services/game_folder.h"

namespace {

class ConsoleUi : public FramewrightUi {
 public:
  void ScriptViewerLine(std::string_view text) override { Print(text); }
  void MessageBox(std::string_view text) override { Print(text); }
  // Holds the run until a line is entered (or standard input ends).
  void PauseBox(std::string_view text) override {
    Print(text);
    std::string answer;
    std::getline(std::cin, answer);
  }

 private:
  static void Print(std::string_view cp949) {
    std::cout << plat::cp949::ToUtf8(cp949) << '\n' << std::flush;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: framewright script.spt\n";
    return 2;
  }
  std::error_code error;
  const std::filesystem::path script = std::filesystem::absolute(argv[1], error);
  const std::optional<std::string> name = plat::cp949::NameFromUtf8(script.filename().string());
  if (error || !name) {
    std::cerr << "framewright: cannot use the name " << argv[1] << '\n';
    return 2;
  }
  SetGameFolder(script.parent_path());
  ConsoleUi ui;
  const ScriptRun run = RunSpriteScript(*name, ui);
  return run.Succeeded() ? 0 : 1;
}
