// The icon table: the small pictures the online and network windows put
// beside player names. Slots 0-29 hold the built-in icons
// "Icons\Icon00.bmp" to "Icons\Icon29.bmp"; slot 30 + g holds guild mark g
// (0-149), cached as "Icons\Guild%03d.bmp" (numbered by slot) with the
// server's stamp kept as the file's modification time, so that the login
// can tell which marks changed. Files are read through the checked bitmap
// parser; slots and guild numbers outside their ranges are refused. Window
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "w95_lib/gdi/dib_picture.h"

class IconTable {
 public:
  static constexpr int32_t kSlots = 180;
  static constexpr int32_t kBuiltIn = 30;
  static constexpr int32_t kGuilds = 150;
  static constexpr int32_t kFallback = 13;

  IconTable() = default;
  IconTable(const IconTable&) = delete;
  IconTable& operator=(const IconTable&) = delete;

  // Reads the bitmap file (a name below the game folder) into the slot,
  // freeing what it held first. False, the slot empty, when the slot is out
  // of range or the file cannot be read or parsed.
  bool LoadFile(int32_t slot, const std::string& path);
  // Frees a loaded slot; anything else changes nothing.
  void Free(int32_t slot);
  // Every slot freed; the counts and stamps 0.
  void FreeAll();
  // FreeAll, then the 30 built-in icons and the 150 cached guild marks;
  // missing files leave their slots empty.
  void LoadBuiltIn();
  // Writes the mark's bytes as its cache file (the folder made when
  // missing, an older file replaced) stamped with `stamp`; the picture is
  // not loaded. False for a guild outside 0..149 or when the file cannot
  // be written.
  bool SaveGuildMark(int32_t guild, const void* data, int32_t length, uint32_t stamp);
  // Loads the cached mark and reads its stamp from the file's time. False
  // for a guild outside 0..149 or a missing or unreadable file.
  bool LoadGuildMark(int32_t guild);
  // The slot's picture; the picture of slot 13 (loaded or not) for an empty
  // or out-of-range slot.
  const DibPicture& Get(int32_t slot) const;

  bool Loaded(int32_t slot) const { return slot >= 0 && slot < kSlots && loaded_[slot] != 0; }
  int32_t LoadedCount() const { return loadedCount_; }
  int32_t GuildMarkCount() const { return guildMarkCount_; }
  // The stamp of a loaded guild mark; 0 when not loaded since FreeAll or
  // out of range.
  uint32_t Stamp(int32_t guild) const { return guild >= 0 && guild < kGuilds ? stamps_[guild] : 0; }

  // The cache file of guild mark `guild` below the game folder.
  static std::string GuildMarkFile(int32_t guild);
  static std::string BuiltInFile(int32_t icon);

 private:
  int32_t loadedCount_ = 0;
  std::array<uint8_t, kSlots> loaded_{};
  std::array<DibPicture, kSlots> pictures_;
  int32_t guildMarkCount_ = 0;
  std::array<uint32_t, kGuilds> stamps_{};
};

extern IconTable gIconTable;
