// Loading a 1 MiB numbered text table (copy, parse, item array), against
// splitting the same bytes into lines in memory. vs_ref = the split's time /
// the load's time, both measured in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "w95_lib/text/text_list.h"
#include "w95_lib/text/text_list_writer.h"

namespace {

constexpr size_t kTextSize = size_t{1} << 20;

// A table like the game's: comment lines now and then, item lines of mixed
// ASCII and Hangul (some with trail bytes that look like ASCII letters), in
// number order with gaps. Built from a fixed seed.
std::string MakeTable() {
  uint32_t state = 2024;
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  TextListWriter writer;
  uint32_t number = 0;
  while (writer.Text().size() < kTextSize - 200) {
    if (next(20) == 0) writer.Comment("section " + std::to_string(number));
    std::string text;
    const uint32_t words = 1 + next(6);
    for (uint32_t w = 0; w < words; ++w) {
      if (w != 0) text += ' ';
      if (next(2) == 0) {
        for (uint32_t i = 2 + next(6); i != 0; --i) text += static_cast<char>('a' + next(26));
      } else {
        for (uint32_t i = 1 + next(4); i != 0; --i) {
          if (next(8) == 0) {
            text += static_cast<char>(0x81 + next(0x40));
            text += static_cast<char>(0x41 + next(26));
          } else {
            text += static_cast<char>(0xB0 + next(0x17));
            text += static_cast<char>(0xA1 + next(0x5E));
          }
        }
      }
    }
    writer.Item(number, text);
    number += 1 + (next(10) == 0 ? next(5) : 0);
  }
  std::string table = writer.Text();
  table.resize(kTextSize, '\n');
  return table;
}

// The reference: the lines of the text as views, found with memchr.
size_t SplitLines(const std::string& text, std::vector<std::string_view>& lines) {
  lines.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf != nullptr ? lf : end;
    lines.emplace_back(p, static_cast<size_t>(stop - p));
    p = stop + 1;
  }
  return lines.size();
}

// Fastest of several interleaved runs of each, in seconds.
template <typename Ours, typename Ref>
double RefOverOurs(Ours ours, Ref ref) {
  using Clock = std::chrono::steady_clock;
  double bestOurs = 1e30, bestRef = 1e30;
  for (int round = 0; round < 21; ++round) {
    const auto t0 = Clock::now();
    ref();
    const auto t1 = Clock::now();
    ours();
    const auto t2 = Clock::now();
    bestRef = std::min(bestRef, std::chrono::duration<double>(t1 - t0).count());
    bestOurs = std::min(bestOurs, std::chrono::duration<double>(t2 - t1).count());
  }
  return bestRef / bestOurs;
}

void BM_TextTableLoad(benchmark::State& state) {
  const std::string text = MakeTable();
  TextList list;
  if (!list.LoadText(text.c_str()) || list.Count() == 0) {
    state.SkipWithError("the table does not load");
    return;
  }
  const uint32_t count = list.Count();
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 8);
  const double ratio = RefOverOurs([&] { benchmark::DoNotOptimize(list.LoadText(text.c_str())); },
                                   [&] { benchmark::DoNotOptimize(SplitLines(text, lines)); });
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.LoadText(text.c_str()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["items"] = count;
  state.counters["vs_ref"] = ratio;
}
BENCHMARK(BM_TextTableLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
