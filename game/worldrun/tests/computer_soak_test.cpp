// The computer players' soak of fen_worldrun on the sample maps: the same
// lines as the committed streams, which the release build wrote and compares
// too (so every run of either build prints them); a save leaves the lines
// alone and a load goes on with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/worldrun/tests/worldrun_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

// The tick lines after tick `after`, without the end's "#" lines.
std::string TicksAfter(const std::string& out, int after) {
  std::istringstream in(out);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("#") && std::stoi(line) > after) kept += line + "\n";
  return kept;
}

testsupport::ProgramRun Soak(std::vector<std::string> arguments, const std::filesystem::path& folder) {
  arguments.insert(arguments.end(), {"--content", ContentDir().string()});
  return testsupport::RunProgram(kRunner, arguments, folder);
}

struct SoakCase {
  const char* stream;
  const char* map;
  const char* computers;
  int ticks;
};

class ComputerSoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ComputerSoakTest, RunsAlikeEveryTimeInBothBuildsAndAcrossASaveAndLoad) {
  const SoakCase& c = GetParam();
  testsupport::TempGameDir dir;
  const std::vector<std::string> args = {"--map", c.map, "--computers", c.computers, "--ticks", std::to_string(c.ticks),
                                         "--content", ContentDir().string()};
  // Saved halfway, the run prints the lines a run without saving commits.
  const int half = c.ticks / 2;
  const std::string save = (dir.path() / "half.sav").string();
  std::vector<std::string> saving = args;
  saving.insert(saving.end(), {"--save-at", std::to_string(half), save});
  const testsupport::ProgramRun first = testsupport::RunProgram(kRunner, saving, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  ExpectCommitted(first.out, args, c.stream, dir.path());
  // Every tick has its line, and no pool ran full.
  EXPECT_NE(first.out.find("\n" + std::to_string(c.ticks) + " "), std::string::npos);
  EXPECT_NE(first.out.find("# high-water marks: "), std::string::npos);
  for (const char* full : {"units 2048 of", "effects 512 of", "items on the map 512 of"})
    EXPECT_EQ(first.out.find(full), std::string::npos) << full;

  // Loaded from that save: the same rest.
  const testsupport::ProgramRun loaded =
      Soak({"--load", save, "--computers", c.computers, "--ticks", std::to_string(c.ticks)}, dir.path());
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(TicksAfter(loaded.out, 0), TicksAfter(first.out, half));
  // Said to be a game of another number of computer players, the save is
  // refused rather than gone on from.
  const std::string other = std::string(c.computers) == "2" ? "3" : "2";
  const testsupport::ProgramRun wrong = Soak({"--load", save, "--computers", other}, dir.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("a game of " + std::string(c.computers) + " computer players, not " + other),
            std::string::npos)
      << wrong.err;
}

// Fewer computer players than the map has slots still play half against half
// (an odd number: each for itself): nobody has won when the first attack
// waves could only just have set out.
TEST(ComputerSoakTeamsTest, FewerPlayersThanSlotsStillPlayAGame) {
  testsupport::TempGameDir dir;
  for (const char* computers : {"2", "3", "4"}) {
    const testsupport::ProgramRun r =
        Soak({"--map", "Maps/Octagon.qvk", "--computers", computers, "--ticks", "300"}, dir.path());
    ASSERT_EQ(r.status, 0) << computers << r.err;
    EXPECT_NE(r.out.find("# undecided at tick 300\n"), std::string::npos) << computers << " players:\n" << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, ComputerSoakTest,
                         ::testing::Values(SoakCase{"ford_computers2.stream", "Maps/Ford.qvk", "2", 1600},
                                           SoakCase{"octagon_computers8.stream", "Maps/Octagon.qvk", "8", 800}),
                         [](const ::testing::TestParamInfo<SoakCase>& i) { return std::string(i.param.stream).substr(0, 4); });

TEST(ComputerSoakArgumentsTest, AMissingMapIsNamedAndWrongOptionsAreRefused) {
  testsupport::TempGameDir dir;
  const testsupport::ProgramRun missing = Soak({"--map", "Maps/Nowhere.qvk", "--computers", "2"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Nowhere.qvk: no such file"), std::string::npos) << missing.err;
  const testsupport::ProgramRun unsaved = Soak({"--load", "Nowhere.sav", "--computers", "2"}, dir.path());
  EXPECT_EQ(unsaved.status, 1);
  EXPECT_NE(unsaved.err.find("Nowhere.sav: no such file"), std::string::npos) << unsaved.err;
  const testsupport::ProgramRun crowded = Soak({"--map", "Maps/Ford.qvk", "--computers", "8"}, dir.path());
  EXPECT_EQ(crowded.status, 1);
  EXPECT_NE(crowded.err.find("no room for 8 computer players"), std::string::npos) << crowded.err;
  // Without --content in a folder that holds no content set: where it looked.
  const testsupport::ProgramRun bare =
      testsupport::RunProgram(kRunner, {"--map", "Maps/Ford.qvk", "--computers", "2"}, dir.path());
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find(dir.path().string() + ": no content set here (VK7_17.QVC is missing)"), std::string::npos)
      << bare.err;
  // A map named by a path from the current folder is played from there.
  std::filesystem::create_directories(dir.path() / "mine");
  std::filesystem::copy_file(ContentDir() / "Maps" / "Ford.qvk", dir.path() / "mine" / "Copy.qvk");
  const testsupport::ProgramRun mine = Soak({"--map", "mine/Copy.qvk", "--computers", "2", "--ticks", "2"}, dir.path());
  EXPECT_EQ(mine.status, 0) << mine.err;
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--map", "Maps/Ford.qvk"}, {"--computers", "2"}, {"--computers", "9", "--map", "x"},
        {"--computers", "2", "--map", "Maps/Ford.qvk", "--load", "x.sav"},
        // One computer player has nobody to play against.
        {"--computers", "1", "--map", "Maps/Ford.qvk"},
        // The scenarios' options, which the computer players' game would not use.
        {"--map", "Maps/Ford.qvk", "--computers", "2", "--counts"},
        {"--load", "x.sav", "--computers", "2", "--seed", "3"},
        {"--map", "Maps/Ford.qvk", "--computers", "2", "--battle"},
        {"--map", "Maps/Ford.qvk", "--computers", "2", "--shots", "out"}}) {
    const testsupport::ProgramRun r = Soak(wrong, dir.path());
    EXPECT_EQ(r.status, 2) << wrong.back();
    EXPECT_NE(r.err.find("fen_worldrun: "), std::string::npos) << r.err;
  }
}

}  // namespace
