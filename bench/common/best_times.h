// Our time and a reference's time for the same work, measured in turns in
// the same run: the best of several interleaved rounds of each, in seconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

namespace bench {

template <typename Ours, typename Ref>
std::pair<double, double> BestTimes(Ours ours, Ref ref, int rounds = 15) {
  using Clock = std::chrono::steady_clock;
  double bestOurs = 1e30, bestRef = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const auto t0 = Clock::now();
    ref();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    ours();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    bestRef = std::min(bestRef, std::chrono::duration<double>(t1 - t0).count());
    bestOurs = std::min(bestOurs, std::chrono::duration<double>(t2 - t1).count());
  }
  return {bestOurs, bestRef};
}

// For benchmarks on manual time: each iteration times both in turns and
// reports our best; sets the vs_ref counter from the last iteration and
// returns our time in seconds.
template <typename Ours, typename Ref>
double ManualBestTimes(benchmark::State& state, Ours ours, Ref ref, int rounds) {
  double ourTime = 0, refTime = 0;
  for (auto _ : state) {
    std::tie(ourTime, refTime) = BestTimes(ours, ref, rounds);
    state.SetIterationTime(ourTime);
  }
  state.counters["vs_ref"] = refTime / ourTime;
  return ourTime;
}

}  // namespace bench
