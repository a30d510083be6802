/*
 * Connects the trigger passes to the world step's two hooks and moves the trigger block between
 * memory and a file as raw bytes. The hooks work on the global block, so it has to be filled
 * before the first step runs.
 */
#include "game/worldrun/trigger_scenario.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/triggers/trigger_block.h"
#include "world/runner/world_step.h"

namespace {
// Lives at file scope because the framePass lambda captures nothing and reads it on each call.
int gFrames = 1;
}  // namespace

void TriggerScenarioPlugIn(int frames) {
  gFrames = frames;
  TriggerBlockShareInChecksum();
  gWorldStepTriggerHooks.tickPass = [] { TriggerPass(0); };
  gWorldStepTriggerHooks.framePass = [] {
    TriggerFramePassOfTick();
    for (int f = 0; f < gFrames; ++f) TriggerFrameDraw();
  };
}

bool TriggerScenarioWrite(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&gTriggerBlock), TRIGGER_BLOCK_SIZE);
  // The flush pushes out buffered bytes, so a failed open, write or flush all show in this one
  // test.
  if (out.flush()) return true;
  error = path + ": cannot write the trigger block";
  return false;
}

bool TriggerScenarioRead(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  TriggerBlockReset();
  in.read(reinterpret_cast<char*>(&gTriggerBlock), TRIGGER_BLOCK_SIZE);
  // The byte count rejects a file that is too short, the peek one that is even a byte too long.
  if (in.gcount() == static_cast<std::streamsize>(TRIGGER_BLOCK_SIZE) && in.peek() == std::ifstream::traits_type::eof())
    return true;
  error = path + ": not a trigger block of " + std::to_string(TRIGGER_BLOCK_SIZE) + " bytes";
  return false;
}

void TriggerScenarioPrintCounts() {
  int fired = 0;
  for (const TriggerRecord& r : gTriggerBlock.triggers) fired += r.fired != 0;
  std::printf("# triggers fired %d, special counts:", fired);
  for (int32_t c : gTriggerBlock.specialCounts) std::printf(" %d", c);
  std::printf("\n# trigger passes: tick %" PRIu64 ", frame %" PRIu64 ", repeated %" PRIu64 ", drawn %" PRIu64 "\n",
              gTriggerPassCounts.tickPasses, gTriggerPassCounts.framePasses, gTriggerPassCounts.repeatedFramePasses,
              gTriggerPassCounts.drawPasses);
}
