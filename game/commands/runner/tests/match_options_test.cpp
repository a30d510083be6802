// The runner's command line: what it takes and what it refuses, and why.
#include <gtest/gtest.h>

#include "game/commands/runner/match_options.h"

namespace {

// A complete, valid line that the cases below extend. Its four players make the seats 0 to 3, so
// 3@50 names a seat of the match and 5@1 does not.
std::vector<std::string> Base() { return {"--players", "4", "--ticks", "300", "--seed", "7", "--map", "m.qvk", "--out", "o"}; }

TEST(MatchOptions, TakesEveryOptionAndRefusesBadOnesNamingThem) {
  std::vector<std::string> a = Base();
  for (const char* s : {"--carrier", "lan", "--loss", "10", "--interval", "5", "--desync", "2@100", "--kill", "3@50"})
    a.push_back(s);
  const MatchParse p = ParseMatchOptions(a);
  // Ends the test on a refused line, since the checks below dereference desync and kill, which
  // hold a value only when set.
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.players, 4u);
  EXPECT_TRUE(p.options.lan);
  EXPECT_EQ(p.options.lossPercent, 10u);
  EXPECT_EQ(p.options.intervalMs, 5u);
  EXPECT_EQ(p.options.desync->seat, 2u);
  EXPECT_EQ(p.options.desync->tick, 100u);
  EXPECT_EQ(p.options.kill->seat, 3u);
  // Without --interval a tick lasts 45 ms, the value at which the runner's clock keeps real time;
  // 5 runs it nine times as fast.
  EXPECT_EQ(ParseMatchOptions(Base()).options.intervalMs, 45u);
  EXPECT_TRUE(ParseMatchOptions({"--help"}).options.help);

  struct Bad {
    std::vector<std::string> extra;
    const char* says;
  };
  const Bad bad[] = {{{"--players", "1"}, "--players 1"},       {{"--carrier", "ipx"}, "--carrier ipx"},
                     {{"--desync", "9@3"}, "--desync 9@3"},     {{"--kill", "5@1"}, "seat 5"},
                     {{"--interval", "0"}, "--interval 0"},    {{"--bogus", "1"}, "--bogus"},
                     {{"--loss", "x"}, "--loss x"}};
  for (const Bad& b : bad) {
    std::vector<std::string> args = Base();
    // Appended last, so --players 1 follows the base's --players 4 and the error must quote the
    // later value.
    args.insert(args.end(), b.extra.begin(), b.extra.end());
    const MatchParse r = ParseMatchOptions(args);
    EXPECT_NE(r.error.find(b.says), std::string::npos) << r.error;
  }
  EXPECT_NE(ParseMatchOptions({"--players", "2"}).error, "");
}

}  // namespace
