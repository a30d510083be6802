// The sound track as playback uses it: the music controller's one file
// stream by default; tests and runners without a device give a track of
// their own.
#pragma once

#include <cstdint>
#include <string_view>
#include "platform/records/table_entries.h"

struct ReplaySoundCalls {
  bool (*play)(std::string_view path);
  void (*stop)();
  void (*pause)();
  void (*resume)();
  bool (*playing)();
  void (*setVolume)(int32_t volume);
  int32_t (*position)();  // milliseconds
  int32_t (*length)();    // milliseconds
};
TABLE_ENTRIES(ReplaySoundCalls, play, stop, pause, resume, playing, setVolume, position, length)
extern ReplaySoundCalls gReplaySound;
// Back to the music controller's stream.
void ReplaySoundReset();
