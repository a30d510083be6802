/*
 * Turns a page's own sprite and sound numbers into store indexes by adding the marks taken when
 * the page was loaded, and does the slider arithmetic. UiSliderLayoutOf measures a slider from its
 * sprites, and the two functions after it work from that layout, one from position to value, the
 * other from value to thumb position.
 */
#include "w95_lib/ui_page/ui_page_parts.h"

#include <algorithm>

#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/sprite_store.h"

int32_t UiPageSpriteIndex(const UiPage& page, int32_t n) {
  if (n < 0 || n >= page.spriteCount || page.spriteMark < 0) return -1;
  return page.spriteMark + n;
}

int32_t UiPageSpriteWidth(const UiPage& page, int32_t n) {
  const SpriteHeader* slot = SpriteSlot(UiPageSpriteIndex(page, n));
  return slot ? slot->width : 0;
}

int32_t UiPageSpriteHeight(const UiPage& page, int32_t n) {
  const SpriteHeader* slot = SpriteSlot(UiPageSpriteIndex(page, n));
  return slot ? slot->height : 0;
}

void UiPagePlayControlSound(const UiPage& page, const UiControl& control, int32_t state) {
  if (!(control.flags & UI_CONTROL_SOUNDS)) return;
  // Any other state, hover for one, leaves this at -1 and plays nothing.
  int32_t n = -1;
  if (state == UI_STATE_NORMAL) {
    n = control.soundCancel;
  } else if (state == UI_STATE_PRESSED) {
    n = control.soundPress;
  }
  if (n < 0 || n >= page.soundCount || page.soundMark < 0) return;
  SoundPlay(page.soundMark + n, 0);
}

UiSliderLayout UiSliderLayoutOf(const UiPage& page, const UiControl& control) {
  UiSliderLayout s;
  s.vertical = (control.flags & UI_CONTROL_VERTICAL) != 0;
  auto size = [&](int32_t sprite) {
    return s.vertical ? UiPageSpriteHeight(page, sprite) : UiPageSpriteWidth(page, sprite);
  };
  s.low = s.vertical ? control.top : control.left;
  s.high = s.vertical ? control.bottom : control.right;
  s.trackStart = s.low + size(control.spriteDecrease);
  s.trackEnd = s.high - size(control.spriteIncrease);
  s.thumbSize = size(control.spriteThumb);
  return s;
}

bool UiSliderValueAt(const UiControl& control, const UiSliderLayout& layout, int32_t at, int32_t& value) {
  const int64_t room = int64_t{layout.trackEnd} - layout.trackStart - layout.thumbSize;
  if (control.sliderRange <= 0 || room <= 0) return false;
  // With a track from 10 to 110, a thumb of 20 and a range of 5, the room is 80: position 50 gives
  // 40 * 5 / 80 = 2, and position 110 gives 6, clamped to 4.
  const int64_t v = (int64_t{at} - layout.trackStart) * control.sliderRange / room;
  value = static_cast<int32_t>(std::clamp<int64_t>(v, 0, control.sliderRange - 1));
  return true;
}

int32_t UiSliderThumbAt(const UiControl& control, const UiSliderLayout& layout) {
  if (control.sliderRange <= 0) return layout.trackStart;
  const int64_t room = int64_t{layout.trackEnd} - layout.trackStart - layout.thumbSize;
  // With the same numbers, value 2 puts the thumb at 42 and the top value 4 at 74, short of the
  // last free place at 90.
  return static_cast<int32_t>(layout.trackStart + room * control.sliderValue / control.sliderRange);
}
