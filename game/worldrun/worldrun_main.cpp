// fen_worldrun: runs a seeded scenario for a number of ticks without a window
// and prints one line a tick, "tick checksum" (the checksum of the shared
// state), for comparing runs, builds and machines; a scenario may add each
// player's resources to the line. With --shots it also draws frames of the
// run as the game draws them.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/worldrun/content_game.h"
#include "game/worldrun/computer_soak.h"
#include "game/worldrun/saved_game_run.h"
#include "game/worldrun/trigger_scenario.h"
#include "game/worldrun/world_shots.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/members/content_members.h"
#include "scripting/trigger_pass/testing/trigger_sample_block.h"
#include "world/dying/dying_list.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_effect.h"
#include "world/map_objects/map_object_pool.h"
#include "world/orders/state_numbers.h"
#include "world/orders/unbuilt_states.h"
#include "world/runner/scenario.h"
#include "world/runner/scenario_kinds.h"
#include "world/runner/scenario_magic.h"
#include "world/runner/world_snapshot.h"
#include "world/runner/world_step.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/shared_checksum.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// The command line after parsing. A tick or player of -1, an empty path and a count of 0 computers
// each mean the option was not given.
struct Arguments {
  ScenarioOptions options;
  int64_t ticks = 100;
  // The run compares these with the current tick, which is unsigned and so never equals -1.
  int64_t snapshotAt = -1, saveAt = -1;
  std::string snapshotFile, restoreFile, saveFile, loadFile;
  bool counts = false;
  bool triggers = false;
  int64_t frames = 1;
  // At -1 main leaves the local player as the scenario, snapshot or saved game set it.
  int64_t local = -1;
  std::filesystem::path shots, content = ".";
  // Used as a divisor in main, so Parse raises a given 0 to 1.
  int64_t every = 1;
  ShotView view;
  std::string map;
  int64_t computers = 0;
  std::vector<std::string> given;  // the options given, in order
};

// What the computer players' game reads of the command line; it plays no
// scenario, draws nothing and keeps no snapshot.
constexpr std::string_view kComputerOptions[] = {"--map", "--computers", "--ticks", "--save-at", "--load", "--content"};

// Goes to stdout for --help, where the text is the answer asked for, and to stderr after a
// mistake, which keeps it out of the tick lines.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: fen_worldrun [--seed S] [--ticks N] [--units U] [--size CELLS] [SCENARIO...]\n"
               "                    [--snapshot-at K FILE] [--restore FILE] [--counts]\n"
               "                    [--save-at K FILE] [--load FILE]\n"
               "                    [--shots DIR [--every K] [--view X,Y] [--player P] [--content DIR]]\n"
               "       fen_worldrun --map MAP --computers C [--ticks N] [--save-at K FILE] [--content DIR]\n"
               "       fen_worldrun --load FILE --computers C [--ticks N] [--content DIR]\n"
               "Runs a seeded scenario without a window and prints one line a tick: the tick and\n"
               "a checksum of the world. Two runs, builds or machines print the same lines.\n"
               "  --seed S             the scenario's seed (default 1)\n"
               "  --ticks N            runs until the world's tick is N (default 100); after --restore\n"
               "                       that is tick N of the whole run, not N more ticks\n"
               "  --units U            units, at most 2,047 (default 400)\n"
               "  --size CELLS         cells a side of the map, 16-256 (default 64)\n"
               "  --snapshot-at K FILE writes the world to FILE after tick K\n"
               "  --restore FILE       goes on from a snapshot (its scenario and seed) instead of\n"
               "                       building a new world\n"
               "  --save-at K FILE     after tick K writes FILE as the game saves a game (the\n"
               "                       trigger block with it), and the scenario's state in FILE.run\n"
               "  --load FILE          goes on from such a saved game (give the same scenario\n"
               "                       options, --triggers among them)\n"
               "  --counts             after the run: calls of the states' stand-in, effects,   \n"
               "                       items on the map, states, unit types, magic casts and deaths\n"
               "  --shots DIR          every K ticks (--every, default 1) writes the frame the game\n"
               "                       draws, 640 x 480, as DIR/TICK.png (six digits), seen from map\n"
               "                       pixel X,Y (--view, default 0,0) by player P (--player, 0-8,\n"
               "                       default 0), with the content set in --content (default: the\n"
               "                       current folder)\n"
               "  --triggers           runs a trigger block made from the scenario's units, with a\n"
               "                       trigger for every condition and every action; a snapshot\n"
               "                       keeps the block in FILE.triggers (give --triggers to --restore)\n"
               "  --frames F           drawing passes of the triggers a tick (default 1)\n"
               "  --local P            the local player, 0-7 (default: the scenario's); what only\n"
               "                       that player's machine does leaves the lines unchanged\n"
               "  --map MAP            with --computers: plays MAP (a file from the current folder or\n"
               "                       a full path, else a map of the content set in --content)\n"
               "                       as a local game of C computer players (2-8)\n"
               "                       on the first C slots, half against half, until the game is\n"
               "                       decided or tick N; each line's checksum takes in the\n"
               "                       triggers and the computer players, and \"# ...\" lines end the\n"
               "                       run: the decided tick and result, each player's attack waves\n"
               "                       and expansions, and the most units, effects and items seen.\n"
               "                       --save-at and --load write and read the game as the game\n"
               "                       saves one (FILE a name in the content folder, or a full path);\n"
               "                       --load goes on from a game of C computer players only.\n"
               "                       The scenarios' options do not go with --computers\n"
               "  --help               prints this text\n"
               "Scenarios (the roaming units when none is given; one that is not marked + at a time):\n");
  // The scenario list comes from the table that Parse also searches, so a new kind shows up here
  // without a change to the text.
  for (const ScenarioKind& k : ScenarioKinds())
    std::fprintf(to, "  --%-18s %s%s\n", k.name, k.additive ? "+ " : "", k.help);
}

// Ends the program with status 2 for a wrong command line, while Fail gives 1 for a run that went
// wrong. Because it does not return, callers go on without an else.
[[noreturn]] void Usage(const std::string& reason) {
  std::fprintf(stderr, "fen_worldrun: %s\n", reason.c_str());
  PrintUsage(stderr);
  std::exit(2);
}

// Reads a whole decimal number or ends in Usage. The text is null when the option is the last word
// on the command line.
int64_t Number(const std::string& option, const char* text) {
  char* end = nullptr;
  const long long v = text ? std::strtoll(text, &end, 10) : 0;
  // The null test must stay first, since end is still null in that case and must not be read.
  // "12x" is refused because parsing stops at the x, and an empty text is refused before its 0 can
  // count as a value.
  if (!text || *text == '\0' || *end != '\0' || v < 0) Usage(option + " needs a number of 0 or more");
  return v;
}

// "X,Y": two numbers of 0 or more.
void Point(const char* text, ShotView& view) {
  // For "10,20" the part before the comma becomes "10" and the part after it "20", and Number
  // checks each. An empty side, as in "10,", is therefore refused as well.
  const char* comma = text ? std::strchr(text, ',') : nullptr;
  if (!comma) Usage("--view needs X,Y");
  view.x = static_cast<int32_t>(Number("--view", std::string(text, comma).c_str()));
  view.y = static_cast<int32_t>(Number("--view", comma + 1));
}

// Walks the words once, and an option that takes values moves the index past them. Rules that
// involve several options wait until the loop is done, so the order on the command line does not
// matter to them.
Arguments Parse(int argc, char** argv) {
  Arguments a;
  bool mainChosen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // Only option words land here, since the branches below skip the values. The check for
    // --computers relies on that.
    a.given.push_back(o);
    // Acts at once, so words after --help are not checked, though a mistake before it is still
    // reported.
    if (o == "--help") {
      PrintUsage(stdout);
      std::exit(0);
    } else if (o == "--seed") a.options.seed = static_cast<uint64_t>(Number(o, next)), ++i;
    else if (o == "--ticks") a.ticks = Number(o, next), ++i;
    else if (o == "--units") a.options.units = static_cast<int32_t>(Number(o, next)), ++i;
    else if (o == "--size") a.options.size = static_cast<int32_t>(Number(o, next)), ++i;
    else if (o == "--every") a.every = std::max<int64_t>(Number(o, next), 1), ++i;
    else if (o == "--player") {
      a.view.player = static_cast<uint32_t>(Number(o, next)), ++i;
      // Player 8 is accepted here, unlike in --local, which stops at 7.
      if (a.view.player > 8) Usage("--player needs a player of 0-8");
    } else if (o == "--view") {
      Point(next, a.view), ++i;
    } else if (o == "--snapshot-at") {
      a.snapshotAt = Number(o, next);
      // Number has already refused a missing tick, so this catches a missing file: with
      // "--snapshot-at 50" at the end, the index plus 2 equals argc.
      if (i + 2 >= argc) Usage("--snapshot-at needs a tick and a file");
      a.snapshotFile = argv[i + 2];
      i += 2;
    } else if (o == "--save-at") {
      a.saveAt = Number(o, next);
      if (i + 2 >= argc) Usage("--save-at needs a tick and a file");
      a.saveFile = argv[i + 2];
      i += 2;
    } else if (o == "--load") {
      if (!next) Usage("--load needs a file");
      a.loadFile = next, ++i;
    } else if (o == "--restore" || o == "--shots" || o == "--content") {
      // The three options share one test for a missing value, and only the noun in the message
      // differs.
      if (!next) Usage(o + " needs a " + (o == "--restore" ? "file" : "folder"));
      if (o == "--restore") a.restoreFile = next;
      else if (o == "--shots") a.shots = next;
      else a.content = next;
      ++i;
    } else if (o == "--triggers") {
      a.triggers = true;
    } else if (o == "--frames") {
      a.frames = Number(o, next), ++i;
    } else if (o == "--local") {
      a.local = Number(o, next), ++i;
      // No lower bound is needed, because Number refuses negative values.
      if (a.local > 7) Usage("--local needs a player of 0-7");
    } else if (o == "--map") {
      if (!next) Usage("--map needs a map");
      a.map = next, ++i;
    } else if (o == "--computers") {
      a.computers = Number(o, next), ++i;
      // Since 0 is refused here, a count of 0 later on can only mean that --computers was not
      // given.
      if (a.computers < 2 || a.computers > 8) Usage("--computers needs 2-8 players: half against half");
    } else if (o == "--counts") {
      a.counts = true;
    } else if (o.starts_with("--") && ScenarioChoose(a.options, o.substr(2))) {
      // ScenarioChoose has already marked the kind in the options. This loop only finds out
      // whether it is a main kind, of which one is allowed.
      for (const ScenarioKind& k : ScenarioKinds())
        if (o.substr(2) == k.name && !k.additive) {
          // The flag does not remember which kind set it, so giving the same main scenario twice
          // is refused too.
          if (mainChosen) Usage(o + " cannot be combined with another scenario not marked +");
          mainChosen = true;
        }
    } else {
      Usage("unknown option " + o);
    }
  }
  if (!a.map.empty() && a.computers == 0) Usage("--map needs --computers");
  // The two sides are equal when both are empty or both are filled, so one comparison refuses
  // neither as well as both.
  if (a.computers != 0 && a.map.empty() == a.loadFile.empty()) Usage("--computers needs --map or --load, not both");
  // Options outside the list are refused rather than ignored, so nobody takes a run for one that
  // used them. This also covers scenario names, which are in the given words like other options.
  if (a.computers != 0)
    for (const std::string& o : a.given)
      if (o.starts_with("--") && std::find(std::begin(kComputerOptions), std::end(kComputerOptions), o) ==
                                     std::end(kComputerOptions))
        Usage(o + " does not go with --computers: the computer players' game does not use it");
  return a;
}

// The players whose resources end each line: the chosen kinds say.
int32_t ResourcePlayers(const ScenarioOptions& options) {
  // The largest count among the chosen kinds wins: kinds that ask for 2 and 4 players give 4. With
  // 0 the tick lines carry no resources.
  int32_t players = 0;
  const std::span<const ScenarioKind> kinds = ScenarioKinds();
  for (size_t k = 0; k < kinds.size(); ++k)
    if (ScenarioChosen(options, k)) players = std::max(players, kinds[k].resourcePlayers);
  return players;
}

// Reports what failed; the program's exit status.
int Fail(const std::string& error) {
  // Returning the status lets callers write return Fail(error) and leave main the normal way.
  std::fprintf(stderr, "fen_worldrun: %s\n", error.c_str());
  return 1;
}

// Every state a live unit was in at the end of some tick.
bool gStateSeen[STATE_COUNT];

// Called after each step when --counts is given, so a state entered and left within a single step
// is not recorded. The live list ends at index 0, and the remainder keeps the array index in
// range.
void MarkStatesSeen() {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    gStateSeen[(UnitAt(u).state & STATE_CODE_MASK) % STATE_COUNT] = true;
}

// Walks the world's lists as they stand after the last tick and changes nothing. Its lines start
// with #, which tells them from the tick lines above them.
void PrintCounts() {
  std::printf("# unbuilt states: %" PRIu64 " calls\n", UnbuiltStateCallsTotal());
  uint32_t effects = 0;
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) ++effects;
  std::printf("# active effects %u, magic ones by kind:", effects);
  uint32_t byKind[MAGIC_COUNT] = {};
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
    // The subtraction is unsigned, so a kind below the first magic one wraps to a huge value: one
    // below gives 4,294,967,295. The single comparison that follows thus rejects kinds on both
    // sides of the range.
    const uint32_t kind = EffectAt(e).kind - FIRST_MAGIC_EFFECT_KIND;
    if (kind < static_cast<uint32_t>(MAGIC_COUNT)) byKind[kind] += 1;
  }
  for (int32_t k = 0; k < MAGIC_COUNT; ++k)
    if (byKind[k] != 0) std::printf(" %d:%u", k, byKind[k]);
  std::printf("\n");
  uint32_t objects = 0, reserved = 0;
  // The loop header counts the objects while the body adds up the reserved flag.
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0; o = MapObjectAt(o).next, ++objects)
    reserved += MapObjectAt(o).flags & MAP_OBJECT_RESERVED;
  std::printf("# items on the map %u, reserved %u\n", objects, reserved);
  // Live units by state.
  uint32_t byState[STATE_COUNT] = {};
  uint32_t live = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next, ++live)
    byState[(UnitAt(u).state & STATE_CODE_MASK) % STATE_COUNT] += 1;
  std::printf("# live units %u by state:", live);
  // States without units are left out, so the printed number is needed to tell which state a count
  // belongs to.
  for (uint32_t s = 0; s < STATE_COUNT; ++s)
    if (byState[s] != 0) std::printf(" %u:%u", s, byState[s]);
  std::printf("\n");
  // Unlike the line before, this covers the whole run: it lists states that may have no unit left
  // in them.
  std::printf("# states seen:");
  for (uint32_t s = 0; s < STATE_COUNT; ++s)
    if (gStateSeen[s]) std::printf(" %u", s);
  std::printf("\n");
  uint32_t byType[UNIT_TYPE_COUNT] = {};
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) byType[UnitAt(u).type % UNIT_TYPE_COUNT] += 1;
  std::printf("# live units by type:");
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t)
    if (byType[t] != 0) std::printf(" %d:%u", t, byType[t]);
  std::printf("\n");
  std::printf("# magic casts by kind:");
  // Prints every kind, zeros included, unlike the lists above that skip them.
  for (int32_t k = 0; k < MAGIC_COUNT; ++k) std::printf(" %d:%" PRIu64, k, gScenarioMagicCasts[k]);
  std::printf("\n");
  uint32_t dying = 0, waiting = 0;
  // The comparison adds 1 for each unit in the waiting state, so waiting is at most dying.
  for (uint32_t u = gMapHeaderBlock.unitDying; u != 0; u = UnitAt(u).next, ++dying)
    waiting += UnitAt(u).state == DYING_RESPAWN_WAIT_STATE;
  std::printf("# dying units %u, %u of them waiting to come back; units lost and killed by player:", dying, waiting);
  // A player with neither losses nor kills is skipped. An entry reads player:lost/killed, so 2:5/3
  // means that player 2 lost 5 units and killed 3.
  for (int p = 0; p < 8; ++p)
    if (gMapHeaderBlock.unitsLost[p] != 0 || gMapHeaderBlock.unitsKilled[p] != 0)
      std::printf(" %d:%d/%d", p, gMapHeaderBlock.unitsLost[p], gMapHeaderBlock.unitsKilled[p]);
  std::printf("\n");
}

// The runs that read the content set say where they looked when it is not
// there, rather than which of its tables they could not read.
bool ContentSetThere(const std::filesystem::path& folder, std::string& error) {
  // One archive stands for the whole set here, so a set that has it but lacks another part passes
  // and fails later in the loader.
  if (plat::fs::Exists(folder, content::kTextArchive)) return true;
  // The error code keeps std::filesystem::absolute from throwing. Its value does not matter, since
  // the path is only used in the message.
  std::error_code ignored;
  std::filesystem::path shown = std::filesystem::absolute(folder, ignored).lexically_normal();
  if (!shown.has_filename()) shown = shown.parent_path();  // "dir/." names dir
  error = shown.string() + ": no content set here (" + content::kTextArchive +
          " is missing); give its folder with --content DIR (make content builds one in build/content)";
  return false;
}

// The computer players' soak: one line a tick until the game is decided or
// the last tick, then its end.
int RunComputers(const Arguments& a) {
  std::string error;
  if (!ContentSetThere(a.content, error)) return Fail(error);
  const auto computers = static_cast<int32_t>(a.computers);
  // Parse made sure that exactly one of map and saved game is given, so an empty load file means
  // there is a map.
  if (a.loadFile.empty()) {
    if (!ComputerSoakStart(a.content, GameFileName(a.map), computers, error)) return Fail(error);
  } else {
    const SoakLoad loaded = ComputerSoakLoad(a.content, GameFileName(a.loadFile), computers, error);
    // A saved game that does not match the command line counts as a usage mistake and exits with
    // 2, while a failed load exits with 1.
    if (loaded == SoakLoad::kOtherGame) Usage(error);
    if (loaded == SoakLoad::kFailed) return Fail(error);
  }
  SoakMarks marks;
  // Both conditions are tested before a step, so a loaded game that is already decided or at tick
  // N prints no tick line and goes straight to its end report.
  while (static_cast<int64_t>(gMapHeaderBlock.tick) < a.ticks && !ComputerSoakDecided()) {
    ComputerSoakStep(marks);
    std::printf("%u %016" PRIx64 "\n", gMapHeaderBlock.tick, SharedStateChecksum());
    // Saving comes after the line is printed, so the tick's checksum is out even when the save
    // fails.
    if (static_cast<int64_t>(gMapHeaderBlock.tick) == a.saveAt && !ComputerSoakSave(a.saveFile, error)) return Fail(error);
  }
  ComputerSoakPrintEnd(stdout, marks);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments a = Parse(argc, argv);
  // Leaves before the scenario setup below, none of which applies to the computer players' game.
  if (a.computers != 0) return RunComputers(a);
  std::string error;
  // This has to happen before the world is set up, because opening the content fills the global
  // type table and then resets it.
  if (!a.shots.empty()) {
    std::error_code made;
    // A folder that already exists is no error, so a later run can write into the same one.
    std::filesystem::create_directories(a.shots, made);
    if (made) return Fail(a.shots.string() + ": cannot make the folder: " + made.message());
    // The cheap check runs first, so a wrong folder gets the message about --content and not one
    // about an unreadable archive member.
    if (!ContentSetThere(a.content, error) || !WorldShotsOpen(a.content, error)) return Fail(error);
  }
  MagicEffectsPlugIn();
  ScenarioRun run;
  run.options = a.options;
  // A saved game takes precedence over a snapshot when both are given, and a new world is built
  // only when neither is.
  if (!a.loadFile.empty()) {
    if (!RunLoadSavedGame(a.loadFile, run, error)) return Fail(error);
  } else if (!a.restoreFile.empty()) {
    if (!WorldSnapshotRead(a.restoreFile, run, error)) return Fail(error);
    // The block lies in its own file beside the snapshot, so a restore with --triggers fails if
    // the snapshot was written without it.
    if (a.triggers && !TriggerScenarioRead(a.restoreFile + ".triggers", error)) return Fail(error);
  } else {
    ScenarioBuild(run);
    // The sample block is made from the scenario's units, so the world must be built first.
    if (a.triggers) TriggerSampleBlock();
  }
  // Comes after all three ways of starting, when the trigger block is in place and no step has run
  // yet.
  if (a.triggers) TriggerScenarioPlugIn(static_cast<int>(a.frames));
  // Set after building or loading, so the choice on the command line wins over the player stored
  // there.
  if (a.local >= 0) gPlayerSlots.userPlayer = static_cast<uint32_t>(a.local);
  // Reads the run's options and not the parsed ones, since a restored snapshot brings its own
  // scenario.
  const int32_t resourcePlayers = ResourcePlayers(run.options);
  // N is a tick of the world, not a number of steps: a snapshot from tick 60 with --ticks 100 runs
  // 40 more, and one already at 100 runs none.
  while (static_cast<int64_t>(gMapHeaderBlock.tick) < a.ticks) {
    // The scenario's script acts before the step, so what it does is part of the same tick's
    // checksum.
    ScenarioScriptTick(run);
    WorldStep();
    // Read after the step, so the line, the snapshot, the save and the frame name all carry the
    // same tick.
    const uint32_t tick = gMapHeaderBlock.tick;
    if (a.counts) MarkStatesSeen();
    // The checksum is padded to 16 hex digits, which keeps the lines aligned when two runs are
    // compared.
    std::printf("%u %016" PRIx64, tick, SharedStateChecksum());
    for (int32_t p = 0; p < resourcePlayers; ++p)
      std::printf(" %u/%u", gPlayerSlots.resourceA[p], gPlayerSlots.resourceB[p]);
    std::printf("\n");
    if (static_cast<int64_t>(tick) == a.snapshotAt) {
      // Written between steps, when the tick is complete, so a restored run goes on with the next
      // one. A failure ends the run with status 1.
      if (!WorldSnapshotWrite(a.snapshotFile, run, error)) return Fail(error);
      if (a.triggers && !TriggerScenarioWrite(a.snapshotFile + ".triggers", error)) return Fail(error);
    }
    if (static_cast<int64_t>(tick) == a.saveAt && !RunSaveGame(a.saveFile, run, error)) return Fail(error);
    // With --every 25 frames are written at ticks 25, 50, 75 and so on, counted from the world's
    // tick and not from where this run began.
    if (!a.shots.empty() && tick % a.every == 0) {
      // The largest 32-bit tick has 10 digits, so the name needs at most 15 bytes with its ending
      // and the closing zero.
      char name[32];
      std::snprintf(name, sizeof name, "%06u.png", tick);
      if (!WorldShotWrite(a.shots / name, a.view, error)) return Fail(error);
    }
  }
  if (a.counts) PrintCounts();
  // The trigger counts need both options, as without --triggers no passes were plugged in.
  if (a.counts && a.triggers) TriggerScenarioPrintCounts();
  return 0;
}
