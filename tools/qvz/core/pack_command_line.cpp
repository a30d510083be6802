/*
 * Runs a pack list, or lists an archive or a bundle, from the terminal and turns the outcome into
 * exit status 0 or 1. Both commands first call EnterFolderOfFile, which moves the game folder, and
 * then open the bare CP949 name it returns, so that call has to come before any open. Failures go
 * to standard error; listed rows, notes and the summary go to standard output.
 */
#include "tools/qvz/core/pack_command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/cli/command_line.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Message boxes of a listing go to the terminal.
class TerminalUi : public PackUi {
 public:
  // The name has to be CP949 already: ShowMessage joins it to a CP949 text and prints both as one
  // line.
  explicit TerminalUi(std::string shownName) : shownName_(std::move(shownName)) {}
  void ShowMessage(std::string_view text) override {
    plat::cli::PrintCp949Line(stderr, "qvz: " + plat::cli::Located(shownName_, 0, text));
  }
  std::optional<std::string> AskPackTarget(PackTarget) override { return std::nullopt; }

 private:
  std::string shownName_;
};

// Why a named file cannot be opened, when the system says.
std::string MissingReason(const std::string& given) {
  std::error_code error;
  // A check that itself fails also gives false, so it reads as a missing file.
  return std::filesystem::exists(given, error) ? "cannot be read" : std::strerror(ENOENT);
}

}  // namespace

std::optional<std::string> EnterFolderOfFile(const std::string& given) {
  std::error_code error;
  // A bare name has no parent path, so it is made absolute first: list.qvl named in /data gives
  // the folder /data and the name list.qvl.
  const std::filesystem::path file = std::filesystem::absolute(given, error);
  if (error) return std::nullopt;
  std::optional<std::string> name = plat::cp949::NameFromUtf8(file.filename().string());
  if (name) SetGameFolder(file.parent_path());
  return name;
}

void PrintPackListRun(std::string_view shownName, const PackListRun& run) {
  int notes = 0;
  for (const PackReport& report : run.reports) {
    if (!report.failed) ++notes;
    plat::cli::PrintCp949Line(report.failed ? stderr : stdout,
                              std::string(report.failed ? "qvz: " : "qvz: note: ") + report.text);
  }
  if (!run.opened) return;
  std::printf("qvz: %.*s: %d lines, %d files packed, %d errors, %d notes\n", static_cast<int>(shownName.size()),
              shownName.data(), run.lines, run.packedFiles, static_cast<int>(run.failures.size()), notes);
  // The summary leaves the buffer now, before RunPackListCommand may add its own line on standard
  // error.
  std::fflush(stdout);
}

int RunPackListCommand(const std::string& given) {
  const std::optional<std::string> name = EnterFolderOfFile(given);
  if (!name) {
    std::fprintf(stderr, "qvz: %s: the name has no CP949 form\n", given.c_str());
    return 1;
  }
  PackListRun run = RunPackList(*name);
  if (!run.opened) {
    std::fprintf(stderr, "qvz: %s: Open Error ! (%s)\n", given.c_str(), MissingReason(given).c_str());
    return 1;
  }
  PrintPackListRun(given, run);
  // An empty list file ends here too: it opens and runs without failures but counts no write.
  if (run.Succeeded() && run.writes == 0) {
    // A run that wrote nothing is no build, however clean: the list most
    // likely lacks its output or its /wrtnow.
    std::fprintf(stderr,
                 "qvz: %s: nothing written: the list runs no /wrtnow after /qvc, /qvz or /zip, and no /copyfile or "
                 "/updatefile\n",
                 given.c_str());
    return 1;
  }
  return run.Succeeded() ? 0 : 1;
}

int ListCommand(const std::string& given) {
  const std::optional<std::string> name = EnterFolderOfFile(given);
  if (!name) {
    std::fprintf(stderr, "qvz: %s: the name has no CP949 form\n", given.c_str());
    return 1;
  }
  TerminalUi ui(plat::cp949::FromUtf8(given));
  PackDocument document(ui);
  const std::string extension = PathExtension(*name);
  // Checked before opening because OpenByExtension would also load a .qvl, as a script that leaves
  // no rows to print.
  if (extension != ".qvc" && extension != ".qvz" && extension != ".qvs") {
    std::fprintf(stderr, "qvz: %s: not an archive or a bundle (.qvc, .qvz, .qvs)\n", given.c_str());
    return 1;
  }
  if (!document.OpenByExtension(*name)) {
    // A file that is no archive said so through its message box already.
    if (document.Failures().empty()) {
      std::fprintf(stderr, "qvz: %s: Open Error ! (%s)\n", given.c_str(), MissingReason(given).c_str());
    }
    return 1;
  }
  for (const FileRow& row : document.Rows().rows()) plat::cli::PrintCp949Line(stdout, row.text);
  return 0;
}
