// fen_landwright_edit: the map editor without a display. It opens a map in
// the game folder as landwright's document does, runs the editor's fixed
// script of edits with a seeded variant generator and saves the result, so
// that two runs, or two builds, can be compared byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/map_container_hooks.h"
#include "landwright/editor/app/headless_editor.h"
#include "landwright/editor/app/map_file.h"
#include "platform/cli/command_line.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_properties_block.h"

namespace {

constexpr char kUsage[] =
    "usage: fen_landwright_edit [--folder DIR] [--seed N] [--time T] MAP OUT\n"
    "  Opens MAP in the game folder (DIR, else the working directory) with the\n"
    "  editor's resources, runs the editor's fixed script of edits (brushes, a\n"
    "  hill, doodads, a berry bush, a start location, six units) with the\n"
    "  variant generator seeded with N (default 11), and saves the map as OUT.\n"
    "  T is the save time stored in the file (a Windows file time; default:\n"
    "  now). Paths are relative to the game folder or absolute.\n";

// The number must fill the whole text: strtoull stops at the first character it cannot use, so
// "12x" leaves end on the x and fails. A leading minus is refused separately because strtoull
// would wrap "-1" to the largest 64-bit value. The value may be overwritten even when the answer
// is false.
bool ParseNumber(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, 10);
  return *end == '\0' && text[0] != '-';
}

// At namespace scope so that the clock lambda in main can read it without a capture.
uint64_t gSaveTime = 0;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  // With an error code current_path does not throw; if it fails, the folder is an empty path until
  // --folder replaces it.
  std::error_code cwd;
  std::filesystem::path folder = std::filesystem::current_path(cwd);
  uint64_t seed = 11;
  bool fixedTime = false;
  std::vector<std::string> files;
  // Options and files may come in any order and a repeated option's last value wins: "--seed 5 A
  // --seed 7 B" gives seed 7 and the files A and B.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool option = a == "--folder" || a == "--seed" || a == "--time";
    if (!option) {
      if (a.starts_with("-")) return plat::cli::WrongCommandLine("fen_landwright_edit", "unknown option " + a, kUsage);
      files.push_back(a);
      continue;
    }
    if (i + 1 == arguments.size()) return plat::cli::WrongCommandLine("fen_landwright_edit", a + " needs a value", kUsage);
    // The next argument is taken as the value even if it starts with a dash, and the loop then
    // skips it.
    const std::string& value = arguments[++i];
    if (a == "--folder") {
      folder = value;
    } else if (a == "--seed") {
      // Tested at 64 bits, so 4294967296 is refused here instead of becoming seed 0 in the cast
      // below.
      if (!ParseNumber(value, seed) || seed > UINT32_MAX)
        return plat::cli::WrongCommandLine("fen_landwright_edit", "--seed takes 0 to 4294967295: " + value, kUsage);
    } else {
      if (!ParseNumber(value, gSaveTime))
        return plat::cli::WrongCommandLine("fen_landwright_edit", "--time takes a file time: " + value, kUsage);
      // A flag of its own, since 0 is also a time that can be asked for.
      fixedTime = true;
    }
  }
  if (files.size() != 2)
    return plat::cli::WrongCommandLine("fen_landwright_edit", "takes a map and an output file", kUsage);

  SetGameFolder(folder);
  HeadlessEditor editor;
  std::string error;
  if (!editor.LoadResources(folder, error)) {
    plat::cli::PrintCp949Line(stderr, "fen_landwright_edit: " + folder.string() + ": the editor's resources failed" +
                                          (error.empty() ? std::string() : ": " + error));
    return 1;
  }
  if (!editor.Open(files[0])) {
    std::fprintf(stderr, "fen_landwright_edit: %s\n", MapFileError().c_str());
    return 1;
  }
  // Set before the save, which would otherwise store the current time and make equal runs differ.
  if (fixedTime) gMapContainerHooks.fileTimeNow = [] { return gSaveTime; };
  editor.RunScript(static_cast<uint32_t>(seed));
  // The length stops at 32 in case the title fills its field without a terminating zero.
  if (!SaveMapFile(files[1], std::string(gMapProperties.title, strnlen(gMapProperties.title, 32)))) {
    std::fprintf(stderr, "fen_landwright_edit: %s\n", MapFileError().c_str());
    return 1;
  }
  std::printf("%s: saved\n", files[1].c_str());
  return 0;
}
