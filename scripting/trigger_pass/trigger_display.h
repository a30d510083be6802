// What the trigger actions show: the view glides and the texts of actions 1
// and 34. The view and the shown text are local state: they change what one
// machine shows and plays, never the world or the block beyond what the
// actions themselves write alike everywhere.
#pragma once

#include <cstdint>

#include "scripting/triggers/trigger_block.h"

// The glides of actions 0, 25 and 110, each with its own guard. The local
// player's glide (110) runs on that player's machine only, so it touches
// nothing shared: its frames only draw.
enum TriggerGlide : int32_t { GLIDE_LOCATION = 0, GLIDE_TEAM = 1, GLIDE_LOCAL = 2, GLIDE_COUNT = 3 };

// Glides the view to map pixel (x, y): up to 40 halving steps, each with a
// frame pass and a frame drawn (when there is a renderer), then a last step
// onto the point. A glide already running (reached again from one of
// its own frames) returns at once; the location glide then ends its trigger.
// A glide running in the tick pass must be the local one: its frames run no
// frame pass of their own.
void TriggerViewGlide(TriggerGlide glide, int32_t x, int32_t y);
void TriggerViewCentreOn(int32_t x, int32_t y);
void TriggerGlideGuardsClear();

// A text action's evaluation for the current trigger: a new text replaces
// the shown one (whose trigger is marked fired); the shown text counts the
// ticks it stays, 80 + bytes / 2, and keeps its trigger running until then.
struct TriggerTextRequest {
  const char* text;  // NUL-terminated inside the parameter area
  int32_t x, y;
  bool withVoice;
  int32_t voice;
  bool skipNew;  // a skip asked before the text first shows ends it too
};
void TriggerShowText(const TriggerTextRequest& request);
// Draws the shown text, taking a skip request (hides it and stops its voice).
void TriggerDrawShownText();
// Action 89: a label and a count drawn with the text display's fonts at
// (x, y) on every frame until the next frame pass; each frame pass gathers
// them anew from the triggers that keep themselves.
void TriggerShowCounter(const char* label, int32_t value, int32_t x, int32_t y);
void TriggerCountersGatherAnew();
// The label of action 89 with its count: at most 79 bytes.
inline constexpr int32_t TRIGGER_COUNTER_TEXT_MAX = 79;

// Forgets the shown text, the counters and the glide guards.
void TriggerDisplayClear();

// The line height of the text font, kept for tests.
int32_t TriggerTextLineHeight();
