// What the click handlers ask of the button sound, the in-game pages and the
// replay's playback and sound track.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct SelectionUnbuiltCalls {
  NarrowEntry<void()> buttonSound;
  NarrowEntry<void(uint32_t button)> openPage;  // 404 menu, 405 chat, 406 alliances
  NarrowEntry<bool()> replayPlaying;
  NarrowEntry<void(bool paused)> replayPause;    // also pauses or resumes the sound track
  NarrowEntry<void(int32_t step)> replaySpeedStep;  // -1 or +1, kept within 0-6
  NarrowEntry<void()> replaySoundToggle;
  NarrowEntry<void()> replayFollowToggle;
};
TABLE_ENTRIES(SelectionUnbuiltCalls, buttonSound, openPage, replayPlaying, replayPause, replaySpeedStep, replaySoundToggle, replayFollowToggle)
extern SelectionUnbuiltCalls gSelectionUnbuiltCalls;
void SelectionUnbuiltCallsReset();
