// The trigger pass: walks the 1,024 triggers of the block in slot order,
// tests each eligible trigger's condition and runs its action. The tick pass
// (phase 0) runs inside the simulation step; the frame pass (phase 1) holds
// the view glides and the texts shown on screen.
//
// Both passes write the block, so both must run alike on every machine,
// whatever each draws: the frame pass that changes the block runs once a
// tick at the end of the step (`TriggerFramePassOfTick`), drawn or not, and
// the renderer's pass of every drawn frame (`TriggerFrameDraw`) only draws
// the shown text and takes the skip request. A second frame pass in one tick
// changes nothing, except the passes that a view glide of the tick's frame
// pass runs for each of its frames, which every machine runs alike.
#pragma once

#include <cstdint>

#include "scripting/triggers/trigger_block.h"

// Set by the in-game keyboard when the player asks to skip the shown text;
// taken by the renderer's frame pass, which clears it after every frame.
extern uint8_t TextSkipRequest;

// The evaluating pass of a phase (0 tick, 1 frame). Dead members leave their
// teams first; every trigger in use, enabled, not fired and of this phase
// whose condition holds runs its action, and is marked fired at the current
// tick unless its `keep` (read after the action) is 1. The frame pass runs
// at most once a tick.
void TriggerPass(int32_t phase);
// The frame pass of the tick just stepped: the game loop's last step.
void TriggerFramePassOfTick();
// The frame pass of one frame of a view glide, run from inside the tick's
// frame pass: a trigger that reaches its own glide again meets the glide's
// guard (the location glide then ends its trigger).
void TriggerGlideFramePass();
// The renderer's frame pass: draws the shown text, lets a skip request hide
// it (and stop its voice), then clears the request. Changes no trigger.
void TriggerFrameDraw();

// The trigger being evaluated (-1 outside a pass), and the victory latch.
extern int32_t gTriggerCurrent;
extern uint8_t gTriggerVictoryLatch;

// Clears the shown text and its owner, the skip request, the victory latch
// and the pass's own notes; run when a game starts or a map or game loads.
void TriggerClearRuntime();

// Registers the block with the world's shared checksum: every machine of a
// game computes it alike. Programs that run triggers call it at start-up.
void TriggerBlockShareInChecksum();

// Passes made, for tests and runners: evaluating passes of each phase, frame
// passes that found the tick's pass done, renderer passes and the passes of
// the glides' frames.
struct TriggerPassCounts {
  uint64_t tickPasses = 0, framePasses = 0, repeatedFramePasses = 0, drawPasses = 0, glideFramePasses = 0;
};
extern TriggerPassCounts gTriggerPassCounts;
