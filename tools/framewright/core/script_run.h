// Runs a sprite script without a window, as "framewright script.spt" does:
// the script viewer's lines and the message boxes go to the given UI, and the
// run ends with the batch.
#pragma once

#include <string_view>

#include "tools/framewright/core/framewright_document.h"
#include "tools/framewright/core/framewright_ui.h"

struct ScriptRun {
  bool opened = false;  // the script could be read
  bool noClose = false; // the script said /noclose
  BatchResult batch;
  bool Succeeded() const { return opened && batch.Succeeded(); }
};

// `path` names the script below the game folder, as the names inside it are.
ScriptRun RunSpriteScript(std::string_view path, FramewrightUi& ui);
