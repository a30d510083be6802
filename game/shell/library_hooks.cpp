#include "game/shell/library_hooks.h"

#include "game/render/building_draw.h"
#include "game/render/fog_tiles.h"
#include "game/render/render_calls.h"
#include "game/render/unit_draw.h"
#include "game/shell/screen_setup.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/text/text_tables.h"
#include "world/services/game_hooks.h"
#include "world/types/type_loader_hooks.h"

void FenholdFatalArchiveReport(int captionLine) {
  if (captionLine >= 0) gAppContext.caption = gMessageLines.Line(static_cast<uint32_t>(captionLine));
  ArchiveFatalReport();
}

void InstallLibraryHooks() {
  gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  gLibHooks.FatalArchiveReport = FenholdFatalArchiveReport;
  // The unit loaders read and flip the setup's sprite-set word and save the
  // setup after a flip.
  gTypeLoaderHooks.spriteSetWord = SetupSpriteSetWord();
  gTypeLoaderHooks.setupDataWrite = SetupDataWrite;
  // The world's fog layer shades its cells through the renderer.
  gWorldGameHooks.drawFogTileShade = DrawFogTileShade;
  // The frame's unit passes and the drawers of units and remembered buildings.
  gRenderFrameCalls.drawUnits = DrawUnits;
  gRenderFrameCalls.drawDyingUnits = DrawDyingUnits;
  gRenderFrameCalls.drawUnitRecord = DrawUnitRecord;
  gRenderFrameCalls.drawRememberedBuilding = DrawRememberedBuilding;
}
