/*
 * Keeps the settings block in memory and moves it to and from its file as raw bytes. Boot reads
 * the file over the defaults, writes a new one if no whole block came in, then counts the run and
 * writes again.
 */
#include "game/shell/setup/setup_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

alignas(4) SetupData gSetupData = SetupDataDefaults();

uint32_t* SetupSpriteSetWord() {
  static_assert(offsetof(SetupData, displayFlags) % alignof(uint32_t) == 0);
  return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(&gSetupData) +
                                     offsetof(SetupData, displayFlags));
}

SetupData SetupDataDefaults() {
  SetupData d;
  // Zeroed first, so reserved bytes and text fields reach the file as 0.
  std::memset(&d, 0, sizeof d);
  std::memcpy(d.id, kSetupId.data(), sizeof d.id);
  d.endOfText = 0x1A;
  d.formatWord = 2;
  d.runCount = 0;
  d.gameSpeed = 8;
  d.scrollSpeed = 0;
  d.fogOption = 1;
  d.word44 = 1;
  d.screenWidth = 800;
  d.screenHeight = 600;
  d.displayFlags = kSetupStandardUnitSprites;
  d.musicLevel = kSetupDefaultMusicLevel;
  d.effectsAttenuation = 0;
  d.word68 = 1;
  return d;
}

uint32_t SetupFogOption() { return gSetupData.fogOption; }

void SetupDataReset() { gSetupData = SetupDataDefaults(); }

bool SetupDataRead() {
  std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), kSetupFileName);
  if (!bytes) return false;
  // A longer file is cut at the block's size and still counts as whole.
  const size_t n = std::min(bytes->size(), sizeof(SetupData));
  std::memcpy(&gSetupData, bytes->data(), n);
  return n == sizeof(SetupData);
}

bool SetupDataWrite() {
  if (plat::fs::ReplaceFile(GameFolder(), kSetupFileName, plat::RecordBytes(gSetupData))) return true;
  // The settings of this run stay in memory; the previous file is untouched.
  const int error = errno;
  // The name's length goes in as the precision, since a string_view promises no closing NUL.
  std::fprintf(stderr, "fenhold: %.*s: the settings were not saved: %s\n", static_cast<int>(kSetupFileName.size()),
               kSetupFileName.data(), std::strerror(error));
  std::fflush(stderr);
  return false;
}

bool SetupDataBootLoad() {
  const bool firstRun = !SetupDataRead();
  if (firstRun) {
    // There is no auxiliary volume to take the music level from: it keeps
    // its default.
    std::memcpy(gSetupData.id, kSetupId.data(), sizeof gSetupData.id);
    SetupDataWrite();
  }
  // Counted after the read: a new file ends at 1, a stored 41 becomes 42.
  gSetupData.runCount = gSetupData.runCount + 1;
  SetupDataWrite();
  return firstRun;
}

uint32_t TickIntervalForSpeed(uint32_t gameSpeed) {
  // The last index is 16, so speed 40 reads entry 16, 142 ms.
  return kTickIntervals[std::min<uint32_t>(gameSpeed, std::size(kTickIntervals) - 1)];
}
