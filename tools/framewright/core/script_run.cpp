/*
 * Opens one script in a core and document of its own, then runs its batch.
 */
#include "tools/framewright/core/script_run.h"

ScriptRun RunSpriteScript(std::string_view path, FramewrightUi& ui) {
  FramewrightCore core(ui);
  FramewrightDocument document(core);
  ScriptRun run;
  if (NameExtension(path) != ".spt" || !document.OnOpenDocument(path)) {
    ui.MessageBox(kNotSupportedText);
    return run;
  }
  run.opened = true;
  if (core.script.Pending()) run.batch = document.SpriteBatchRun();
  // Read after the batch, because /noclose takes effect as its line is read.
  run.noClose = core.script.NoClose();
  return run;
}
