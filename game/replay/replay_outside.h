// What recording and playback read of the program around them: the game
// version (the shell reads it at start-up). Each call is counted; unset, the
// version is 0.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct ReplayOutsideCalls {
  uint32_t (*gameVersion)() = nullptr;
};
TABLE_ENTRIES(ReplayOutsideCalls, gameVersion)
extern ReplayOutsideCalls gReplayOutside;
struct ReplayOutsideCounts {
  uint64_t gameVersion = 0;
};
extern ReplayOutsideCounts gReplayOutsideCounts;

uint32_t ReplayGameVersion();
