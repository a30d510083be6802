// Seeds of the replay file's fuzzer: replays recorded from a short game
// played alone through the game loop, with its view track and without.
#include <cstdint>
#include <string>

#include "game/replay/tests/recorded_game.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  plat::ScopedManualClock clock;
  testsupport::FuzzCheck(replaytest::WriteScenarioMap(40));
  testsupport::FuzzCheck(replaytest::PlayLive(150, true, "seed.ply"));
  const std::string ply = testsupport::ReadFileBytes(testsupport::FuzzFolder() / "seed.ply");
  const std::string vpo = testsupport::ReadFileBytes(testsupport::FuzzFolder() / "seed.vpo");
  const auto input = [&ply](const std::string& view) {
    const uint32_t length = static_cast<uint32_t>(ply.size());
    return std::string(reinterpret_cast<const char*>(&length), 4) + ply + view;
  };
  testsupport::FuzzCheck(ply.size() + vpo.size() + 4 < (1u << 20));
  ReplayRecorderReset();
  MapContainerHooksReset();
  return {{"with_view.bin", input(vpo)}, {"without_view.bin", input("")}};
}
