#include "game/shell/engine.h"

#include "game/shell/primary_presenter.h"
#include "platform/clock/wait_gate.h"
#include "platform/display/dd_results.h"
#include "w95_lib/display/display.h"

namespace {
plat::HWND gEngineWindow = 0;
}  // namespace

bool EngineStart(plat::HWND mainWindow) {
  gEngineWindow = mainWindow;
  PrimaryPresenterInstall();
  return !plat::Failed(DisplayInit(mainWindow));
}

void EngineShutdown() {
  DisplayShutdown(gEngineWindow);
  PrimaryPresenterRemove();
  gEngineWindow = 0;
}

void EnginePresent() {
  plat::WaitPoint();
  gDisplayPresentFrame();
}
