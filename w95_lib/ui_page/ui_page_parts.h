// What the page's loading, drawing and tracking share: page numbers turned
// into store indexes, the controls' sounds and the slider layout.
#pragma once

#include <cstdint>

#include "w95_lib/ui_page/ui_page.h"

// The sprite store index of page sprite `n`, or -1 when the page did not
// load that many sprites.
int32_t UiPageSpriteIndex(const UiPage& page, int32_t n);

// Width or height of page sprite `n`; 0 for none.
int32_t UiPageSpriteWidth(const UiPage& page, int32_t n);
int32_t UiPageSpriteHeight(const UiPage& page, int32_t n);

// The control's sound for `state` (flag UI_CONTROL_SOUNDS: state 0 plays
// `soundCancel`, state 1 `soundPress`), played once; nothing for a page sound
// the page did not load.
void UiPagePlayControlSound(const UiPage& page, const UiControl& control, int32_t state);

// A slider laid out along its own axis: x for a horizontal slider, y for one
// with UI_CONTROL_VERTICAL. The arrows and the thumb take their widths (or
// heights) from the page's own sprites.
struct UiSliderLayout {
  bool vertical = false;
  int32_t low = 0;   // left (top)
  int32_t high = 0;  // right (bottom)
  int32_t trackStart = 0;
  int32_t trackEnd = 0;
  int32_t thumbSize = 0;
};
UiSliderLayout UiSliderLayoutOf(const UiPage& page, const UiControl& control);

// The slider value at position `at` along the axis, clamped to 0 .. range - 1;
// false (no movement) when the range or the thumb's room is not positive.
bool UiSliderValueAt(const UiControl& control, const UiSliderLayout& layout, int32_t at, int32_t& value);

// Where the thumb starts along the axis for the control's value.
int32_t UiSliderThumbAt(const UiControl& control, const UiSliderLayout& layout);
