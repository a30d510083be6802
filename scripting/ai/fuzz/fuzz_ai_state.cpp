// "AI" members staged: a block that passes the load's check is put in force
// and the computer players then run their first 128 ticks on it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "scripting/ai/ai_schedule.h"
#include "scripting/ai/fuzz/ai_fuzz_world.h"
#include "scripting/ai/fuzz/ai_state_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > AI_STATE_SIZE) return 0;  // the load refuses it
  AiState staged;
  std::memset(&staged, 0, sizeof staged);
  std::memcpy(&staged, data, size);
  std::string field;
  if (!AiStateCheck(staged, field)) return 0;
  AiFuzzWorld();
  std::memcpy(&gAiState, &staged, sizeof staged);
  for (int p = 0; p < 2; ++p) {
    AiCompileText(kAiFuzzScript, p);
    if (gAiState.scriptMember[p] != -1) gAiState.scriptMember[p] = 0;
  }
  for (uint32_t tick = 1; tick <= 128; ++tick) {
    gMapHeaderBlock.tick = tick;
    AiTick();
  }
  return 0;
}
