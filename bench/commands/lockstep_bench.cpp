// The transport's lockstep over a lossy shim, 4 and 8 machines at 45 ms a
// tick on a manual clock: the ticks a second of game clock that stay after
// the waits for lost records (reference: the same game over a lossless
// shim), and the bytes a tick a player (reference: the least any lockstep
// of 36-byte records sends, each record once to each other player).
// vs_ref = the reference's time / ours (for bytes: the floor's bytes / ours).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/commands/transport/shim_carrier.h"
#include "game/commands/transport/tests/test_seats.h"

namespace {

constexpr uint32_t kInterval = 45;
constexpr uint32_t kStepMs = 5;
constexpr uint32_t kSeconds = 60;
constexpr ShimFaults kLossy{5, 2, 10, 11};

struct Outcome {
  double ticksPerSecond;
  double bytesPerTickPlayer;
  double floorPerTickPlayer;
};

// One game of `n` machines for kSeconds of game clock, each stepping a tick
// in every 45 ms slot in which its records are all there (a late tick is
// dropped, as the game's quantised pacing does).
Outcome Play(uint32_t n, ShimFaults faults) {
  plat::ManualClock clock(1000);
  ShimHub hub(faults);
  std::vector<std::unique_ptr<transport_test::Seat>> seats;
  std::vector<uint32_t> slot(n, 1000 / kInterval);
  for (uint32_t p = 0; p < n; ++p) {
    seats.push_back(std::make_unique<transport_test::Seat>(p, n, clock));
    seats[p]->commandEvery = 2;
    seats[p]->transport.SetCarrier(&hub.CarrierOf(p));
  }
  for (auto& s : seats) s->StartNetwork();
  const uint32_t end = clock.Peek() + kSeconds * 1000;
  while (clock.Peek() < end) {
    const uint32_t now = clock.Peek() / kInterval;
    for (uint32_t p = 0; p < n; ++p) {
      if (now <= slot[p]) {
        hub.Deliver(p, seats[p]->transport);
        continue;
      }
      if (seats[p]->Frame()) slot[p] = now;
    }
    clock.Advance(kStepMs);
  }
  uint64_t ticks = 0, records = 0;
  for (auto& s : seats) {
    ticks += s->tick;
    records += s->LocalCommandCount() - NET_LEAD;
  }
  const double perPlayerTicks = static_cast<double>(ticks) / n;
  return {perPlayerTicks / kSeconds, static_cast<double>(hub.BytesSent()) / static_cast<double>(ticks),
          36.0 * (n - 1) * static_cast<double>(records) / static_cast<double>(ticks)};
}

void BM_LockstepTicks(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  Outcome lossy{}, lossless{};
  for (auto _ : state) {
    lossy = Play(n, kLossy);
    lossless = Play(n, ShimFaults{});
  }
  state.counters["ticks_per_s"] = lossy.ticksPerSecond;
  state.counters["ref_ticks_per_s"] = lossless.ticksPerSecond;
  state.counters["vs_ref"] = lossy.ticksPerSecond / lossless.ticksPerSecond;
}
BENCHMARK(BM_LockstepTicks)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LockstepBytes(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  Outcome lossy{};
  for (auto _ : state) lossy = Play(n, kLossy);
  state.counters["bytes_per_tick_player"] = lossy.bytesPerTickPlayer;
  state.counters["floor_per_tick_player"] = lossy.floorPerTickPlayer;
  state.counters["vs_ref"] = lossy.floorPerTickPlayer / lossy.bytesPerTickPlayer;
}
BENCHMARK(BM_LockstepBytes)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
