// What the click handlers ask of the button sound, the in-game pages and the
// replay's playback and sound track.
#pragma once

#include <cstdint>

struct SelectionUnbuiltCalls {
  void (*buttonSound)() = nullptr;
  void (*openPage)(uint32_t button) = nullptr;  // 404 menu, 405 chat, 406 alliances
  bool (*replayPlaying)() = nullptr;
  void (*replayPause)(bool paused) = nullptr;    // also pauses or resumes the sound track
  void (*replaySpeedStep)(int32_t step) = nullptr;  // -1 or +1, kept within 0-6
  void (*replaySoundToggle)() = nullptr;
  void (*replayFollowToggle)() = nullptr;
  uint32_t calls = 0;
};
extern SelectionUnbuiltCalls gSelectionUnbuiltCalls;
void SelectionUnbuiltCallsReset();
