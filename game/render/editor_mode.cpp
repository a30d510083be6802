/*
 * Starts with the mode off and the call table's entry null.
 */
#include "game/render/editor_mode.h"

bool gRenderEditorMode = false;
RenderEditorCalls gRenderEditorCalls;

void RenderEditorModeReset() {
  gRenderEditorMode = false;
  gRenderEditorCalls = {};
}
