/*
 * Runs the world runner as a separate program and compares what it prints, line by line, with
 * streams kept in files. Each stream test first checks a plain run against its file, then checks
 * that taking a snapshot leaves the output alone, and last that a run restored from it prints
 * exactly the remaining lines. The final test covers arguments and snapshot files that must be
 * refused, by exit status and message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

// The build passes in the runner's path and those of the kept streams as macros.
const std::filesystem::path kRunner = FEN_WORLDRUN;
const std::filesystem::path kStream = FEN_WORLDRUN_STREAM;
const std::filesystem::path kEffectsStream = FEN_WORLDRUN_EFFECTS_STREAM;
const std::filesystem::path kMagicStream = FEN_WORLDRUN_MAGIC_STREAM;

// A newline at the end of the text adds no empty last line, so the count of lines equals the count
// of ticks printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file that cannot be opened gives an empty string, so the comparison with the runner's output
// fails rather than passing unseen.
std::string Committed(const std::filesystem::path& file = kStream) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The runner works inside the given folder, so a bare snapshot name such as half.snap is written
// to and read from the test's own temporary folder.
testsupport::ProgramRun RunWorld(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  return testsupport::RunProgram(kRunner, arguments, folder);
}

TEST(WorldRunTest, TheStreamMatchesTheCommittedOneOnEveryRunAndAfterARestore) {
  testsupport::TempGameDir dir;
  const std::vector<std::string> args = {"--seed", "7", "--ticks", "240", "--units", "400"};
  const testsupport::ProgramRun first = RunWorld(args, dir.path());
  // Stops here if the run failed, showing its error text, since comparing streams would then tell
  // nothing.
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, Committed()) << "the world's tick stream changed; if that is meant, write it anew with: "
                                    << kRunner << " --seed 7 --ticks 240 --units 400 > " << kStream;
  // The same arguments again in a new process: the output may not depend on anything but them.
  EXPECT_EQ(RunWorld(args, dir.path()).out, first.out);

  std::vector<std::string> withSnapshot = args;
  withSnapshot.insert(withSnapshot.end(), {"--snapshot-at", "120", "half.snap"});
  // Writing the snapshot halfway must not disturb the world or add to the output.
  EXPECT_EQ(RunWorld(withSnapshot, dir.path()).out, first.out);
  // The tick given is where the run ends, not how many to add: restored at 120 and run to 240, it
  // prints 120 lines. Seed and units are not given again.
  const testsupport::ProgramRun restored = RunWorld({"--restore", "half.snap", "--ticks", "240"}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::vector<std::string> all = Lines(first.out), tail = Lines(restored.out);
  // Must hold before the next line, which steps 120 lines into the vector.
  ASSERT_EQ(all.size(), 240u);
  EXPECT_EQ(tail, std::vector<std::string>(all.begin() + 120, all.end()));
}

// Units firing every kind of shot at each other: the same stream on every
// run and build, and a snapshot taken with shots in flight restores them.
TEST(WorldRunTest, ShotsKeepTheStreamAndSurviveASnapshot) {
  testsupport::TempGameDir dir;
  const std::vector<std::string> args = {"--seed", "7", "--ticks", "240", "--units", "400", "--effects"};
  const testsupport::ProgramRun first = RunWorld(args, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, Committed(kEffectsStream))
      << "the tick stream of the shots changed; if that is meant, write it anew with: " << kRunner
      << " --seed 7 --ticks 240 --units 400 --effects > " << kEffectsStream;
  EXPECT_EQ(RunWorld(args, dir.path()).out, first.out);
  std::vector<std::string> withSnapshot = args;
  withSnapshot.insert(withSnapshot.end(), {"--snapshot-at", "130", "shots.snap"});
  EXPECT_EQ(RunWorld(withSnapshot, dir.path()).out, first.out);
  const testsupport::ProgramRun restored = RunWorld({"--restore", "shots.snap", "--ticks", "240"}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::vector<std::string> all = Lines(first.out), tail = Lines(restored.out);
  ASSERT_EQ(all.size(), 240u);
  // Restored at 130 of 240, the run owes the last 110 lines.
  EXPECT_EQ(tail, std::vector<std::string>(all.begin() + 130, all.end()));
}

// Every magic kind is cast in turn (each about four times in 800 ticks), with
// their effects in the snapshot and the checksum.
TEST(WorldRunTest, MagicOfEveryKindRunsTheSameOnEveryRunAndAfterARestore) {
  testsupport::TempGameDir dir;
  const std::vector<std::string> args = {"--seed", "11", "--ticks", "800", "--units", "300", "--magic"};
  const testsupport::ProgramRun first = RunWorld(args, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, Committed(kMagicStream))
      << "the magic tick stream changed; if that is meant, write it anew with: " << kRunner
      << " --seed 11 --ticks 800 --units 300 --magic > " << kMagicStream;
  std::vector<std::string> withSnapshot = args;
  // Tick 397 is no multiple of 4, so the snapshot falls between two casts, with the one of tick
  // 396 just made.
  withSnapshot.insert(withSnapshot.end(), {"--snapshot-at", "397", "magic.snap"});
  EXPECT_EQ(RunWorld(withSnapshot, dir.path()).out, first.out);
  const testsupport::ProgramRun restored = RunWorld({"--restore", "magic.snap", "--ticks", "800"}, dir.path());
  ASSERT_EQ(restored.status, 0) << restored.err;
  const std::vector<std::string> all = Lines(first.out), tail = Lines(restored.out);
  ASSERT_EQ(all.size(), 800u);
  EXPECT_EQ(tail, std::vector<std::string>(all.begin() + 397, all.end()));

  // The counts are asked for in a run of their own, as they add text that the stream comparisons
  // above do not expect.
  const testsupport::ProgramRun counted = RunWorld({"--seed", "11", "--ticks", "800", "--units", "300", "--magic", "--counts"}, dir.path());
  const std::string marker = "# magic casts by kind:";
  const size_t at = counted.out.find(marker);
  ASSERT_NE(at, std::string::npos);
  std::istringstream casts(counted.out.substr(at + marker.size()));
  int kinds = 0;
  // Each entry is a kind and its count with a colon between; the part after the colon must not be
  // 0, so an entry ending in :4 passes. The loop ends after 46 entries, leaving later text unread.
  for (std::string entry; casts >> entry && kinds < 46; ++kinds)
    EXPECT_NE(entry.substr(entry.find(':') + 1), "0") << entry;
  // Catches a list that ends early, which the loop alone would accept.
  EXPECT_EQ(kinds, 46);
}

// Two exit statuses are told apart: 2 for arguments the runner does not understand, 1 for a
// snapshot it cannot use.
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

  // The snapshot has to be written properly first, so that the refusal below can only come from
  // the cut. It is taken at tick 2, the last of the run.
  ASSERT_EQ(RunWorld({"--seed", "3", "--ticks", "2", "--units", "20", "--snapshot-at", "2", "s.snap"}, dir.path()).status, 0);
  const std::filesystem::path snap = dir.path() / "s.snap";
  // One missing byte at the end must be enough for the whole file to be refused.
  std::filesystem::resize_file(snap, std::filesystem::file_size(snap) - 1);
  run = RunWorld({"--restore", "s.snap"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("s.snap: not a world snapshot"), std::string::npos) << run.err;
}

}  // namespace
