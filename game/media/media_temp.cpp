/*
 * Hands out names of new empty files in one private folder, made at the first request and reused
 * while the game folder stays the same. gFolder holds both its disk path, for deletion, and its
 * name below the game folder, for callers.
 */
#include "game/media/media_temp.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr char kParent[] = "Temp";

struct TempFolder {
  std::filesystem::path base;   // the game folder it was made in
  std::filesystem::path where;  // on disk
  std::string name;             // below the game folder
  unsigned next = 0;
  ~TempFolder() { Remove(); }
  void Remove() {
    if (where.empty()) return;
    std::error_code ignored;
    // The error_code form does not throw when deletion fails, which matters because the destructor
    // comes through here.
    std::filesystem::remove_all(where, ignored);
    where.clear();
    name.clear();
  }
};
TempFolder gFolder;

bool MakeFolder() {
  const std::filesystem::path& base = GameFolder();
  if (!gFolder.where.empty() && gFolder.base == base) return true;
  gFolder.Remove();
  if (!plat::fs::MakeDirectoryPath(base, std::string(kParent) + "\\")) return false;
  const std::optional<std::filesystem::path> parent = plat::fs::Resolve(base, kParent);
  if (!parent) return false;
  std::string pattern = (*parent / "media-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) return false;
  gFolder.base = base;
  gFolder.where = pattern;
  gFolder.name = std::string(kParent) + "\\" + gFolder.where.filename().string();
  return true;
}

}  // namespace

std::optional<std::string> MediaTempFileCreate() {
  if (!MakeFolder()) return std::nullopt;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = gFolder.name + "\\Vk7Temp" + std::to_string(gFolder.next++) + ".tmp";
    plat::fs::File f = plat::fs::CreateNewFile(GameFolder(), name);
    if (f) return name;
    // Only a taken name is worth trying again with the next number.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

void MediaTempFolderRemove() { gFolder.Remove(); }
