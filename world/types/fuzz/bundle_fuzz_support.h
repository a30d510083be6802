// What the bundle fuzzers share: sound without a device and empty stores,
// set up once; the input stored as the only member of an archive; and the
// check that a load leaves the stores whole or exactly as they were.
#pragma once

#include <cstdint>
#include <string>

#include "testsupport/fuzz_folder.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace bundle_fuzz {

inline void SetUpOnce() {
  static bool done = [] {
    SetGameFolder(testsupport::FuzzFolder());
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    testsupport::FuzzCheck(SoundInit(options));
    return true;
  }();
  (void)done;
}

// Writes the bytes as member 0 of a fresh archive.
inline void StoreMember(const char* archive, const uint8_t* data, size_t size) {
  std::filesystem::remove(testsupport::FuzzFolder() / archive);
  testsupport::FuzzCheck(ArchiveAddEntry(archive, "m", data, static_cast<uint32_t>(size), 1, ARCHIVE_STORED));
}

struct Counts {
  int32_t sprites, palettes, sounds;
  bool operator==(const Counts&) const = default;
};
inline Counts Now() { return {gSpriteStore.count, gPaletteStore.count, gSoundChannels.slotCount}; }

// Empties the stores after a load.
inline void Clear() {
  SpriteStoreTruncate(0);
  PaletteStoreTruncate(0);
  SoundFreeAllSlots();
}

}  // namespace bundle_fuzz
