// Script texts compiled and then run: a few turns of a computer player in a
// small world, with new waves between some of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scripting/ai/ai_runner.h"
#include "scripting/ai/fuzz/ai_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AiFuzzWorld();
  AiStateClear();
  AiResetPlayer(0);
  gAiState.enemy[0] = 1;
  AiCompileText(std::string_view(reinterpret_cast<const char*>(data), size), 0);
  gAiState.scriptMember[0] = 0;
  for (int turn = 0; turn < 4; ++turn) {
    gMapHeaderBlock.tick = 16u * 8u * static_cast<uint32_t>(turn);
    if (turn == 2) ++gAiState.waveCount[0];
    AiRunScript(0);
  }
  return 0;
}
