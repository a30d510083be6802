#include "game/shell/engine.h"

#include "game/shell/primary_presenter.h"
#include "platform/display/dd_results.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/sound/sound_channels.h"

namespace {
plat::HWND gEngineWindow = 0;
}  // namespace

bool EngineStart(plat::HWND mainWindow) {
  gEngineWindow = mainWindow;
  PrimaryPresenterInstall();
  if (plat::Failed(DisplayInit(mainWindow))) return false;
  // A machine without a working sound device plays the game silent.
  SoundInit();
  return true;
}

void EngineShutdown() {
  SoundShutdown();
  CursorHide();
  CursorReleaseSurfaces();
  DisplayShutdown(gEngineWindow);
  PrimaryPresenterRemove();
  gEngineWindow = 0;
}
