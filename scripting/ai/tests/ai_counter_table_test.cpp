// The counter table's text: the committed table gives the rows the library
// answers with, and each kind of wrong line is refused with its number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scripting/ai/ai_production_tables.h"
#include "scripting/ai/counter_table/ai_counter_parse.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

// Ties together three views of the counter table: its text, the rows compiled into the library,
// and the program that turns the one into the other. The committed text is parsed and compared
// with the library's answers, so an edit to either alone shows up here. Parsing is then tried on
// small texts, and the program is run as a separate process on files in a temporary folder.
TEST(AiCounterTableTest, TheCommittedTableIsWhatTheLibraryAnswersWith) {
  std::vector<AiCounterRow> rows;
  std::string error;
  ASSERT_TRUE(AiReadCounterTable(testsupport::SourcePath("scripting/ai/counter_table/ai_counter_table.txt").string(), rows,
                                 error))
      << error;
  // Without this check an empty table would pass, since the loop below would compare nothing.
  ASSERT_FALSE(rows.empty());
  for (const AiCounterRow& r : rows) {
    const AiCounterPair* pairs = AiCounters(r.tribe, r.enemyType);
    for (int a = 0; a < AI_COUNTER_ANSWERS; ++a) {
      EXPECT_EQ(pairs[a].type, r.answers[a][0]) << r.tribe << " " << r.enemyType;
      EXPECT_EQ(pairs[a].percent, r.answers[a][1]) << r.tribe << " " << r.enemyType;
    }
  }
}

TEST(AiCounterTableTest, RowsAreReadAroundNotesAndBlankLinesAndWrongLinesAreNamed) {
  std::vector<AiCounterRow> rows;
  std::string error;
  // The text mixes CRLF, a tab, repeated spaces and a last line without a line end. Its second row
  // also holds the highest accepted values: tribe 3, enemy type 95, type 169 and percent 1000.
  ASSERT_TRUE(AiParseCounterTable("# note\r\n\r\n  0 1  1 100  6 30  -1 0\r\n\t3 95 169 1000 -1 0 -1 0", rows, error))
      << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].answers[1][0], 6);
  EXPECT_EQ(rows[1].answers[0][1], 1000);

  // Each line breaks one rule, often by a single step past a limit, such as tribe 4 or percent
  // 1001. The last repeats tribe 0 and enemy type 2 from the valid row, and is refused although
  // its answers differ.
  const struct {
    const char* line;
    const char* reason;
  } wrong[] = {
      {"0 1 1 100 6 30 -1", "nine whole numbers"},
      {"0 1 1 100 6 30 -1 0 5", "nine whole numbers"},
      {"0 1 1 100 6 3x -1 0", "nine whole numbers"},
      {"0 1 1 100 6 30.5 -1 0", "nine whole numbers"},
      {"4 1 1 100 6 30 -1 0", "tribe"},
      {"-1 1 1 100 6 30 -1 0", "tribe"},
      {"0 96 1 100 6 30 -1 0", "enemy type"},
      {"0 1 170 100 6 30 -1 0", "type is not"},
      {"0 1 -2 0 6 30 -1 0", "type is not"},
      {"0 1 1 1001 6 30 -1 0", "percent"},
      {"0 1 1 -1 6 30 -1 0", "percent"},
      {"0 1 1 100 6 30 -1 5", "none (-1) has a percent"},
      {"0 2 1 100 6 30 -1 0", "given twice"},
  };
  for (const auto& w : wrong) {
    const std::string text = "# rows\n0 2 13 100 3 20 -1 0\n" + std::string(w.line) + "\n";
    EXPECT_FALSE(AiParseCounterTable(text, rows, error)) << w.line;
    EXPECT_TRUE(error.starts_with("3: ")) << error;
    EXPECT_NE(error.find(w.reason), std::string::npos) << w.line << ": " << error;
  }
}

// The program the build runs: an unknown option and a table without rows are
// named as such and fail; --help is answered.
TEST(AiCounterTableTest, TheProgramNamesAnUnknownOptionAndAnEmptyTable) {
  testsupport::TempGameDir dir;
  {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir.path() / "empty.txt") << "# no rows yet\n\n";
    std::ofstream(dir.path() / "one.txt") << "0 1 1 100 6 30 -1 0\n";
  }
  // Status 2 stands for a wrong command line, 1 for a table that cannot be used. The successful
  // conversion comes last, and its output is read after the loop.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;  // in the error output, or the usage on the standard output
  } cases[] = {
      {{"--bogus"}, 2, "fen_ai_counter_table: unknown option --bogus"},
      {{"one.txt", "out.inc", "-x"}, 2, "unknown option -x"},
      {{"one.txt"}, 2, "a table and an output file are needed"},
      {{"empty.txt", "out.inc"}, 1, "empty.txt: the table is empty"},
      {{"--help"}, 0, "usage: fen_ai_counter_table"},
      {{"one.txt", "out.inc"}, 0, ""},
  };
  for (const auto& c : cases) {
    const testsupport::ProgramRun run =
        testsupport::RunProgram(testsupport::BuildPath(FEN_AI_COUNTER_TABLE), c.arguments, dir.path());
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << ": " << run.err;
    // An empty text is found in any output, so for the last case only the status counts here.
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos) << run.out << run.err;
  }
  std::ifstream written(dir.path() / "out.inc");
  std::stringstream rows;
  rows << written.rdbuf();
  EXPECT_NE(rows.str().find("{0, 1, {{1, 100}, {6, 30}, {-1, 0}}},"), std::string::npos) << rows.str();
}

}  // namespace
