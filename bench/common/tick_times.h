// Our world update and a reference timed tick by tick in the same run: each
// benchmark iteration first prepares the tick outside the timing, then runs
// ours and the reference, each under its own clock. Reports vs_ref (the
// reference's time / ours) and ms_per_tick (ours).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

template <typename Prepare, typename Ours, typename Ref>
void TickTimes(benchmark::State& state, Prepare prepare, Ours ours, Ref ref) {
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, refSeconds = 0;
  int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    ref();
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    refSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++ticks;
  }
  state.counters["vs_ref"] = refSeconds / oursSeconds;
  state.counters["ms_per_tick"] = oursSeconds * 1000 / static_cast<double>(ticks);
}

}  // namespace bench
