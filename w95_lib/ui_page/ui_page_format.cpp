/*
 * Makes blank control records, and bounds the text and text limit of existing ones.
 */
#include "w95_lib/ui_page/ui_page_format.h"

#include <algorithm>
#include <cstring>

UiControl UiControlBlank() {
  UiControl c;
  std::memset(&c, 0, sizeof c);
  c.state = UI_STATE_NORMAL;
  // Zero would name the page's first sprite, so "none" has to be -1.
  c.spriteNormal = c.spriteHover = c.spritePressed = c.spriteDisabled = -1;
  c.soundCancel = c.soundPress = -1;
  c.animationBlock = -1;
  c.spriteTrack = c.spriteDecrease = c.spriteDecreaseHeld = -1;
  c.spriteIncrease = c.spriteIncreaseHeld = c.spriteThumb = -1;
  return c;
}

int32_t UiControlTextLimit(const UiControl& control) {
  return std::clamp(control.textLimit, 0, UI_CONTROL_TEXT_BYTES);
}

void UiControlSanitise(UiControl& control) {
  // Text that fills all 512 bytes loses its last one.
  control.text[UI_CONTROL_TEXT_BYTES - 1] = '\0';
  control.textLimit = UiControlTextLimit(control);
}
