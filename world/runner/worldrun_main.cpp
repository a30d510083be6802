// fen_worldrun: runs a seeded scenario for a number of ticks without a window
// and prints one line a tick, "tick checksum" (the checksum of the shared
// state), for comparing runs, builds and machines; the economy adds each
// player's resources A and B.
//
//   fen_worldrun --seed S --ticks N [--units U] [--size CELLS]
//                [--snapshot-at K FILE] [--restore FILE] [--picture-at K FILE]
//                [--counts] [--items] [--effects] [--magic] [--battle] [--economy] [--casters]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "world/dying/dying_list.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_effect.h"
#include "world/map_objects/map_object_pool.h"
#include "world/orders/state_numbers.h"
#include "world/orders/unbuilt_states.h"
#include "world/runner/economy_scenario.h"
#include "world/runner/scenario.h"
#include "world/runner/scenario_magic.h"
#include "world/runner/world_picture.h"
#include "world/runner/world_snapshot.h"
#include "world/runner/world_step.h"
#include "world/services/later_rules.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// The -1 of snapshotAt and pictureAt means not asked for. It matches no tick, and Number refuses
// negatives, so the command line cannot give it.
struct Arguments {
  ScenarioOptions options;
  int64_t ticks = 100;
  int64_t snapshotAt = -1, pictureAt = -1;
  std::string snapshotFile, restoreFile, pictureFile;
  bool counts = false;
};

// Exits with 2, while a run that fails on a file returns 1. Since it never returns, the callers
// need no path for going on after it.
[[noreturn]] void Usage(const char* reason) {
  std::fprintf(stderr, "fen_worldrun: %s\n", reason);
  std::fprintf(stderr,
               "usage: fen_worldrun --seed S --ticks N [--units U] [--size CELLS] [--snapshot-at K FILE] "
                "[--restore FILE] [--picture-at K FILE] [--counts] [--items] [--effects] [--magic] [--battle] "
               "[--economy] [--casters]\n");
  std::exit(2);
}

// The whole text must be a number: "12x" is refused because end stops at the x. The null test
// comes first, as a missing argument arrives as null and end is then unset.
int64_t Number(const char* option, const char* text) {
  char* end = nullptr;
  const long long v = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || *text == '\0' || *end != '\0' || v < 0) Usage((std::string(option) + " needs a number of 0 or more").c_str());
  return v;
}

// Reads the options from left to right; an option given twice keeps its last value. Those with a
// value move i past it, so that it is not taken for an option itself.
Arguments Parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // The comma ties the step of i to the same branch as the assignment.
    if (o == "--seed") a.options.seed = static_cast<uint64_t>(Number("--seed", next)), ++i;
    else if (o == "--ticks") a.ticks = Number("--ticks", next), ++i;
    else if (o == "--units") a.options.units = static_cast<int32_t>(Number("--units", next)), ++i;
    else if (o == "--size") a.options.size = static_cast<int32_t>(Number("--size", next)), ++i;
    else if (o == "--snapshot-at") {
      a.snapshotAt = Number("--snapshot-at", next);
      // Number has already dealt with a missing tick, so this catches a missing file. In
      // "--snapshot-at 50 f", i + 1 is the 50 and i + 2 the f.
      if (i + 2 >= argc) Usage("--snapshot-at needs a tick and a file");
      a.snapshotFile = argv[i + 2];
      i += 2;
    } else if (o == "--picture-at") {
      a.pictureAt = Number("--picture-at", next);
      if (i + 2 >= argc) Usage("--picture-at needs a tick and a file");
      a.pictureFile = argv[i + 2];
      i += 2;
    } else if (o == "--restore") {
      if (!next) Usage("--restore needs a file");
      a.restoreFile = next, ++i;
    } else if (o == "--items") {
      a.options.items = true;
    } else if (o == "--counts") {
      a.counts = true;
    } else if (o == "--effects") {
      a.options.effects = 1;
    } else if (o == "--magic") {
      a.options.magic = 1;
    } else if (o == "--battle") {
      a.options.battle = true;
    } else if (o == "--economy") {
      a.options.economy = true;
    } else if (o == "--casters") {
      a.options.casters = true;
    } else {
      Usage(("unknown option " + o).c_str());
    }
  }
  return a;
}

// Every state a live unit was in at the end of some tick.
bool gStateSeen[STATE_COUNT];

// Runs after a step, so a state entered and left within one tick is not marked. The remainder
// keeps the index inside the table.
void MarkStatesSeen() {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    gStateSeen[(UnitAt(u).state & STATE_CODE_MASK) % STATE_COUNT] = true;
}

// Walks the live lists and counters and changes nothing. Each line starts with "#", which sets it
// apart from the tick lines.
void PrintCounts() {
  const LaterRuleCalls& c = gLaterRuleCalls;
  std::printf("# later rules: cast %" PRIu64 "\n", c.castAbility);
  std::printf("# unbuilt states: %" PRIu64 " calls\n", UnbuiltStateCallsTotal());
  uint32_t effects = 0;
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) ++effects;
  std::printf("# active effects %u, magic ones by kind:", effects);
  uint32_t byKind[MAGIC_COUNT] = {};
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
    // A kind below the first magic one wraps to a huge unsigned number, for example 4294967295 for
    // one below, so the single comparison rejects both sides of the range.
    const uint32_t kind = EffectAt(e).kind - FIRST_MAGIC_EFFECT_KIND;
    if (kind < static_cast<uint32_t>(MAGIC_COUNT)) byKind[kind] += 1;
  }
  for (int32_t k = 0; k < MAGIC_COUNT; ++k)
    if (byKind[k] != 0) std::printf(" %d:%u", k, byKind[k]);
  std::printf("\n");
  uint32_t objects = 0, reserved = 0;
  // The masked flag is added as it is, so the sum is a count only with the flag in bit 0.
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0; o = MapObjectAt(o).next, ++objects)
    reserved += MapObjectAt(o).flags & MAP_OBJECT_RESERVED;
  std::printf("# items on the map %u, reserved %u\n", objects, reserved);
  // Live units by state.
  uint32_t byState[STATE_COUNT] = {};
  uint32_t live = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++live)
    byState[(UnitAt(u).state & STATE_CODE_MASK) % STATE_COUNT] += 1;
  std::printf("# live units %u by state:", live);
  for (uint32_t s = 0; s < STATE_COUNT; ++s)
    if (byState[s] != 0) std::printf(" %u:%u", s, byState[s]);
  std::printf("\n");
  std::printf("# states seen:");
  for (uint32_t s = 0; s < STATE_COUNT; ++s)
    if (gStateSeen[s]) std::printf(" %u", s);
  std::printf("\n");
  uint32_t byType[UNIT_TYPE_COUNT] = {};
  // The remainder folds a type beyond the table back into it instead of writing past its end.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) byType[UnitAt(u).type % UNIT_TYPE_COUNT] += 1;
  std::printf("# live units by type:");
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t)
    if (byType[t] != 0) std::printf(" %d:%u", t, byType[t]);
  std::printf("\n");
  std::printf("# magic casts by kind:");
  // Unlike the lists above, this prints the zeros too, so the line has a fixed number of entries.
  for (int32_t k = 0; k < MAGIC_COUNT; ++k) std::printf(" %d:%" PRIu64, k, gScenarioMagicCasts[k]);
  std::printf("\n");
  uint32_t dying = 0, waiting = 0;
  // The comparison adds 1 for each unit in the waiting state and 0 for the others.
  for (uint32_t u = gMapHeaderBlock.unitDying; u != 0; u = UnitAt(u).next, ++dying)
    waiting += UnitAt(u).state == DYING_RESPAWN_WAIT_STATE;
  std::printf("# dying units %u, %u of them waiting to come back; units lost and killed by player:", dying, waiting);
  for (int p = 0; p < 8; ++p)
    if (gMapHeaderBlock.unitsLost[p] != 0 || gMapHeaderBlock.unitsKilled[p] != 0)
      std::printf(" %d:%d/%d", p, gMapHeaderBlock.unitsLost[p], gMapHeaderBlock.unitsKilled[p]);
  std::printf("\n");
}

}  // namespace

// Builds or restores a world, then steps it to the wanted tick with one line printed for each
// step. Standard output carries the results and standard error the failures.
int main(int argc, char** argv) {
  const Arguments a = Parse(argc, argv);
  // Done ahead of both ways of getting a world, so it holds for a built one and a restored one.
  MagicEffectsPlugIn();
  ScenarioRun run;
  run.options = a.options;
  std::string error;
  if (!a.restoreFile.empty()) {
    // A restore replaces run.options with those of the snapshot, so a seed, size or unit count on
    // the command line has no effect on it.
    if (!WorldSnapshotRead(a.restoreFile, run, error)) {
      std::fprintf(stderr, "fen_worldrun: %s\n", error.c_str());
      return 1;
    }
  } else {
    ScenarioBuild(run);
  }
  // Compares the world's own tick and not the number of loops: a snapshot of tick 40 run with
  // --ticks 100 makes 60 more steps, and one already at 100 makes none.
  while (static_cast<int64_t>(gMapHeaderBlock.tick) < a.ticks) {
    ScenarioScriptTick(run);
    WorldStep();
    // Read after the step, which has advanced it, so the line bears the number of the tick just
    // finished.
    const uint32_t tick = gMapHeaderBlock.tick;
    if (a.counts) MarkStatesSeen();
    std::printf("%u %016" PRIx64, tick, SharedStateChecksum());
    // Asks the run and not the arguments, so a restored economy run prints its resources without
    // the option.
    if (run.options.economy)
      for (int32_t p = 0; p < ECONOMY_PLAYERS; ++p)
        std::printf(" %u/%u", gPlayerSlots.resourceA[p], gPlayerSlots.resourceB[p]);
    std::printf("\n");
    // Holds the state after this tick, so a run restored from it prints the next tick first.
    if (static_cast<int64_t>(tick) == a.snapshotAt && !WorldSnapshotWrite(a.snapshotFile, run, error)) {
      std::fprintf(stderr, "fen_worldrun: %s\n", error.c_str());
      return 1;
    }
    if (static_cast<int64_t>(tick) == a.pictureAt && !testsupport::WritePng(a.pictureFile, WorldPicture())) {
      std::fprintf(stderr, "fen_worldrun: %s: cannot write the picture\n", a.pictureFile.c_str());
      return 1;
    }
  }
  if (a.counts) PrintCounts();
  return 0;
}
