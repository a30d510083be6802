// What the input handling calls of the interface layout, the minimap and the
// input method. Filled at start-up; tests fill it with fakes.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct InputLayoutCalls {
  NarrowEntry<void()> minimapDragFollow;
  NarrowEntry<void()> minimapDragEnd;
  // True when the minimap or the opaque interface picture took the click.
  NarrowEntry<bool(int32_t x, int32_t y)> minimapPress;
  NarrowEntry<bool(int32_t x, int32_t y)> minimapRightPress;
  NarrowEntry<bool(int32_t x, int32_t y)> overInterfacePanel;
  NarrowEntry<void(int32_t x, int32_t y)> viewCentreOn;
  NarrowEntry<void(int32_t screenWidth)> interfaceLayout;
  // The largest view position on this map.
  NarrowEntry<int32_t()> viewMaxX;
  NarrowEntry<int32_t()> viewMaxY;
  // The input method: the native-language mode restored (chat opens), its
  // mode remembered and the non-native mode set (chat closes), the text
  // being composed.
  NarrowEntry<void()> imeRestore;
  NarrowEntry<void()> imeRemember;
  NarrowEntry<const char*()> imeComposition;
};
TABLE_ENTRIES(InputLayoutCalls, minimapDragFollow, minimapDragEnd, minimapPress, minimapRightPress, overInterfacePanel, viewCentreOn, interfaceLayout, viewMaxX, viewMaxY, imeRestore, imeRemember, imeComposition)
extern InputLayoutCalls gInputLayoutCalls;

void InputLayoutCallsReset();
