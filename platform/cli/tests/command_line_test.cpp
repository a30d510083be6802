/*
 * Checks the recognition of help arguments, the place put in front of a message, and the
 * conversion of terminal output to UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/cli/command_line.h"

namespace {

using namespace plat::cli;

TEST(CommandLine, HelpIsAskedForByAnyOfItsSpellings) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
  };
  // Help counts at any position, but the whole argument must match, so "--helpful" does not.
  const Case cases[] = {
      {{"--help"}, true}, {{"list.qvl", "-h"}, true}, {{"-?"}, true}, {{"list.qvl"}, false}, {{}, false},
      {{"--helpful"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AsksForHelp(c.arguments), c.help) << ::testing::PrintToString(c.arguments);
}

TEST(CommandLine, MessagesNameTheFileAndTheLineInFront) {
  EXPECT_EQ(Located("list.qvl", 3, "walk.spz: Open Error !"), "list.qvl:3: walk.spz: Open Error !");
  EXPECT_EQ(Located("list.qvl", 0, "Open Error !"), "list.qvl: Open Error !");
  EXPECT_EQ(Located("", 4, "Open Error !"), "Open Error !");
}

TEST(CommandLine, TerminalLinesAreUtf8) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // The bytes B0 A1 are one Hangul syllable in CP949, U+AC00, which takes three bytes in UTF-8.
  PrintCp949Line(out, "\xB0\xA1.txt");
  std::rewind(out);
  char buffer[32] = {};
  ASSERT_NE(std::fgets(buffer, sizeof buffer, out), nullptr);
  EXPECT_STREQ(buffer, "\xEA\xB0\x80.txt\n");
  std::fclose(out);
}

}  // namespace
