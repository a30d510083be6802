/*
 * Holds the folder in a function-local static, so it is ready even for calls made during static
 * initialisation.
 */
#include "w95_lib/services/game_folder.h"

#include <utility>

namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder{"."};
  return folder;
}
}  // namespace

const std::filesystem::path& GameFolder() { return Folder(); }

void SetGameFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
