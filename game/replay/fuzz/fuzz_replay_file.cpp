// Arbitrary bytes as a replay from outside with its view track: the input is
// a u32 length, that many bytes of the ".ply" file, and the ".vpo" file. A
// refused replay must change nothing of the world; an accepted one plays
// 100 ticks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/replay/tests/recorded_game.h"
#include "platform/clock/manual_clock.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/shared_checksum.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
constexpr uint32_t kTicksPlayed = 100;

uint64_t WorldHash() { return SharedStateChecksum() * 31 + LocalStateChecksum(); }

void Write(const char* name, std::string_view bytes) { testsupport::FuzzWriteFile(testsupport::FuzzFolder() / name, bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::ManualClock clock;
  static uint64_t before = [] {
    plat::SetActiveClock(&clock);
    SetGameFolder(testsupport::FuzzFolder());
    testsupport::FuzzCheck(replaytest::WriteScenarioMap(40) && LoadSavedGame("game.qvk", 0));
    replaytest::gWriteLines = false;
    return WorldHash();
  }();
  if (size < 4 || size > kMaxInput) return 0;
  uint32_t plyLength;
  std::memcpy(&plyLength, data, 4);
  if (plyLength > size - 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  Write("fuzz.ply", bytes.substr(0, plyLength));
  Write("fuzz.vpo", bytes.substr(plyLength));
  const CurrentMap kept = gCurrentMap;
  if (!replaytest::PlayBack("fuzz.ply", REPLAY_MAX_SPEED, kTicksPlayed)) {
    testsupport::FuzzCheck(WorldHash() == before);
    testsupport::FuzzCheck(gCurrentMap.path == kept.path);
    testsupport::FuzzCheck(!gReplayPlaying.load());
    return 0;
  }
  testsupport::FuzzCheck(gMapHeaderBlock.tick <= kTicksPlayed + 1);
  testsupport::FuzzCheck(!gReplayPlaying.load());
  before = WorldHash();
  return 0;
}
