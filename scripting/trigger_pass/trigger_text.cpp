/*
 * Keeps the one text and the counters that triggers put on screen. The evaluating pass reaches
 * TriggerShowText, which starts or ages the text and steers its trigger through `keep`, `inUse`
 * and `fired`. The renderer reaches TriggerDrawShownText, which reads the same gShown but at most
 * hides the text and stops its voice. Owner and counter go on unchanged by that, so a skip or an
 * ended voice on one machine leaves the trigger block alike on all.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "scripting/trigger_pass/trigger_display.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_state.h"

namespace {

constexpr int32_t kWideFontSlot = 3;
constexpr int32_t kNarrowFontSlot = 2;
constexpr uint32_t kBaseTicks = 80;

struct ShownText {
  int32_t owner = -1;  // the trigger whose text shows, -1 none
  char text[TRIGGER_ACTION_BYTES + 1] = {};
  uint32_t duration = 0;
  uint32_t counter = 0;   // ticks shown
  uint32_t lastTick = 0;  // the tick the counter last moved
  int32_t x = 0, y = 0;
  bool withVoice = false;
  int32_t voice = 0;
  bool hidden = false;  // skipped, or its voice has ended: shown no more here
  bool skipWaits = false;  // a skip asked before the text first showed does not end it
};
ShownText gShown;
int32_t gLineHeight = 0;

struct ShownCounter {
  char text[TRIGGER_COUNTER_TEXT_MAX + 1];
  int32_t x, y;
};
std::vector<ShownCounter> gCounters;

// Draws the text's CR LF lines from (x, y) with the text fonts and a shadow.
void DrawLines(const char* text, int32_t x, int32_t y) {
  FontSelectWide(kWideFontSlot);
  FontSelectNarrow(kNarrowFontSlot);
  gLineHeight = gTextState.wideFont.height;
  const int32_t savedShadow = gTextState.shadowOn;
  gTextState.shadowOn = 1;
  gTextState.textX = x;
  gTextState.textY = y;
  // FontDrawLine returns where the next line begins; x goes back to the margin because drawing may
  // have moved it.
  for (const char* line = text; *line != '\0';) {
    line = FontDrawLine(line);
    gTextState.textX = x;
    gTextState.textY += gLineHeight;
  }
  gTextState.shadowOn = savedShadow;
}

bool SoundAvailable() {
  if (gTriggerServices.soundAvailable) return gTriggerServices.soundAvailable();
  ++gTriggerServiceMisses.soundAvailable;
  return false;
}
bool VoicePlaying(int32_t voice) {
  if (gTriggerServices.dialogVoiceIsPlaying) return gTriggerServices.dialogVoiceIsPlaying(voice);
  ++gTriggerServiceMisses.dialogVoice;
  return false;
}
void VoicePlay(int32_t voice) {
  if (gTriggerServices.dialogVoicePlay) gTriggerServices.dialogVoicePlay(voice);
  else ++gTriggerServiceMisses.dialogVoice;
}
void VoiceStop(int32_t voice) {
  if (gTriggerServices.dialogVoiceStop) gTriggerServices.dialogVoiceStop(voice);
  else ++gTriggerServiceMisses.dialogVoice;
}

}  // namespace

void TriggerShowText(const TriggerTextRequest& request) {
  TriggerRecord* current = TriggerAt(gTriggerCurrent);
  if (!current) return;
  const uint32_t tick = gMapHeaderBlock.tick;
  if (gShown.owner == gTriggerCurrent) {
    // Ages the text at most once a tick, since a glide's frame passes can run the same trigger
    // several times within one.
    if (tick != gShown.lastTick) {
      ++gShown.counter;
      gShown.lastTick = tick;
    }
  } else {
    // The displaced trigger was held by `keep` = 1; marking it fired stops the pass from running
    // it again and taking the screen back.
    if (TriggerRecord* previous = TriggerAt(gShown.owner)) previous->fired = 1;
    gShown = {};
    gShown.owner = gTriggerCurrent;
    // The buffer is one byte longer than the copy and was just zeroed, so a text of full length
    // still ends in a zero.
    std::strncpy(gShown.text, request.text, TRIGGER_ACTION_BYTES);
    // Longer texts stay longer: 40 characters give 40 / 2 + 80 = 100 ticks.
    gShown.duration = static_cast<uint32_t>(std::strlen(gShown.text)) / 2 + kBaseTicks;
    gShown.lastTick = tick;
    gShown.x = request.x;
    gShown.y = request.y;
    gShown.withVoice = request.withVoice && SoundAvailable();
    gShown.voice = request.voice;
    gShown.skipWaits = !request.skipNew;
    if (gShown.withVoice && !VoicePlaying(gShown.voice)) VoicePlay(gShown.voice);
  }
  if (gShown.counter >= gShown.duration) {
    current->keep = 0;
    current->inUse = 0;
    gShown.owner = -1;
  } else {
    // RunPass reads `keep` after the action, so 1 leaves the trigger unfired and it comes back to
    // age its text.
    current->keep = 1;
  }
}

namespace {

void DrawShownText() {
  if (gShown.owner < 0 || gShown.hidden) return;
  // The first draw uses up the wait and ignores a pending request; TriggerFrameDraw then clears
  // that request, so only a later one hides the text.
  if (gShown.skipWaits) {
    gShown.skipWaits = false;
  } else if (TextSkipRequest) {
    TextSkipRequest = 0;
    gShown.hidden = true;
    if (gShown.withVoice && VoicePlaying(gShown.voice)) VoiceStop(gShown.voice);
    return;
  }
  // A text spoken by a voice leaves the screen when the voice ends.
  if (gShown.withVoice && !VoicePlaying(gShown.voice)) {
    gShown.hidden = true;
    return;
  }
  DrawLines(gShown.text, gShown.x, gShown.y);
}

}  // namespace

void TriggerDrawShownText() {
  for (const ShownCounter& c : gCounters) DrawLines(c.text, c.x, c.y);
  DrawShownText();
}

void TriggerShowCounter(const char* label, int32_t value, int32_t x, int32_t y) {
  ShownCounter c{{}, x, y};
  // A label too long for the buffer is cut, and the number's digits go first.
  std::snprintf(c.text, sizeof c.text, "%s%d", label, value);
  gCounters.push_back(c);
}

void TriggerCountersGatherAnew() { gCounters.clear(); }

void TriggerDisplayClear() {
  gShown = {};
  gCounters.clear();
  TriggerGlideGuardsClear();
}

// 0 until DrawLines has first run, then the height of the wide font.
int32_t TriggerTextLineHeight() { return gLineHeight; }
