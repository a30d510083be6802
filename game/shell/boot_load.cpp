#include "game/shell/boot_load.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "w95_lib/members/content_members.h"
#include "platform/fs/file_ops.h"
#include "game/media/music_control.h"
#include "game/media/sound_effects.h"
#include "game/session/opening_movies.h"
#include "game/shell/boot_progress.h"
#include "world/types/type_loader_hooks.h"
#include "game/shell/boot_services.h"
#include "game/shell/cursor_images.h"
#include "game/shell/loading_picture.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "game/ui/interface_sprites.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/services/window_requests.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/fog/fog_shade_masks.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/services/direction_tables.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

int32_t gMainPalette = -1;
int32_t gBootSpriteCount = 0;

namespace {

const char* MessageLine(int n) { return gMessageLines.Line(static_cast<uint32_t>(n)); }

// The fatal archive box of boot: caption line 24, naming the member the
// archive reader names, with message line `nameLine` in place of the
// archive's name when one is given.
bool ReportArchive(int nameLine = -1) {
  if (nameLine < 0) {
    FatalArchiveReport(kLineFileErrorCaption);
  } else {
    gAppContext.caption = MessageLine(kLineFileErrorCaption);
    gAppContext.failingFileName = MessageLine(nameLine);
    gAppContext.failingFileNumber = gArchiveReader.MemberIndex();
    ReportFatalFileError();
  }
  return false;
}

// A step that must succeed: false after its fatal report.
bool Need(bool done, int nameLine = -1) { return done || ReportArchive(nameLine); }

// The same for a step that counts on the progress bar.
bool NeedAndStep(bool done, int nameLine = -1) {
  if (!Need(done, nameLine)) return false;
  BootProgressStep();
  return true;
}

bool gSetupJustCreated = false;

// 1. The display's shadow mask, the GDI fonts and the cursor's surfaces;
// without the surfaces the display's error is shown under line 28.
bool DisplayParts() {
  DisplaySetShadowMask();
  GdiFontsCreate();  // without the font file, GDI text draws nothing
  if (CursorCreateSurfaces()) return true;
  gAppContext.caption = MessageLine(kLineCursorSurfacesCaption);
  gAppContext.messageText = gDisplayState.lastErrorName;
  ReportFatalMessage();
  return false;
}

bool ClearSprites() {
  SpriteStoreClear();
  return true;
}

// 3. The setup file: created when missing, then its run counter counted.
// The game runs in its own folder: in a folder without the system archive
// nothing is written, and the box names the archive where it was looked for
// (with the member the loading picture reads first).
bool SetupFile() {
  if (!plat::fs::Exists(GameFolder(), content::kSystemArchive)) {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(GameFolder(), ignored);
    gAppContext.caption = MessageLine(kLineFileErrorCaption);
    gAppContext.failingFileName = (folder / content::kSystemArchive).lexically_normal().string();
    gAppContext.failingFileNumber = content::kLoadingPaletteMember;
    ReportFatalFileError();
    return false;
  }
  gSetupJustCreated = SetupDataBootLoad();
  return true;
}

bool StartMusic() {
  MusicStartup();
  MusicApplyVolume();
  return true;
}

// 5. The display is our own and offers every size, so the stored screen
// size never has to fall back to 640 x 480.
bool CheckScreenSize() { return true; }

bool FirstBootMovies() {
  if (gSetupJustCreated) OpeningMoviesPlay();
  return true;
}

bool MenuMusicAndInputMode() {
  MusicSetType(MUSIC_TYPE_MENU);
  if (gBootServices.imeGetNativeMode) gBootServices.imeGetNativeMode();
  return true;
}

bool MainPalette() {
  gMainPalette = PaletteLoadArchiveEntry(content::kSystemArchive, content::kMainPaletteMember);
  return NeedAndStep(gMainPalette >= 0);
}

bool CursorImages() { return NeedAndStep(CursorImagesLoad()); }

bool Fonts() { return Need(GameFontsLoad()); }

// 12. The font palette's colours become the text colours; its slot is freed.
bool FontPalette() {
  const int32_t index = PaletteLoadArchiveEntry(content::kSystemArchive, content::kFontPaletteMember);
  if (index < 0) return ReportArchive();
  gTextState.textColours = gPaletteStore.colourTables[index];
  const PaletteFile& palette = gPaletteStore.palettes[index];
  std::transform(std::begin(palette.entries), std::end(palette.entries), gTextState.textPalette.begin(),
                 [](const PaletteEntry& e) { return TextPaletteEntry{e.red, e.green, e.blue, e.flag}; });
  PaletteStoreTruncate(index);
  return true;
}

// 13. Without every effect the game runs silent; boot goes on.
bool SoundEffects() {
  SoundEffectsLoad();
  BootProgressStep();
  return true;
}

bool DirectionTables() { return NeedAndStep(LoadDirectionTables()); }

bool UnitTypes() {
  gTypeLoaderHooks.bootProgressStep = BootProgressStep;
  return NeedAndStep(LoadUnitTypes(), kLineUnitTypesFailed);
}

bool DataTables() {
  const struct {
    bool (*load)();
    int line;
  } tables[] = {{LoadWeaponTable, kLineWeaponsFailed},
                {LoadMagicTable, kLineMagicFailed},
                {LoadUpgradeTable, kLineUpgradesFailed},
                {LoadItemTable, kLineItemsFailed}};
  for (const auto& table : tables) {
    if (!NeedAndStep(table.load(), table.line)) return false;
  }
  return true;
}

bool OverrideTables() {
  OverridesAlloc(OverrideCounts{});
  return true;
}

bool TerrainImages() { return NeedAndStep(LoadTerrainImages(), kLineTerrainFailed); }

bool SpriteGroups() {
  if (!Need(SystemSpriteGroupsLoad())) return false;
  // Berry bushes on the map draw from the first bush group.
  gResourceSpriteFirst = gSystemSpriteBases.bushes;
  return NeedAndStep(InterfaceSpriteGroups());
}

bool ProducerIndex() {
  gBootSpriteCount = gSpriteStore.count;
  if (gBootServices.aiBuildProducerIndex) gBootServices.aiBuildProducerIndex();
  return true;
}

// Steps 1-5, 6-10, 11-15 and 16-20.
constexpr bool (*kBootSteps[])() = {
    DisplayParts,    ClearSprites,       SetupFile,             StartMusic,     CheckScreenSize,
    FirstBootMovies, LoadingPictureShow, MenuMusicAndInputMode, MainPalette,    CursorImages,
    Fonts,           FontPalette,        SoundEffects,          DirectionTables, UnitTypes,
    DataTables,      OverrideTables,     TerrainImages,         SpriteGroups,   ProducerIndex,
};
static_assert(std::size(kBootSteps) == kBootStepCount);

}  // namespace

bool BootLoad() {
  for (bool (*step)() : kBootSteps) {
    if (!step()) return false;
    gBootServices.musicServe();
  }
  return true;
}

void BootLoadRelease() {
  GameFontsFree();
  SpriteStoreClear();
  PaletteStoreReset();
  gMainPalette = -1;
  gBootSpriteCount = 0;
}
