#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/png_reader.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/checkout_paths.h"
#include "game/worldrun/tests/worldrun_paths.h"

namespace {

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run that repeats what another run of this program already did under the
// leak check (the same ticks, the same drawing, the same files read) skips
// the check at its end, which costs about a CPU-second of the runner's.
enum class LeakScan { kDone, kRepeat };

testsupport::ProgramRun RunWorld(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                                 LeakScan scan = LeakScan::kDone) {
  testsupport::ProgramEnvironment environment;
  if (scan == LeakScan::kRepeat) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
  }
  return testsupport::RunProgram(kRunner, arguments, folder, environment);
}

// A committed stream, the run that makes it, the tick of the snapshot the
// rest is restored from (halfway when 0), and whether the run also saves a
// game at that tick.
struct Stream {
  const char* name;
  std::vector<std::string> arguments;
  int64_t ticks;
  int64_t snapshotAt = 0;
  bool save = false;
};

// seed7: walking, wandering and the rest of the everyday states; items7:
// drops, pick-ups, expiry and neutrals dying with their food and items;
// battle7: two armies with splash weapons and wild beasts (kills, reactions,
// corpses, respawns); seed7_effects: units firing every kind of shot at each
// other, restored with shots in flight; magic_seed11: every magic kind cast
// in turn, about four times each; economy5: four players gathering,
// building, repairing, training, researching and carrying workers about,
// restored with buildings under construction and units aboard; casters7:
// armies with casters (the computer's casting by themselves), merging pairs,
// healers, mana supporters and morale, restored mid-battle; avatars7: the
// items' run as an avatar game, dying dinosaurs leaving flagged items,
// restored between drops and saved there as the game saves.
const std::vector<Stream> kStreamRuns = {
    Stream{"seed7.stream", {"--seed", "7", "--ticks", "240", "--units", "400"}, 240},
    Stream{"items7.stream", {"--seed", "7", "--ticks", "400", "--units", "300", "--items"}, 400},
    Stream{"battle7.stream", {"--battle", "--seed", "7", "--ticks", "480", "--units", "300"}, 480},
    Stream{"seed7_effects.stream", {"--seed", "7", "--ticks", "240", "--units", "400", "--effects"}, 240, 130},
    Stream{"magic_seed11.stream", {"--seed", "11", "--ticks", "800", "--units", "300", "--magic"}, 800, 397},
    Stream{"economy5.stream", {"--economy", "--seed", "5", "--ticks", "600", "--units", "48"}, 600, 301},
    Stream{"casters7.stream", {"--casters", "--seed", "7", "--ticks", "600", "--units", "300"}, 600, 289},
    Stream{"avatars7.stream", {"--seed", "7", "--ticks", "400", "--units", "300", "--items", "--avatars"}, 400, 211,
           true},
};

// A stream's first run: its tick lines, the "#" lines of --counts after
// them, and the folder that holds its snapshot (half.snap) and, where the
// stream asks, its saved game (half.sav) of the same tick.
struct FirstRun {
  testsupport::ProgramRun run;
  std::string ticks, counts;
  int64_t half = 0;
  testsupport::TempGameDir dir;
};

// Each stream's first run is made once in this program and shared by the
// tests that read it (the compare and restore, the counts, the load of the
// saved game): under the sanitizers a run of the world is the costly part,
// and these tests need the same one.
const FirstRun& StreamFirstRun(const std::string& name) {
  static std::map<std::string, std::unique_ptr<FirstRun>> runs;
  std::unique_ptr<FirstRun>& first = runs[name];
  if (first) return *first;
  const auto s = std::find_if(kStreamRuns.begin(), kStreamRuns.end(), [&](const Stream& c) { return c.name == name; });
  if (s == kStreamRuns.end()) throw std::invalid_argument("no stream " + name);
  first = std::make_unique<FirstRun>();
  first->half = s->snapshotAt != 0 ? s->snapshotAt : s->ticks / 2;
  std::vector<std::string> arguments = s->arguments;
  arguments.insert(arguments.end(), {"--counts", "--snapshot-at", std::to_string(first->half), "half.snap"});
  if (s->save) arguments.insert(arguments.end(), {"--save-at", std::to_string(first->half), "half.sav"});
  first->run = RunWorld(arguments, first->dir.path());
  for (const std::string& line : Lines(first->run.out)) (line.starts_with("#") ? first->counts : first->ticks) += line + "\n";
  return *first;
}

class WorldStreamTest : public ::testing::TestWithParam<Stream> {};

// The committed streams were written by the release build, so a match is
// also a second run, of another build, printing the same.
TEST_P(WorldStreamTest, MatchesTheCommittedOneOnEveryRunAndAfterARestore) {
  const Stream& s = GetParam();
  const FirstRun& first = StreamFirstRun(s.name);
  ASSERT_EQ(first.run.status, 0) << first.run.err;
  ExpectCommitted(first.ticks, s.arguments, s.name, first.dir.path());
  // The ticks were checked for leaks in the first run, reading a snapshot in
  // the triggers' restore below.
  const testsupport::ProgramRun restored =
      RunWorld({"--restore", "half.snap", "--ticks", std::to_string(s.ticks)}, first.dir.path(), LeakScan::kRepeat);
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::vector<std::string> all = Lines(first.ticks), tail = Lines(restored.out);
  ASSERT_EQ(all.size(), static_cast<size_t>(s.ticks));
  EXPECT_EQ(tail, std::vector<std::string>(all.begin() + first.half, all.end()));
}

INSTANTIATE_TEST_SUITE_P(Streams, WorldStreamTest, ::testing::ValuesIn(kStreamRuns),
                         [](const ::testing::TestParamInfo<Stream>& info) {
                           return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });

// triggers7: a trigger block made from the roaming units, with every
// condition and every action: the same stream with 0, 1 or 3 drawing passes
// a tick, with each player as the local one (only that player's machine
// glides), from a snapshot taken after the texts have ended, and from a
// game saved and loaded as the game does it. The drawing passes vary along
// with the local player, so that each run checks both.
TEST(WorldRunTest, TriggersRunAlikeWhateverIsDrawnAndAfterARestore) {
  const std::vector<std::string> arguments = {"--triggers", "--seed", "7", "--ticks", "400", "--units", "300"};
  testsupport::TempGameDir dir;
  std::vector<std::string> withFiles = arguments;
  withFiles.insert(withFiles.end(), {"--snapshot-at", "200", "half.snap", "--save-at", "200", "half.sav"});
  const testsupport::ProgramRun first = RunWorld(withFiles, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  ExpectCommitted(first.out, arguments, "triggers7.stream", dir.path());
  for (int local = 0; local < 8; ++local) {
    const std::string frames = std::to_string(local % 3 == 0 ? 0 : local % 3 == 1 ? 3 : 1);
    std::vector<std::string> seat = arguments;
    seat.insert(seat.end(), {"--local", std::to_string(local), "--frames", frames});
    // Players 0-2 draw each number of passes under the leak check.
    EXPECT_EQ(RunWorld(seat, dir.path(), local < 3 ? LeakScan::kDone : LeakScan::kRepeat).out, first.out)
        << "player " << local << " as the local one, " << frames << " drawing passes a tick";
  }
  const std::vector<std::string> all = Lines(first.out);
  ASSERT_EQ(all.size(), 400u);
  const std::vector<std::string> rest(all.begin() + 200, all.end());
  const testsupport::ProgramRun restored =
      RunWorld({"--restore", "half.snap", "--triggers", "--ticks", "400"}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(Lines(restored.out), rest);
  const testsupport::ProgramRun loaded = RunWorld({"--load", "half.sav", "--triggers", "--ticks", "400"}, dir.path());
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(Lines(loaded.out), rest);
}

// The rest of the line that `marker` starts in a stream's --counts output.
std::string CountsLine(const std::string& stream, const std::string& marker) {
  const std::string& counts = StreamFirstRun(stream).counts;
  const size_t at = counts.find(marker);
  if (at == std::string::npos) return {};
  const size_t from = at + marker.size();
  return counts.substr(from, counts.find('\n', from) - from);
}

// avatars7 written as the game saves a game between drops and loaded again:
// the avatar-game flag and the author mark travel in the saved game, and the
// drops that follow draw the same.
TEST(WorldRunTest, AnAvatarGameGoesOnAlikeAfterASaveAndLoad) {
  const FirstRun& first = StreamFirstRun("avatars7.stream");
  ASSERT_EQ(first.run.status, 0) << first.run.err;
  EXPECT_EQ(first.ticks, Committed("avatars7.stream"));
  const testsupport::ProgramRun loaded =
      RunWorld({"--load", "half.sav", "--units", "300", "--items", "--avatars", "--ticks", "400"}, first.dir.path());
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  const std::vector<std::string> all = Lines(first.ticks);
  ASSERT_EQ(all.size(), 400u);
  EXPECT_EQ(Lines(loaded.out), std::vector<std::string>(all.begin() + first.half, all.end()));
}

TEST(WorldRunTest, EveryMagicKindIsCast) {
  std::istringstream casts(CountsLine("magic_seed11.stream", "# magic casts by kind:"));
  int kinds = 0;
  for (std::string entry; casts >> entry && kinds < 46; ++kinds)
    EXPECT_NE(entry.substr(entry.find(':') + 1), "0") << entry;
  EXPECT_EQ(kinds, 46);
}

TEST(WorldRunTest, TheEconomyGoesThroughEveryStage) {
  std::istringstream line(CountsLine("economy5.stream", "# states seen:"));
  std::set<int> seen;
  for (int s; line >> s;) seen.insert(s);
  // Building, repairing, gathering and delivering, riding and being set
  // down, researching and training, and the remote worker's building.
  for (int s : {36, 17, 41, 44, 84, 69, 66, 78, 81, 91, 126}) EXPECT_TRUE(seen.count(s)) << "state " << s;
}

TEST(WorldRunTest, BadArgumentsAndSnapshotsAreRefusedWithTheReason) {
  testsupport::TempGameDir dir;
  testsupport::ProgramRun run = RunWorld({"--seed", "x"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--seed needs a number"), std::string::npos) << run.err;
  run = RunWorld({"--battle", "--economy"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--economy cannot be combined"), std::string::npos) << run.err;
  run = RunWorld({"--shots", "frames", "--content", "no-content"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no-content"), std::string::npos) << run.err;
  run = RunWorld({"--fast"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown option --fast"), std::string::npos) << run.err;
  run = RunWorld({"--restore", "missing.snap"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing.snap: cannot open"), std::string::npos) << run.err;
  run = RunWorld({"--load", "missing.sav"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing.sav: no such file"), std::string::npos) << run.err;

  ASSERT_EQ(RunWorld({"--seed", "3", "--ticks", "2", "--units", "20", "--snapshot-at", "2", "s.snap"}, dir.path()).status, 0);
  const std::filesystem::path snap = dir.path() / "s.snap";
  std::filesystem::resize_file(snap, std::filesystem::file_size(snap) - 1);
  run = RunWorld({"--restore", "s.snap"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("s.snap: not a world snapshot"), std::string::npos) << run.err;
}

// The usage names every option and says where --ticks ends after a restore.
TEST(WorldRunTest, HelpNamesEveryOption) {
  testsupport::TempGameDir dir;
  const testsupport::ProgramRun run = RunWorld({"--help"}, dir.path());
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--seed", "--ticks", "--units", "--size", "--snapshot-at", "--restore", "--counts", "--shots",
                             "--every", "--view", "--player", "--content", "--help", "--magic", "--effects", "--battle",
                             "--economy", "--casters", "--items"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_NE(run.out.find("not N more ticks"), std::string::npos) << run.out;
}

// Frames of a battle drawn with the content's sprites: PNG files a viewer
// opens, the same bytes on a second run, not all one colour, and the tick
// lines those of a run without frames.
TEST(WorldRunTest, ShotsAreTheSamePicturesOnEveryRunAndLeaveTheLinesAlone) {
  testsupport::TempGameDir dir;
  const std::vector<std::string> battle = {"--battle", "--seed", "7", "--ticks", "40", "--units", "120"};
  std::vector<std::string> withShots = battle;
  withShots.insert(withShots.end(), {"--shots", "a", "--every", "20", "--view", "700,600", "--player", "1", "--content",
                                     ContentDir().string()});
  const testsupport::ProgramRun first = RunWorld(withShots, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, RunWorld(battle, dir.path()).out);
  withShots[battle.size() + 1] = "b";
  ASSERT_EQ(RunWorld(withShots, dir.path(), LeakScan::kRepeat).status, 0);
  for (const char* name : {"000020.png", "000040.png"}) {
    SCOPED_TRACE(name);
    const std::string bytes = FileBytes(dir.path() / "a" / name);
    EXPECT_EQ(bytes, FileBytes(dir.path() / "b" / name));
    const std::optional<testsupport::RgbImage> image = testsupport::DecodePng(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    std::set<std::vector<uint8_t>> colours;
    for (size_t i = 0; i + 3 <= image->rgb.size() && colours.size() < 64; i += 3)
      colours.insert({image->rgb.begin() + i, image->rgb.begin() + i + 3});
    EXPECT_GE(colours.size(), 64u) << "a frame of few colours: nothing drawn";
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "a" / "000010.png"));
}

}  // namespace
