// Script texts compiled and then run: a few turns of a computer player in a
// small world, with new waves between some of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "scripting/ai/ai_runner.h"
#include "scripting/ai/fuzz/ai_fuzz_world.h"
#include "w95_lib/services/game_folder.h"

// LOAD_SCENARIO looks its archive up in the game folder, up to a turn's
// record limit each turn: an empty folder keeps each look-up to a few calls.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fen_fuzz_ai_script";
  std::filesystem::create_directories(folder);
  SetGameFolder(folder);
  return 0;
}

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
