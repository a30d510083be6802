// The stores' budgets with the whole content set in play: a boot on the null
// display with sound running (so every fixed sound and every bundle's sound
// takes its slot), then each sample map loaded on top, must stay within the
// 23,000 sprite slots, 512 palettes and 810 sound slots the stores have, with
// the 33 fixed sounds in slots 0-32.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "w95_lib/members/content_members.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "game/shell/boot_load.h"
#include "game/shell/boot_progress.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "platform/sound/direct_sound.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/map/tileset.h"
#include "world/types/type_loader_hooks.h"
#include "content/tests/content_set_dir.h"

namespace {

TEST(ContentBudgetTest, BootAndEachMapStayWithinTheStores) {
  ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / content::kSystemArchive)) << "no content set";
  // A game folder of its own (boot writes the setup file), with the set's
  // archives and maps linked in.
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  for (const auto& entry : std::filesystem::directory_iterator(ContentSetDir()))
    if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), dir.path() / entry.path().filename());
  SetupDataReset();
  gSetupData.runCount = 1;
  ASSERT_TRUE(SetupDataWrite());
  InstallLibraryHooks();
  ASSERT_TRUE(LoadTextTables(content::kTextArchive, content::kMessageLinesMember));
  plat::SoundOptions sound;
  sound.output = plat::SoundOutput::kManual;
  ASSERT_TRUE(SoundInit(sound));
  constexpr plat::HWND kWindow = 1;
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
  BootProgressReset();
  ASSERT_TRUE(BootLoad());

  EXPECT_GE(gSoundChannels.slotCount, static_cast<int32_t>(content::kFixedSoundCount));
  for (uint32_t n = 0; n < content::kFixedSoundCount; ++n) EXPECT_NE(gSoundChannels.slots[n], nullptr) << n;
  for (const char* map : {content::kTwoPlayerMap, content::kEightPlayerMap}) {
    SCOPED_TRACE(map);
    ASSERT_TRUE(LoadSavedGame(map, 0)) << MapContainerError();
    EXPECT_LE(gSpriteStore.count, 23000);
    EXPECT_LE(gPaletteStore.count, 512);
    EXPECT_LE(gSoundChannels.slotCount, SOUND_SLOT_COUNT);
    RecordProperty(std::string(map) + " sprites", gSpriteStore.count);
    RecordProperty(std::string(map) + " palettes", gPaletteStore.count);
    RecordProperty(std::string(map) + " sounds", gSoundChannels.slotCount);
  }

  ArchiveClose();
  FreeTileset();
  CursorReleaseSurfaces();
  DisplayShutdown(kWindow);
  SoundShutdown();
  LibHooksReset();
  MapContainerHooksReset();
  // The boot gave the avatar block to its own owner; later suites of this
  // program load maps with the default owners.
  MapMemberOwnersReset();
  TypeLoaderHooksReset();
  SpriteStoreClear();
  PaletteStoreReset();
  SetupDataReset();
}

}  // namespace
