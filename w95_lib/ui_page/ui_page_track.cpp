#include <algorithm>
#include <cstring>

#include "platform/clock/clock.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/strings/string_routines.h"
#include "w95_lib/ui_page/ui_page.h"
#include "w95_lib/ui_page/ui_page_parts.h"

namespace {

constexpr char kCaret = '_';
constexpr uint8_t kTab = 9;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;

bool Inside(const UiControl& c, int32_t x, int32_t y) {
  return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

bool Valid(const UiPage& page, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < page.controls.size();
}

void SetState(UiControl& c, int32_t state, int32_t& newState) {
  if (c.state == state) return;
  c.state = state;
  newState = state;
}

// Text fields. While one is typed into, its text ends with the caret.

uint32_t TextLength(const UiControl& c) { return static_cast<uint32_t>(strnlen(c.text, UI_CONTROL_TEXT_BYTES)); }

void RemoveCaret(UiControl& c) {
  const uint32_t length = TextLength(c);
  if (length > 0 && c.text[length - 1] == kCaret) c.text[length - 1] = '\0';
}

void AppendCaret(UiControl& c) {
  uint32_t length = TextLength(c);
  // A text that fills the field gives up its last character for the caret.
  while (length + 2 > static_cast<uint32_t>(UI_CONTROL_TEXT_BYTES)) {
    StrDropLastChar(length, c.text);
    length = TextLength(c);
  }
  c.text[length] = kCaret;
  c.text[length + 1] = '\0';
}

// Puts `count` bytes in place of the caret, followed by a new caret, when the
// field has room for them: the text stays under the field's limit and inside
// its 512 bytes.
bool PutBytes(UiControl& c, const uint8_t* bytes, uint32_t count) {
  const uint32_t length = TextLength(c);
  const uint32_t at = (length > 0 && c.text[length - 1] == kCaret) ? length - 1 : length;
  const int64_t limit = UiControlTextLimit(c);
  if (!(limit - 1 > int64_t{length} + count - 1)) return false;
  if (at + count + 2 > static_cast<uint32_t>(UI_CONTROL_TEXT_BYTES)) return false;
  std::memcpy(c.text + at, bytes, count);
  c.text[at + count] = kCaret;
  c.text[at + count + 1] = '\0';
  return true;
}

// One character byte typed into the text field. A double-byte character goes
// in whole or not at all: its lead byte only when both bytes fit, and its
// trail byte follows the lead it belongs to.
void TypeByte(UiPage& page, UiControl& c, uint8_t ch) {
  if (page.textLeadState == 2) {  // the trail of a character that did not fit
    page.textLeadState = 0;
    return;
  }
  if (page.textLeadState == 1) {
    page.textLeadState = 0;
    PutBytes(c, &ch, 1);
    return;
  }
  if (ch >= 0x80) {
    // Room for the character's two bytes is made sure of now; the lead goes
    // in alone and the trail takes the room left behind it.
    const uint8_t pair[2] = {ch, 0};
    const uint32_t length = TextLength(c);
    const int64_t limit = UiControlTextLimit(c);
    const bool room = limit - 1 > int64_t{length} + 1 && length + 3 <= static_cast<uint32_t>(UI_CONTROL_TEXT_BYTES);
    page.textLeadState = room && PutBytes(c, pair, 1) ? 1 : 2;
    return;
  }
  PutBytes(c, &ch, 1);
}

// Typing a character ends before its trail byte came (CR, ESC, or the end of
// the typing): its lead byte leaves the text, so no half character stays in
// it and the next byte typed starts a character of its own.
void DropPendingLead(UiPage& page, UiControl& c) {
  if (page.textLeadState == 1) {
    const uint32_t length = TextLength(c);
    const bool caret = length > 0 && c.text[length - 1] == kCaret;
    const uint32_t end = caret ? length - 1 : length;
    if (end > 0 && static_cast<uint8_t>(c.text[end - 1]) >= 0x80) {
      c.text[end - 1] = caret ? kCaret : '\0';
      c.text[end] = '\0';
    }
  }
  page.textLeadState = 0;
}

// Backspace: the whole character before the caret goes.
void Backspace(UiPage& page, UiControl& c) {
  page.textLeadState = 0;
  const uint32_t length = TextLength(c);
  if (length < 2) return;
  RemoveCaret(c);
  StrDropLastChar(TextLength(c), c.text);
  AppendCaret(c);
}

bool KeyEvent(UiPage& page, uint32_t value, int32_t& controlIndex, int32_t& newState) {
  const uint8_t scan = static_cast<uint8_t>(value & 0xFF);
  const uint8_t ch = static_cast<uint8_t>(value >> 8);

  if (page.textEntry && Valid(page, page.textControl)) {
    UiControl& field = page.controls[static_cast<size_t>(page.textControl)];
    if (ch == 0 || ch == kTab) return false;
    if (ch == kBackspace) {
      Backspace(page, field);
      return false;
    }
    if (ch != kReturn && ch != kEscape) {
      TypeByte(page, field, ch);
      return false;
    }
    DropPendingLead(page, field);
  }

  const uint8_t upper = (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
  for (size_t i = 0; i < page.controls.size(); ++i) {
    UiControl& c = page.controls[i];
    const bool match = (upper != 0 && static_cast<uint8_t>(c.hotChar) == upper) || (scan != 0 && c.hotKey == scan);
    if (!match) continue;
    if (c.state != UI_STATE_DISABLED && c.state != UI_STATE_PRESSED) {
      c.state = UI_STATE_PRESSED;
      newState = UI_STATE_PRESSED;
      controlIndex = static_cast<int32_t>(i);
      UiPagePlayControlSound(page, c, c.state);
      return true;
    }
    if (c.state == UI_STATE_PRESSED) {
      c.state = UI_STATE_NORMAL;
      newState = UI_STATE_NORMAL;
    }
  }
  return false;
}

// The position along the slider's axis that the pointer gives the value.
int32_t PointerAlong(const UiSliderLayout& s) {
  return s.vertical ? gInputState.mouseY.load() : gInputState.mouseX.load();
}

void ClampSliderValue(UiControl& c) {
  if (c.sliderRange <= 0) return;
  if (c.sliderValue < 0) c.sliderValue = 0;
  if (c.sliderValue > c.sliderRange - 1) c.sliderValue = c.sliderRange - 1;
}

// A press on a slider at (x, y): which part is held. Sliders are laid out
// along their own axis.
void SliderPress(UiPage& page, int32_t index, int32_t x, int32_t y) {
  UiControl& c = page.controls[static_cast<size_t>(index)];
  c.sliderAction = 0;
  page.sliderActive = 1;
  page.sliderControl = index;
  page.sliderTime = plat::ActiveClock().Now();

  const UiSliderLayout s = UiSliderLayoutOf(page, c);
  const int32_t along = s.vertical ? y : x;
  const int32_t across = s.vertical ? x : y;
  const int32_t acrossLow = s.vertical ? c.left : c.top;
  const int32_t acrossHigh = s.vertical ? c.right : c.bottom;
  int32_t action = 0;
  if (along >= s.low && along <= s.trackStart - 1) {
    action = UI_SLIDER_DECREASE;
  } else if (along >= s.trackEnd + 1 && along <= s.high) {
    action = UI_SLIDER_INCREASE;
  } else if (along >= s.trackStart && along < s.trackEnd && across > acrossLow && across < acrossHigh) {
    action = UI_SLIDER_THUMB;
    int32_t value = 0;
    if (UiSliderValueAt(c, s, PointerAlong(s), value)) c.sliderValue = value;
  } else {
    page.sliderActive = 0;
  }
  c.sliderAction = action;
  page.sliderPart = action;
  ClampSliderValue(c);
}

// A slider held without an event: while the pointer stays on it, an arrow
// steps the value once every track length / range milliseconds and the thumb
// follows the pointer.
void SliderHold(UiPage& page) {
  if (!page.sliderActive) return;
  if (!Valid(page, page.sliderControl)) {
    page.sliderActive = 0;
    return;
  }
  UiControl& c = page.controls[static_cast<size_t>(page.sliderControl)];
  if (!Inside(c, gInputState.mouseX.load(), gInputState.mouseY.load())) {
    c.sliderAction = 0;
  } else {
    c.sliderAction |= page.sliderPart;
  }
  const UiSliderLayout s = UiSliderLayoutOf(page, c);
  const uint32_t now = plat::ActiveClock().Now();
  auto stepDue = [&] {
    if (c.sliderRange <= 0) return false;
    const uint32_t interval = static_cast<uint32_t>(s.trackEnd - s.trackStart) / static_cast<uint32_t>(c.sliderRange);
    return now - page.sliderTime > interval;
  };
  switch (c.sliderAction) {
    case UI_SLIDER_DECREASE:
      if (stepDue()) {
        c.sliderValue = c.sliderValue - 1;
        page.sliderTime = now;
      }
      break;
    case UI_SLIDER_INCREASE:
      if (stepDue()) {
        c.sliderValue = c.sliderValue + 1;
        page.sliderTime = now;
      }
      break;
    case UI_SLIDER_THUMB: {
      int32_t value = 0;
      if (UiSliderValueAt(c, s, PointerAlong(s), value)) c.sliderValue = value;
      break;
    }
    default:
      break;
  }
  ClampSliderValue(c);
}

void LeftDown(UiPage& page, int32_t x, int32_t y, int32_t& newState) {
  for (size_t i = 0; i < page.controls.size(); ++i) {
    UiControl& c = page.controls[i];
    if (c.state == UI_STATE_DISABLED || !Inside(c, x, y)) continue;
    page.pressedControl = static_cast<int32_t>(i);
    c.state = UI_STATE_PRESSED;
    newState = UI_STATE_PRESSED;
    if (c.flags & UI_CONTROL_SLIDER) SliderPress(page, static_cast<int32_t>(i), x, y);
    UiPagePlayControlSound(page, c, c.state);
    return;
  }
}

bool LeftUp(UiPage& page, int32_t& controlIndex, int32_t& newState) {
  if (page.textEntry) {
    if (Valid(page, page.textControl)) {
      UiControl& field = page.controls[static_cast<size_t>(page.textControl)];
      DropPendingLead(page, field);
      RemoveCaret(field);
    }
    page.textEntry = 0;
    page.textLeadState = 0;
  }
  page.sliderActive = 0;
  if (!Valid(page, page.pressedControl)) return false;

  const int32_t index = page.pressedControl;
  UiControl& c = page.controls[static_cast<size_t>(index)];
  c.sliderAction = 0;
  UiPagePlayControlSound(page, c, c.state);
  controlIndex = index;
  const int32_t was = c.state;
  c.state = UI_STATE_NORMAL;
  newState = UI_STATE_NORMAL;
  page.pressedControl = -1;

  if (c.flags & UI_CONTROL_TEXT_FIELD) {
    AppendCaret(c);
    page.textControl = index;
    page.textEntry = 1;
    page.textLeadState = 0;
  }
  return was == UI_STATE_PRESSED;
}

// Without an event: hover on every control the pointer is over, and the
// pressed control pressed only while the pointer is on it.
void HoverPass(UiPage& page, int32_t& newState) {
  const int32_t x = gInputState.mouseX.load();
  const int32_t y = gInputState.mouseY.load();
  for (size_t i = 0; i < page.controls.size(); ++i) {
    UiControl& c = page.controls[i];
    if (c.state == UI_STATE_DISABLED || static_cast<int32_t>(i) == page.pressedControl) continue;
    SetState(c, Inside(c, x, y) ? UI_STATE_HOVER : UI_STATE_NORMAL, newState);
  }
  if (Valid(page, page.pressedControl)) {
    UiControl& c = page.controls[static_cast<size_t>(page.pressedControl)];
    SetState(c, Inside(c, x, y) ? UI_STATE_PRESSED : UI_STATE_NORMAL, newState);
  }
}

bool HandleEvent(UiPage& page, int32_t& controlIndex, int32_t& newState) {
  const CurrentInputEvent& e = gInputState.current;
  if (e.kind == kInputEventKey) return KeyEvent(page, e.keyValue, controlIndex, newState);
  if (e.kind != kInputEventMouse) return false;
  if (e.mouseEvent == kMouseLeftDown) {
    LeftDown(page, e.x, e.y, newState);
    return false;
  }
  if (e.mouseEvent == kMouseLeftUp) return LeftUp(page, controlIndex, newState);
  return false;
}

}  // namespace

bool UiPageTrack(UiPage& page, int32_t& controlIndex, int32_t& newState) {
  if (gLibHooks.MusicTick) gLibHooks.MusicTick();
  bool activated = false;
  if (InputEventPending()) {
    InputNextEvent();
    activated = HandleEvent(page, controlIndex, newState);
  } else {
    HoverPass(page, newState);
    SliderHold(page);
  }
  plat::ActiveClock().Sleep(1);
  return activated;
}

namespace {
// The page loops' frames (they run on the game thread only).
uint32_t gPageFrameAt = 0;
bool gPageFrameDrawn = false;
}  // namespace

void UiPageFrameRestart() { gPageFrameDrawn = false; }

bool UiPageFrameDue() {
  uint32_t& lastFrame = gPageFrameAt;
  bool& drawn = gPageFrameDrawn;
  const uint32_t now = plat::ActiveClock().Now();
  // A clock set back (another test's clock) starts afresh.
  const bool inFrame = plat::TimeReached(now, lastFrame) && !plat::TimeReached(now, lastFrame + kUiPageFrameMs);
  if (drawn && inFrame) return false;
  lastFrame = now;
  drawn = true;
  return true;
}

void UiPageWaitForFrameOrInput() {
  if (InputEventPending()) return;
  const uint32_t left = gPageFrameAt + kUiPageFrameMs - plat::ActiveClock().Now();
  if (static_cast<int32_t>(left) <= 0) return;
  plat::ActiveClock().Sleep(std::min(left, kUiPageIdleStepMs));
}

void UiPageRunModal(UiPage& page, int32_t& controlIndex, int32_t& newState) {
  UiPageFrameRestart();
  while (!UiPageTrack(page, controlIndex, newState)) {
    if (!UiPageFrameDue()) {
      UiPageWaitForFrameOrInput();
      continue;
    }
    UiPageDraw(page, nullptr);
    // The cursor's present, with or without cursor surfaces, so that screen
    // shots are taken here too.
    DisplayPresentFrame();
  }
}
