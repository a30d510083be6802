// BM_DescribeTriggers: the trigger page's text of 1,024 triggers covering
// every condition and action code, names and formats of the content's shape.
// The reference fills the same formats with the same arguments through
// snprintf, one call a conversion (the arguments' kinds are known only at
// run time), measured in the same run. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "landwright/scenario/trigger_describe.h"
#include "landwright/scenario/trigger_names.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fills the global trigger block and name lists before any timing. The object holds no data
// itself: DescribeAll and PrintfAll both read the globals it leaves behind.
struct Triggers {
  Triggers() {
    TriggerBlockReset();
    TriggerNameLists& n = gTriggerNames;
    // The parameters set below stay within 0-7, so even the shortest of these three lists, with 8
    // entries, covers each value.
    n.players.assign(19, "Player 1");
    n.commands.assign(62, "Attack");
    n.specials.assign(8, "Kills");
    n.labels = {"Trigger wizard", "Trigger", "Name", "Condition", "Action"};
    for (int t = 0; t < TRIGGER_TEAMS; ++t) std::snprintf(gTriggerBlock.teams[t].name, 32, "Team %d", t);
    for (int l = 0; l < TRIGGER_LOCATIONS; ++l) std::snprintf(gTriggerBlock.locations[l].name, 32, "Location %d", l);
    for (int r = 0; r < TRIGGER_COUNT; ++r) {
      TriggerRecord& t = gTriggerBlock.triggers[r];
      t.inUse = 1;
      std::snprintf(t.name, sizeof t.name, "Trigger %d", r + 1);
      t.condition.code = r % kTriggerConditionCodes;
      t.action.code = r % kTriggerActionCodes;
      for (int p = 0; p < 8; ++p) t.condition.p[p] = (r + p) % 8;
      for (int p = 0; p < 6; ++p) {
        // For r = 5 the six values are 3, 4, 5, 6, 7, 0. They go in as raw bytes at offset p * 4
        // and fill bytes 0-23.
        const int32_t v = (r * 7 + p) % 8;
        std::memcpy(t.action.params + p * 4, &v, 4);
      }
      std::strcpy(reinterpret_cast<char*>(t.action.params) + 24, "");
    }
    // Formats as the content writes them: "Condition c: player %s, %d".
    n.conditionFormats = Formats(false, kTriggerConditionCodes);
    n.actionFormats = Formats(true, kTriggerActionCodes);
  }
  // DescribeArguments reports how many arguments a code takes and whether each is text, and the
  // format gets a %s or %d to match: code 3 with a text and then a number gives "Condition 3: name
  // %s, %d,". Printf relies on this match, as snprintf is undefined when the conversion and the
  // argument differ in kind. The call is given gTriggerBlock, so the constructor fills that first.
  static std::vector<std::string> Formats(bool action, int count) {
    std::vector<std::string> formats;
    for (int c = 0; c < count; ++c) {
      FormatArg args[4] = {0, 0, 0, 0};
      std::vector<std::string> owned;
      uint8_t params[64] = {};
      const size_t n = DescribeArguments(gTriggerBlock, action, c, params, sizeof params, args, owned);
      std::string f = std::string(action ? "Action " : "Condition ") + std::to_string(c) + ":";
      for (size_t i = 0; i < n; ++i) f += args[i].isText ? " name %s," : " %d,";
      formats.push_back(f);
    }
    return formats;
  }
};

std::string DescribeAll() {
  std::string all;
  for (int r = 0; r < TRIGGER_COUNT; ++r) all += DescribeTrigger(gTriggerBlock, r);
  return all;
}

// One description through snprintf: the format cut at each conversion, each
// piece printed with its argument.
void Printf(std::string& out, const std::string& format, const FormatArg* args, size_t count) {
  char buffer[1600];
  size_t at = 0, next = 0;
  while (at < format.size()) {
    size_t conv = format.find('%', at);
    // Once the arguments run out, the rest of the format is one last piece, printed through "%s"
    // so that a % in it is not read as a conversion.
    if (conv == std::string::npos || next >= count) conv = format.size();
    // The search for the next % starts at conv + 2 to step over the two-character conversion.
    // "Condition 3: name %s, %d," is cut into "Condition 3: name %s, " and "%d,". With no further
    // %, find gives npos and min picks the format's size.
    const size_t end = conv < format.size() ? std::min(format.size(), format.find('%', conv + 2)) : conv;
    const std::string piece = format.substr(at, end - at);
    if (conv < format.size()) {
      const FormatArg& a = args[next++];
      if (a.isText) {
        const std::string text(a.text);
        std::snprintf(buffer, sizeof buffer, piece.c_str(), text.c_str());
      } else {
        std::snprintf(buffer, sizeof buffer, piece.c_str(), a.number);
      }
    } else {
      std::snprintf(buffer, sizeof buffer, "%s", piece.c_str());
    }
    out += buffer;
    at = end;
  }
}

std::string PrintfAll() {
  std::string all;
  for (int r = 0; r < TRIGGER_COUNT; ++r) {
    const TriggerRecord& t = gTriggerBlock.triggers[r];
    char line[200];
    std::snprintf(line, sizeof line, "%s : %s\n%s : ", "Name", t.name, "Condition");
    all += line;
    FormatArg args[4] = {0, 0, 0, 0};
    std::vector<std::string> owned;
    // The condition must be printed before the second DescribeArguments call below, which is
    // handed the same args and owned. Finding the arguments counts towards the reference's time.
    size_t n = DescribeArguments(gTriggerBlock, false, t.condition.code,
                                 reinterpret_cast<const uint8_t*>(t.condition.p), sizeof t.condition.p, args, owned);
    Printf(all, gTriggerNames.conditionFormats[static_cast<size_t>(t.condition.code)], args, n);
    std::snprintf(line, sizeof line, "\n%s : ", "Action");
    all += line;
    n = DescribeArguments(gTriggerBlock, true, t.action.code, t.action.params, sizeof t.action.params, args, owned);
    Printf(all, gTriggerNames.actionFormats[static_cast<size_t>(t.action.code)], args, n);
  }
  return all;
}

template <class F>
double Best(F step) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = Clock::now();
    // The returned string is a temporary, freed before the clock is read again, so its release is
    // timed here just as in the benchmark loop.
    benchmark::DoNotOptimize(step());
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

void BM_DescribeTriggers(benchmark::State& state) {
  Triggers triggers;
  double ours = 1e30;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(DescribeAll());
    ours = std::min(ours, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  // Run after the loop, so the reference adds nothing to the time the library reports.
  const double reference = Best(PrintfAll);
  state.counters["vs_ref"] = reference / ours;
}
BENCHMARK(BM_DescribeTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
