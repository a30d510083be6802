// What the type-table tests share: a game folder whose archives they fill,
// empty stores and tables, and sound started without a device when asked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/records/tests/record_fixtures.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"

namespace types_test {

class TypesTest : public ::testing::Test {
 protected:
  TypesTest() : folder_(dir_.path()) { ResetAll(); }
  ~TypesTest() override {
    ArchiveClose();
    SoundShutdown();
    ResetAll();
  }

  static void ResetAll() {
    SpriteStoreClear();
    PaletteStoreReset();
    UnitTypesReset();
    WeaponTablesReset();
    TypeLoaderHooksReset();
    TextTablesReset();
  }

  void StartSound() {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(options));
  }

  // Appends stored members to an archive of the game folder.
  void AddMembers(const std::string& archive, const std::vector<std::string>& members) {
    for (const std::string& m : members) {
      ASSERT_TRUE(ArchiveAddEntry(archive, "m", m.data(), static_cast<uint32_t>(m.size()), 256, ARCHIVE_STORED));
    }
  }

  // The colour indexes a loaded sprite decodes to.
  static std::vector<uint8_t> Decoded(int32_t index) {
    const SpriteHeader* slot = SpriteSlot(index);
    if (slot == nullptr) return {};
    std::vector<uint8_t> out(static_cast<size_t>(slot->width * slot->height));
    SpriteRleDecode(*slot, std::span<const uint8_t>(gSpriteStore.data[index].get(), slot->dataSize), out);
    return out;
  }

  // The samples of a sound slot.
  static std::string SlotSamples(int32_t slot) {
    plat::SoundBuffer* b = gSoundChannels.slots[slot].get();
    if (b == nullptr) return {};
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (!plat::Succeeded(b->Lock(0, 0, &p1, &n1, &p2, &n2, plat::DSBLOCK_ENTIREBUFFER))) return {};
    std::string out(static_cast<const char*>(p1), n1);
    b->Unlock(p1, n1, p2, n2);
    return out;
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

}  // namespace types_test
