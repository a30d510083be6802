// The input step of a frame.
//
// BM_GameInput: 2,047 live units of the local player, a third of them in
// control groups 1-3; 31 events wait in the input ring (a group key, the
// grave key, letter hotkeys, speed keys, the chat line opened, typed into and
// closed, left and right clicks, a drag, a middle click), and one GameInput
// takes them all and runs the frame's scroll and pointer steps. The parts of
// the interface around the input are not plugged in, so what is measured is
// the dispatch, the keys, the groups and the chat line. The reference makes
// one pass over the live list reading each unit's position and owner.
//
// vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "game/input/game_input.h"
#include "game/interface/input_state.h"
#include "game/session/game_state_flags.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace {

void FillUnits() {
  EmptyWorld(256, 256);
  uint32_t n = 0;
  for (uint32_t u = UnitAlloc(); u != 0; u = UnitAlloc(), ++n) {
    UnitRecord& r = UnitAt(u);
    r.type = 1;
    r.owner = 0;
    r.life = LIFE_IN_PLAY;
    r.x = static_cast<int32_t>(n * 37 % 8192);
    r.y = static_cast<int32_t>(n * 91 % 8192);
    r.selection = n % 3 == 0 ? n / 3 % 3 + 1 : 0;
  }
}

void Mouse(uint16_t code, int32_t x, int32_t y) {
  InputEvent e{};
  e.mouseEvent = code;
  e.x = x;
  e.y = y;
  InputQueueMouse(e);
}

void QueueEvents() {
  InputQueueKey(0x02);  // group 1
  InputQueueKey(0x29);  // grave: the next group
  for (uint32_t scan : {0x10u, 0x11u, 0x12u, 0x1Eu, 0x1Fu, 0x2Cu, 0x2Du, 0x0Cu, 0x0Du}) InputQueueKey(scan);
  InputQueueKey('\r' << 8);
  for (char c : std::string_view("gl hf")) InputQueueKey(static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8);
  InputQueueKey(27u << 8);
  for (int i = 0; i < 4; ++i) {
    Mouse(kMouseLeftDown, 100 + i, 100);
    Mouse(kMouseLeftUp, 140 + i, 160);
  }
  Mouse(kMouseRightDown, 300, 300);
  Mouse(kMouseRightUp, 300, 300);
  Mouse(kMouseLeftDouble, 200, 200);
  Mouse(kMouseMiddleDown, 10, 10);
  Mouse(kMouseMiddleUp, 10, 10);
}

int64_t ReferencePass() {
  int64_t sum = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    sum += r.x + r.y + r.owner;
  }
  return sum;
}

void BM_GameInput(benchmark::State& state) {
  FillUnits();
  GameStateFlagsReset();
  GameInputStateReset();
  InputEventRingReset();
  gInputState.mouseX = 400;
  gInputState.mouseY = 300;
  using Clock = std::chrono::steady_clock;
  double ours = 0, ref = 0;
  for (auto _ : state) {
    double bestOurs = 1e30, bestRef = 1e30;
    for (int round = 0; round < 15; ++round) {
      QueueEvents();
      if (!InputEventPending()) state.SkipWithError("no events queued");
      const auto t0 = Clock::now();
      GameInput();
      benchmark::ClobberMemory();
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(ReferencePass());
      const auto t2 = Clock::now();
      bestOurs = std::min(bestOurs, std::chrono::duration<double>(t1 - t0).count());
      bestRef = std::min(bestRef, std::chrono::duration<double>(t2 - t1).count());
    }
    ours = bestOurs;
    ref = bestRef;
    state.SetIterationTime(ours);
  }
  state.counters["vs_ref"] = ref / ours;
}
BENCHMARK(BM_GameInput)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
