// Seeds of the state fuzzer: a block as two reset computer players leave it,
// and the same block after their first 128 ticks.
#include <cstring>
#include <string>

#include "scripting/ai/ai_schedule.h"
#include "scripting/ai/fuzz/ai_fuzz_world.h"
#include "scripting/ai/fuzz/ai_state_seeds.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  AiFuzzWorld();
  AiStateClear();
  for (int p = 0; p < 2; ++p) {
    AiResetPlayer(p);
    gAiState.enemy[p] = 1 - p;
    AiCompileText(kAiFuzzScript, p);
    gAiState.scriptMember[p] = 0;
  }
  auto bytes = [] { return std::string(reinterpret_cast<const char*>(&gAiState), sizeof gAiState); };
  testsupport::FuzzSeeds seeds{{"reset_players", bytes()}};
  for (uint32_t tick = 1; tick <= 128; ++tick) {
    gMapHeaderBlock.tick = tick;
    AiTick();
  }
  seeds.push_back({"after_128_ticks", bytes()});
  return seeds;
}
