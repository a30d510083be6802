#include "scripting/trigger_pass/trigger_pass.h"

#include "scripting/trigger_pass/trigger_actions.h"
#include "scripting/trigger_pass/trigger_conditions.h"
#include "scripting/trigger_pass/trigger_display.h"
#include "scripting/trigger_pass/trigger_unit_index.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/state/shared_checksum.h"

uint8_t TextSkipRequest = 0;
int32_t gTriggerCurrent = -1;
uint8_t gTriggerVictoryLatch = 0;
TriggerPassCounts gTriggerPassCounts;

namespace {

// The tick whose frame pass has run; none after a clear.
bool gFramePassRan = false;
uint32_t gFramePassTick = 0;

void DropDeadMembers() {
  for (TriggerTeam& team : gTriggerBlock.teams) {
    if (!team.inUse) continue;
    for (int32_t& member : team.members) {
      const uint32_t unit = MemberUnit(member);
      if (unit == 0 || UnitLiving(unit)) continue;
      member = 0;
      --team.memberCount;
    }
  }
}

// Walks the triggers of a phase once; the current trigger is restored after
// it, so a pass run from inside an action leaves the outer one as it was.
void RunPass(int32_t phase) {
  const uint32_t tick = gMapHeaderBlock.tick;
  DropDeadMembers();
  TriggerUnitIndexStale();
  const int32_t outer = gTriggerCurrent;
  for (int32_t i = 0; i < TRIGGER_COUNT; ++i) {
    TriggerRecord& r = gTriggerBlock.triggers[i];
    gTriggerCurrent = i;
    if (!r.inUse || !r.enabled || r.fired == 1 || TriggerActionPhase(r.action.code) != phase) continue;
    if (!TriggerTestCondition(r.condition)) continue;
    gTriggerCurrent = i;  // a condition runs no pass, but an action may
    const bool done = TriggerRunAction(r.action);
    TriggerUnitIndexStale();  // the action may have moved, made or handed over units
    if (!done) continue;
    if (r.keep != 1) {
      r.fired = 1;
      r.firedTick = tick;
    }
  }
  gTriggerCurrent = outer;
}

}  // namespace

void TriggerPass(int32_t phase) {
  if (phase == 1) {
    const uint32_t tick = gMapHeaderBlock.tick;
    if (gFramePassRan && gFramePassTick == tick) {
      ++gTriggerPassCounts.repeatedFramePasses;
      return;
    }
    gFramePassRan = true;
    gFramePassTick = tick;
    ++gTriggerPassCounts.framePasses;
    TriggerCountersGatherAnew();
  } else {
    ++gTriggerPassCounts.tickPasses;
  }
  RunPass(phase);
}

void TriggerGlideFramePass() {
  ++gTriggerPassCounts.glideFramePasses;
  RunPass(1);
}

void TriggerFramePassOfTick() { TriggerPass(1); }

void TriggerFrameDraw() {
  ++gTriggerPassCounts.drawPasses;
  TriggerDrawShownText();
  TextSkipRequest = 0;
}

void TriggerClearRuntime() {
  TriggerDisplayClear();
  TextSkipRequest = 0;
  gTriggerVictoryLatch = 0;
  gTriggerCurrent = -1;
  gFramePassRan = false;
  gFramePassTick = 0;
  gTriggerPassCounts = {};
}

void TriggerBlockShareInChecksum() { SharedChecksumAddBlock(&gTriggerBlock, TRIGGER_BLOCK_SIZE); }
