#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

const std::filesystem::path kRunner = FEN_WORLDRUN;
const std::filesystem::path kStream = FEN_WORLDRUN_STREAM;
const std::filesystem::path kBattleStream = FEN_WORLDRUN_BATTLE_STREAM;
const std::filesystem::path kMagicStream = FEN_WORLDRUN_MAGIC_STREAM;
const std::filesystem::path kEffectsStream = FEN_WORLDRUN_EFFECTS_STREAM;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Committed(const std::filesystem::path& stream) {
  std::ifstream in(stream);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

testsupport::ProgramRun RunWorld(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  return testsupport::RunProgram(kRunner, arguments, folder);
}

// Runs a scenario twice and once more writing a snapshot at `snapshotAt`
// (halfway when negative), restores the snapshot, and compares every run's
// lines with the committed stream.
void ExpectCommittedStream(const std::vector<std::string>& args, int ticks, const std::filesystem::path& stream,
                           int snapshotAt = -1) {
  testsupport::TempGameDir dir;
  const testsupport::ProgramRun first = RunWorld(args, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  std::string command = kRunner.string();
  for (const std::string& a : args) command += " " + a;
  EXPECT_EQ(first.out, Committed(stream)) << "the world's tick stream changed; if that is meant, write it anew with: "
                                          << command << " > " << stream;
  EXPECT_EQ(RunWorld(args, dir.path()).out, first.out);

  const int half = snapshotAt < 0 ? ticks / 2 : snapshotAt;
  std::vector<std::string> withSnapshot = args;
  withSnapshot.insert(withSnapshot.end(), {"--snapshot-at", std::to_string(half), "half.snap"});
  EXPECT_EQ(RunWorld(withSnapshot, dir.path()).out, first.out);
  const testsupport::ProgramRun restored =
      RunWorld({"--restore", "half.snap", "--ticks", std::to_string(ticks)}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::vector<std::string> all = Lines(first.out), tail = Lines(restored.out);
  ASSERT_EQ(all.size(), static_cast<size_t>(ticks));
  EXPECT_EQ(tail, std::vector<std::string>(all.begin() + half, all.end()));
}

TEST(WorldRunTest, TheStreamMatchesTheCommittedOneOnEveryRunAndAfterARestore) {
  ExpectCommittedStream({"--seed", "7", "--ticks", "240", "--units", "400"}, 240, kStream);
}

// Two armies with splash weapons and wild beasts: kills, reactions, corpses
// and respawns, restored mid-battle.
TEST(WorldRunTest, TheBattleMatchesItsCommittedStreamOnEveryRunAndAfterARestore) {
  ExpectCommittedStream({"--battle", "--seed", "7", "--ticks", "480", "--units", "300"}, 480, kBattleStream);
}

// Every magic kind is cast in turn (each about four times in 800 ticks), with
// their effects in the snapshot and the checksum.
TEST(WorldRunTest, MagicOfEveryKindRunsTheSameOnEveryRunAndAfterARestore) {
  const std::vector<std::string> args = {"--seed", "11", "--ticks", "800", "--units", "300", "--magic"};
  ExpectCommittedStream(args, 800, kMagicStream, 397);
  testsupport::TempGameDir dir;
  std::vector<std::string> counting = args;
  counting.push_back("--counts");
  const testsupport::ProgramRun counted = RunWorld(counting, dir.path());
  const std::string marker = "# magic casts by kind:";
  const size_t at = counted.out.find(marker);
  ASSERT_NE(at, std::string::npos);
  std::istringstream casts(counted.out.substr(at + marker.size()));
  int kinds = 0;
  for (std::string entry; casts >> entry && kinds < 46; ++kinds)
    EXPECT_NE(entry.substr(entry.find(':') + 1), "0") << entry;
  EXPECT_EQ(kinds, 46);
}

// Units firing every kind of shot at each other: the same stream on every
// run and build, and a snapshot taken with shots in flight restores them.
TEST(WorldRunTest, ShotsKeepTheStreamAndSurviveASnapshot) {
  ExpectCommittedStream({"--seed", "7", "--ticks", "240", "--units", "400", "--effects"}, 240, kEffectsStream, 130);
}

TEST(WorldRunTest, BadArgumentsAndSnapshotsAreRefusedWithTheReason) {
  testsupport::TempGameDir dir;
  testsupport::ProgramRun run = RunWorld({"--seed", "x"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--seed needs a number"), std::string::npos) << run.err;
  run = RunWorld({"--fast"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown option --fast"), std::string::npos) << run.err;
  run = RunWorld({"--restore", "missing.snap"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing.snap: cannot open"), std::string::npos) << run.err;

  ASSERT_EQ(RunWorld({"--seed", "3", "--ticks", "2", "--units", "20", "--snapshot-at", "2", "s.snap"}, dir.path()).status, 0);
  const std::filesystem::path snap = dir.path() / "s.snap";
  std::filesystem::resize_file(snap, std::filesystem::file_size(snap) - 1);
  run = RunWorld({"--restore", "s.snap"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("s.snap: not a world snapshot"), std::string::npos) << run.err;
}

}  // namespace
