/*
 * Keeps one table of pictures in which the built-in icons come first and the guild marks follow,
 * each loaded from a bitmap in the icon folder. A mark's stamp is stored as its file's
 * modification time: SaveGuildMark sets it and LoadGuildMark reads it back, so no separate index
 * is needed. Saving does not touch the loaded picture; a caller loads the mark afterwards to show
 * it.
 */
#include "online/community/icon_table.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"

IconTable gIconTable;

namespace {

constexpr char kIconFolder[] = "Icons";

// The file's modification and access times both set to `stamp` seconds.
bool IconFileStamp(const std::string& name, uint32_t stamp) {
  const auto path = plat::fs::Resolve(GameFolder(), name);
  if (!path) return false;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(stamp);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, path->c_str(), times, 0) == 0;
}

bool IconFileTime(const std::string& name, uint32_t* stamp) {
  const auto path = plat::fs::Resolve(GameFolder(), name);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0) return false;
  *stamp = static_cast<uint32_t>(st.st_mtime);
  return true;
}

}  // namespace

std::string IconTable::BuiltInFile(int32_t icon) {
  char name[32];
  std::snprintf(name, sizeof name, "%s\\Icon%02d.bmp", kIconFolder, icon);
  return name;
}

std::string IconTable::GuildMarkFile(int32_t guild) {
  char name[32];
  // The file number is the slot, not the guild: guild 0 is named with kBuiltIn, padded to three
  // digits.
  std::snprintf(name, sizeof name, "%s\\Guild%03d.bmp", kIconFolder, guild + kBuiltIn);
  return name;
}

bool IconTable::LoadFile(int32_t slot, const std::string& path) {
  if (slot < 0 || slot >= kSlots) return false;
  // Emptying the slot first keeps loadedCount_ right on a reload, and leaves the slot empty when
  // the new file fails.
  Free(slot);
  if (!DibPictureLoadFile(pictures_[slot], path)) return false;
  loaded_[slot] = 1;
  ++loadedCount_;
  return true;
}

void IconTable::Free(int32_t slot) {
  if (!Loaded(slot)) return;
  DibPictureFree(pictures_[slot]);
  loaded_[slot] = 0;
  --loadedCount_;
}

void IconTable::FreeAll() {
  for (int32_t slot = 0; slot < kSlots; ++slot) Free(slot);
  loadedCount_ = 0;
  guildMarkCount_ = 0;
  stamps_.fill(0);
}

void IconTable::LoadBuiltIn() {
  FreeAll();
  // Results are ignored, so a missing file just leaves its slot empty and the rest still load.
  for (int32_t icon = 0; icon < kBuiltIn; ++icon) LoadFile(icon, BuiltInFile(icon));
  for (int32_t guild = 0; guild < kGuilds; ++guild) LoadGuildMark(guild);
}

bool IconTable::SaveGuildMark(int32_t guild, const void* data, int32_t length, uint32_t stamp) {
  // Null data is accepted with length 0, which writes an empty file.
  if (guild < 0 || guild >= kGuilds || length < 0 || (data == nullptr && length > 0)) return false;
  if (!plat::fs::MakeDirectoryPath(GameFolder(), kIconFolder)) {
    std::fprintf(stderr, "fenhold: %s: the guild mark folder cannot be made: %s\n", kIconFolder,
                 std::strerror(errno));
    return false;
  }
  const std::string name = GuildMarkFile(guild);
  plat::fs::Remove(GameFolder(), name);
  const std::string_view bytes(static_cast<const char*>(data), static_cast<size_t>(length));
  // The stamp has to follow the write, because writing sets the modification time to the present.
  if (!plat::fs::WriteWholeFile(GameFolder(), name, bytes) || !IconFileStamp(name, stamp)) {
    std::fprintf(stderr, "fenhold: %s: the guild mark cannot be written: %s\n", name.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

bool IconTable::LoadGuildMark(int32_t guild) {
  if (guild < 0 || guild >= kGuilds) return false;
  const std::string name = GuildMarkFile(guild);
  if (!LoadFile(guild + kBuiltIn, name)) return false;
  uint32_t stamp = 0;
  if (!IconFileTime(name, &stamp)) return false;
  stamps_[guild] = stamp;
  ++guildMarkCount_;
  return true;
}

const DibPicture& IconTable::Get(int32_t slot) const {
  // An empty slot is answered with the fallback slot's picture, so callers get a reference in
  // either case.
  return Loaded(slot) ? pictures_[slot] : pictures_[kFallback];
}
