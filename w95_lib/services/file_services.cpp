/*
 * Loads, saves and deletes whole files by handing names and their origin to plat::fs with
 * GameFolder() as the base, and turns failures into -1 or false.
 */
#include "w95_lib/services/file_services.h"

#include <string>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

int32_t FileLoad(std::string_view name, void* buffer, uint32_t size, plat::fs::Origin origin) {
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), name, origin);
  if (!file) return -1;
  const long long n = file.Read(buffer, size);
  // An empty file gives 0, so only a negative result counts as failure.
  return n < 0 ? -1 : static_cast<int32_t>(n);
}

int32_t FileSave(std::string_view name, const void* buffer, uint32_t size, plat::fs::Origin origin) {
  const std::string_view bytes(static_cast<const char*>(buffer), size);
  if (!plat::fs::ReplaceFile(GameFolder(), name, bytes, origin)) return -1;
  return static_cast<int32_t>(size);
}

bool FileDelete(std::string_view name, plat::fs::Origin origin) { return plat::fs::Remove(GameFolder(), name, origin); }
