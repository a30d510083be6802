/*
 * Holds the single call table and wraps its two answering entries, counting a call only when the
 * entry is set.
 */
#include "game/frontend/menu/front_end_calls.h"

FrontEndCalls gFrontEndCalls;

void FrontEndCallsReset() { gFrontEndCalls = FrontEndCalls{}; }

uint32_t FrontEndGameVersion() {
  if (!gFrontEndCalls.gameVersion) return 0;
  ++gFrontEndCalls.calls;
  return gFrontEndCalls.gameVersion();
}

bool FrontEndStageStart() {
  if (!gFrontEndCalls.stageStart) return false;
  ++gFrontEndCalls.calls;
  return gFrontEndCalls.stageStart();
}
