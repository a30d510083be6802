// The synchronisation checksum and command execution.
//
// BM_SyncChecksum: 2,047 live units linked in a shuffled list order and 511
// active effects; one synchronisation record issued. The reference makes one
// pass in pool order over the same words (facing, x, y of every unit; x, y
// of every effect), without the lists. BM_SyncChecksumAfterListMove: the
// same after one unit has died and another was made in its record, as in a
// tick with a death and a birth, so that the live list is walked again.
//
// BM_ExecuteCommand: one record for each of 2,047 live units of another
// player, in turn codes 1 (production), 2 pending, 2 queued, 8 (second
// target), 16 (synchronisation) and 25 (rename to one of eight names). The
// reference gives the same units the world's own order requests (train,
// move pending and queued, second target) and adds the names to the name
// table, without records or checks.
//
// BM_IssueGroupOrder: 14 selected units among 2,047 live ones of the local
// player, spread through a shuffled list; argument 4 moves them in formation
// (order mode 4 at a point away from the group), argument 11 merges them in
// pairs (order mode 11). The reference makes one pass over the live list
// reading each unit's selection and owner words.
//
// vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "bench/common/best_times.h"
#include "game/commands/command_record.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/sync_checksum.h"
#include "game/commands/transport_calls.h"
#include "game/session/game_start.h"
#include "game/session/session_calls.h"
#include "game/session/unit_names.h"
#include "world/effects/effect_pool.h"
#include "world/orders/order_requests.h"
#include "world/state/player_setup_block.h"
#include "world/testing/empty_world.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/update/player_counts.h"

namespace {

constexpr uint32_t kType = 3;
constexpr uint32_t kSender = 1;

uint32_t gSeed = 12345;
uint32_t NextRandom() {
  gSeed = gSeed * 1103515245u + 12345u;
  return gSeed >> 8;
}

// Every slot live, owned by the sender, able to move; the live list in a
// shuffled order when `shuffle`.
void FillUnits(bool shuffle) {
  EmptyWorld(64, 64);
  EffectPoolFresh();
  CommandStateReset();
  CommandTransportReset();
  gSessionCalls = {};
  std::vector<uint32_t> units;
  for (uint32_t u = UnitAlloc(); u != 0; u = UnitAlloc()) {
    UnitRecord& r = UnitAt(u);
    r.type = kType;
    r.owner = kSender;
    r.life = LIFE_IN_PLAY;
    r.abilities = 0xFFFFFFFF;
    r.target = 0xFFFFFFFF;
    r.direction = NextRandom() % 8 + 1;
    r.x = static_cast<int32_t>(NextRandom() % 2048);
    r.y = static_cast<int32_t>(NextRandom() % 2048);
    units.push_back(u);
  }
  if (shuffle) {
    for (size_t i = units.size() - 1; i > 0; --i) std::swap(units[i], units[NextRandom() % (i + 1)]);
    for (size_t i = 0; i < units.size(); ++i) {
      UnitAt(units[i]).prev = i == 0 ? 0 : units[i - 1];
      UnitAt(units[i]).next = i + 1 == units.size() ? 0 : units[i + 1];
    }
    gMapHeaderBlock.unitLive = units.front();
  }
  uint32_t e = 0;
  while (EffectAlloc(e)) {
    EffectAt(e).x = static_cast<int32_t>(NextRandom() % 2048);
    EffectAt(e).y = static_cast<int32_t>(NextRandom() % 2048);
  }
  for (uint32_t p = 0; p < 8; ++p) {
    gPlayerSlots.resourceA[p] = 2000000000;
    gPlayerSlots.resourceB[p] = 2000000000;
    gMapHeaderBlock.supplyCap[p] = 1000000;
    gSupplyProvided[p] = 1000000;
  }
  gPlayerSlots.userPlayer = 0;
  gHumanCount = 1;
}

uint32_t PoolOrderPass() {
  uint32_t sum = 0;
  for (uint32_t s = 1; s < UNIT_POOL_SLOTS; ++s) {
    const UnitRecord& r = gUnitPool[s];
    sum += r.direction + static_cast<uint32_t>(r.x) + static_cast<uint32_t>(r.y);
  }
  for (uint32_t s = 1; s < EFFECT_POOL_SLOTS; ++s)
    sum += static_cast<uint32_t>(gEffectPool[s].x) + static_cast<uint32_t>(gEffectPool[s].y);
  return sum;
}

// Our step against the pool-order pass over the live units' and effects'
// words, on a world with its live list shuffled.
void SyncBench(benchmark::State& state, void (*step)()) {
  FillUnits(true);
  const auto [ours, ref] = bench::BestTimes(step, [] { benchmark::DoNotOptimize(PoolOrderPass()); }, 200);
  for (auto _ : state) step();
  state.counters["vs_ref"] = ref / ours;
}

void BM_SyncChecksum(benchmark::State& state) { SyncBench(state, SyncChecksum); }
BENCHMARK(BM_SyncChecksum)->Unit(benchmark::kMicrosecond);

// A unit of the list leaves it and its record comes back at the head.
void DeathAndBirth() {
  const uint32_t unit = UnitAt(gMapHeaderBlock.unitLive).next;
  UnitFreeLive(unit);
  UnitAlloc();
  SyncChecksum();
}

void BM_SyncChecksumAfterListMove(benchmark::State& state) { SyncBench(state, DeathAndBirth); }
BENCHMARK(BM_SyncChecksumAfterListMove)->Unit(benchmark::kMicrosecond);

// The eight names of the renames, as arguments 2-5.
struct Name {
  uint32_t words[4];
  char text[17];
};
std::vector<Name> Names() {
  std::vector<Name> names(8);
  for (int i = 0; i < 8; ++i) {
    std::memset(&names[i], 0, sizeof names[i]);
    std::memcpy(names[i].text, "Raptor of Fen ", 14);
    names[i].text[14] = static_cast<char>('A' + i);
    std::memcpy(names[i].words, names[i].text, 16);
  }
  return names;
}

std::vector<CommandRecord> Records(const std::vector<Name>& names) {
  std::vector<CommandRecord> records;
  uint32_t i = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++i) {
    CommandRecord r{};
    r.kind = COMMAND_RECORD_KIND;
    r.length = COMMAND_RECORD_SIZE;
    r.player = kSender;
    const uint32_t x = i * 7 % 2000, y = i * 13 % 2000;
    const uint32_t args[6][5] = {{kType, u, 0, 0, 0},
                                 {REQUEST_MOVE, u, 0, x, y},
                                 {REQUEST_MOVE | COMMAND_QUEUED, u, 0, x, y},
                                 {0, u, 0, x, y},
                                 {i, 0x1234, 5, 6, 7},
                                 {u, names[i % 8].words[0], names[i % 8].words[1], names[i % 8].words[2],
                                  names[i % 8].words[3]}};
    static constexpr uint8_t kCodes[6] = {CMD_PRODUCE, CMD_UNIT_ORDER, CMD_UNIT_ORDER, CMD_SET_SECOND_TARGET, CMD_SYNC,
                                          CMD_RENAME};
    r.code = kCodes[i % 6];
    std::memcpy(r.args, args[i % 6], sizeof r.args);
    records.push_back(r);
  }
  return records;
}

void BM_ExecuteCommand(benchmark::State& state) {
  FillUnits(false);
  static std::vector<Name> names;
  static std::vector<CommandRecord> records;
  names = Names();
  records = Records(names);
  const auto ours = [] {
    for (const CommandRecord& r : records) {
      CurrentCommand = &r;
      ExecuteCommand();
    }
    CurrentCommand = nullptr;
  };
  const auto ref = [] {
    uint32_t i = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++i) {
      const int32_t x = static_cast<int32_t>(i * 7 % 2000), y = static_cast<int32_t>(i * 13 % 2000);
      switch (i % 6) {
        case 0: UnitOrderTrain(u, kType, true); break;
        case 1: UnitOrderMove(u, x, y, false); break;
        case 2: UnitOrderMove(u, x, y, true); break;
        case 3: UnitSetSecondTarget(u, 0, x, y); break;
        case 4: break;
        case 5: UnitAt(u).nameIndex = UnitNameAdd(std::string_view(names[i % 8].text, 15)); break;
      }
    }
  };
  // Both in their steady state: queues full, names taken.
  ours();
  ref();
  const auto [ourTime, refTime] = bench::BestTimes(ours, ref, 100);
  for (auto _ : state) ours();
  state.counters["vs_ref"] = refTime / ourTime;
}
BENCHMARK(BM_ExecuteCommand)->Unit(benchmark::kMicrosecond);

constexpr uint32_t kMergedType = 50;
uint32_t gPrimary = 0;

// The world of FillUnits owned by the local player, with every 146th unit
// of the list selected (14 in all), able to merge into kMergedType.
void SelectGroup() {
  FillUnits(true);
  gPlayerSlots.userPlayer = kSender;
  gUnitTypes[kType].combineUnit = kMergedType;
  gUnitTypes[kType].collisionRect[2] = gUnitTypes[kType].collisionRect[3] = 20;
  IssueCallsReset();
  uint32_t i = 0, selected = 0;
  gPrimary = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++i) {
    if (i % 146 != 0 || selected == 14) continue;
    UnitAt(u).selection |= SELECTION_SELECTED;
    if (gPrimary == 0) gPrimary = u;
    ++selected;
  }
  gIssueCalls.primaryUnit = [] { return gPrimary; };
  gIssueCalls.selectedCount = [] { return 14u; };
  gIssueCalls.clickHoverObject = [] { return kMergedType; };
}

uint32_t SelectionPass() {
  uint32_t sum = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    sum += (r.selection & SELECTION_SELECTED) != 0 && r.owner == kSender;
  }
  return sum;
}

void BM_IssueGroupOrder(benchmark::State& state) {
  SelectGroup();
  static uint32_t mode;
  mode = static_cast<uint32_t>(state.range(0));
  const auto ours = [] {
    gLocalCommandCount = 0;
    benchmark::DoNotOptimize(IssueOrderAtPoint(mode, 3000, 3000));
  };
  const auto ref = [] { benchmark::DoNotOptimize(SelectionPass()); };
  const auto [ourTime, refTime] = bench::BestTimes(ours, ref, 300);
  for (auto _ : state) ours();
  state.counters["vs_ref"] = refTime / ourTime;
  IssueCallsReset();
}
BENCHMARK(BM_IssueGroupOrder)->Arg(4)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace
