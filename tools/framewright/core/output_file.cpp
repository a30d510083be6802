/*
 * Puts output files on disk in one replacement; an append reads the old contents, adds the new
 * bytes in memory and replaces the whole file.
 */
#include "tools/framewright/core/output_file.h"

#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

std::optional<std::string> ReadOutputFile(std::string_view path, bool* readable) {
  if (readable) *readable = true;
  if (!plat::fs::Exists(GameFolder(), path)) return std::nullopt;
  std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes && readable) *readable = false;
  return bytes;
}

bool WriteOutputFile(std::string_view path, std::string_view bytes, bool append) {
  if (!append) return plat::fs::ReplaceFile(GameFolder(), path, bytes);
  bool readable = true;
  std::optional<std::string> old = ReadOutputFile(path, &readable);
  // An old file that exists but cannot be read ends the append, since going on would replace its
  // contents.
  if (!readable) return false;
  std::string all = old ? std::move(*old) : std::string();
  all.append(bytes);
  return plat::fs::ReplaceFile(GameFolder(), path, all);
}
