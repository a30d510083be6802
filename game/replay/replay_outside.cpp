/*
 * Holds the game-version callback, calls it when set and counts each request.
 */
#include "game/replay/replay_outside.h"

ReplayOutsideCalls gReplayOutside;
ReplayOutsideCounts gReplayOutsideCounts;

uint32_t ReplayGameVersion() {
  ++gReplayOutsideCounts.gameVersion;
  return gReplayOutside.gameVersion ? gReplayOutside.gameVersion() : 0;
}
