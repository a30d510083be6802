// BM_TriggerPass: one tick pass over 1,024 triggers in use whose conditions
// ask about locations (units of a player, of a type, any unit, a team's
// members inside), teams (members alive, levels, stats) and players
// (resources, scores, kills, levels of their units), none of them true, on
// a seeded scenario of 2,047 units over 128 x 128 cells. The reference is
// one world update of the same world (every unit's tick). vs_ref = the
// reference's time / ours.
//
// BM_TriggerPassStatActions: the same block, with its first 20 triggers
// always holding and keeping themselves, running the stat actions 58-77
// (and 120 in place of the clock's 61) each pass, each on its own team of
// 64 members; the same reference. Counter `unattackable` shows the first
// action reached its whole team.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/common/tick_times.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/triggers/trigger_block.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/units/sorted_unit_list.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/world_update.h"

namespace {

// Conditions that never hold here: the locations lie beyond the map's units,
// the thresholds above anything the scenario reaches. Each row is the code
// and p0-p2; kIndex stands for a team, location or player number that
// changes from one trigger to the next.
constexpr int32_t kIndex = -1;
constexpr int32_t kConditions[][4] = {
    {30, kIndex, kIndex, 0},           // a unit of player p0 inside location p1
    {32, kIndex, 1, 1},                // p2 units of type p1 inside location p0
    {33, kIndex, 0, 0},                // any unit inside location p0
    {14, kIndex, kIndex, 0},           // a member of team p0 inside location p1
    {13, kIndex, 100000, 0},           // a unit of player p0 of level p1
    {3, kIndex, 2000000000, 0},        // resource A of player p0
    {2, kIndex, 2000000000, 0},        // score of player p0
    {17, kIndex, 0, 0},                // no member of team p0 alive
};

// Teams first..first + count - 1 of `members` consecutive live units each,
// in list order from the unit `skip` places down the list.
void FillTeams(int first, int count, int32_t members, int skip) {
  uint32_t u = gMapHeaderBlock.unitLive;
  for (int i = 0; i < skip && u != 0; ++i) u = UnitAt(u).next;
  for (int t = first; t < first + count && u != 0; ++t) {
    TriggerTeam& team = gTriggerBlock.teams[t];
    team = {};
    team.inUse = 1;
    for (int m = 0; m < members && u != 0; ++m, u = UnitAt(u).next) {
      team.members[m] = static_cast<int32_t>(u / UNIT_RECORD_SIZE);
      ++team.memberCount;
    }
  }
}

void BuildBlock() {
  TriggerBlockReset();
  TriggerClearRuntime();
  for (int l = 0; l < TRIGGER_LOCATIONS; ++l) {
    TriggerLocation& loc = gTriggerBlock.locations[l];
    loc.inUse = 1;
    loc.left = 100000 + l * 64;
    loc.top = 100000;
    loc.right = loc.left + 63;
    loc.bottom = loc.top + 63;
  }
  FillTeams(0, TRIGGER_TEAMS, 16, 0);
  for (int i = 0; i < TRIGGER_COUNT; ++i) {
    TriggerRecord& r = gTriggerBlock.triggers[i];
    const int32_t* c = kConditions[i % (sizeof kConditions / sizeof kConditions[0])];
    r.inUse = 1;
    r.condition.code = c[0];
    const int32_t index = (i / 8) % 8;
    for (int k = 0; k < 3; ++k) r.condition.p[k] = c[k + 1] == kIndex ? index : c[k + 1];
    r.action.code = 26;  // a special count, were it ever to run
  }
}

// The stat actions and their p1: small changes that leave units alive. Their
// teams lie past the eight the conditions ask about and inside the block's
// 64, so each action finds its team and works on all its members.
constexpr int32_t kStatActions[][2] = {{58, 0},  {59, 3},  {60, 1},  {62, 1},  {63, 500}, {64, 1},  {65, 400},
                                       {66, 1},  {67, 100}, {68, 1}, {69, 1},  {70, 1},   {71, 20}, {72, 1},
                                       {73, 20}, {74, 0},  {75, 30}, {76, 1},  {77, 0},   {120, 3}};
constexpr int kStatActionCount = static_cast<int>(sizeof kStatActions / sizeof kStatActions[0]);
constexpr int kStatTeamFirst = 40;
static_assert(kStatTeamFirst >= 8 && kStatTeamFirst + kStatActionCount <= TRIGGER_TEAMS);

void BuildStatBlock() {
  BuildBlock();
  for (int i = 0; i < kStatActionCount; ++i) {
    FillTeams(kStatTeamFirst + i, 1, TRIGGER_TEAM_MEMBERS, i * 97);
    TriggerRecord& r = gTriggerBlock.triggers[i];
    const int32_t params[2] = {kStatTeamFirst + i, kStatActions[i][1]};
    r.keep = 1;
    r.condition = {};  // condition 0: always
    r.action.code = kStatActions[i][0];
    std::memcpy(r.action.params, params, sizeof params);
  }
}

void BuildWorld() {
  ScenarioRun run;
  run.options.seed = 11;
  run.options.units = 2047;
  run.options.size = 128;
  ScenarioBuild(run);
}

// Each tick: the tick pass timed against one world update.
void TimePassAgainstWorldUpdate(benchmark::State& state) {
  bench::TickTimes(
      state,
      [] {
        gMapHeaderBlock.tick += 1;
        UnitListsRebuild();
      },
      [] { TriggerPass(0); }, WorldUpdate);
}

void BM_TriggerPassStatActions(benchmark::State& state) {
  BuildWorld();
  BuildStatBlock();
  TimePassAgainstWorldUpdate(state);
  // The first stat action makes its team unattackable: 64 here shows the
  // actions found their teams and reached every member.
  int32_t unattackable = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    unattackable += (UnitAt(u).life & LIFE_UNATTACKABLE) != 0;
  state.counters["unattackable"] = unattackable;
}
BENCHMARK(BM_TriggerPassStatActions)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_TriggerPass(benchmark::State& state) {
  BuildWorld();
  BuildBlock();
  TimePassAgainstWorldUpdate(state);
  int32_t counts = 0;
  for (int32_t c : gTriggerBlock.specialCounts) counts += c;
  state.counters["true"] = counts;
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
