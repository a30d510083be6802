// What the input handling calls of the interface layout, the minimap and the
// input method. Filled at start-up; tests fill it with fakes.
#pragma once

#include <cstdint>

#include "game/input/counted_call.h"

struct InputLayoutCalls {
  CountedCall<void()> minimapDragFollow;
  CountedCall<void()> minimapDragEnd;
  // True when the minimap or the opaque interface picture took the click.
  CountedCall<bool(int32_t x, int32_t y)> minimapPress;
  CountedCall<bool(int32_t x, int32_t y)> minimapRightPress;
  CountedCall<bool(int32_t x, int32_t y)> overInterfacePanel;
  CountedCall<void(int32_t x, int32_t y)> viewCentreOn;
  CountedCall<void(int32_t screenWidth)> interfaceLayout;
  // The largest view position on this map.
  CountedCall<int32_t()> viewMaxX;
  CountedCall<int32_t()> viewMaxY;
  // The input method: the native-language mode restored (chat opens), its
  // mode remembered and the non-native mode set (chat closes), the text
  // being composed.
  CountedCall<void()> imeRestore;
  CountedCall<void()> imeRemember;
  CountedCall<const char*()> imeComposition;
};
extern InputLayoutCalls gInputLayoutCalls;

void InputLayoutCallsReset();
