// The map editor draws the world with the game's unit drawing in an editor
// mode: it has no fog of war, shows every cloaked unit it draws unmirrored as
// translucent, and hands unit names to its map view's label list instead of
// drawing them with the bitmap font.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

extern bool gRenderEditorMode;

// What the editor mode asks of the editor's map view. Unset entries drop what
// they are given.
struct RenderEditorCalls {
  // A unit's name (CP949, at most 20 bytes) centred at screen (x, y); the map
  // view's label list keeps the first 100 of a frame.
  void (*addMapLabel)(const char* text, int32_t x, int32_t y) = nullptr;
};
TABLE_ENTRIES(RenderEditorCalls, addMapLabel)
inline constexpr int32_t RENDER_EDITOR_CALL_COUNT = 1;
static_assert(sizeof(RenderEditorCalls) == RENDER_EDITOR_CALL_COUNT * sizeof(void (*)()));
extern RenderEditorCalls gRenderEditorCalls;

// Leaves the editor mode and empties the table (tests).
void RenderEditorModeReset();
