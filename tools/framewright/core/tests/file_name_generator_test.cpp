/*
 * Steps a file name generator forwards and backwards and compares the names with tables. Setup
 * takes a format, an order, a start and an end text; Build gives the current name without moving,
 * and Next and Previous move the counter, wrapping at both ends.
 */
#include "tools/framewright/core/file_name_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds before stepping, so entry 0 is the start name; the generator ends up count steps further
// on.
std::vector<std::string> Names(FileNameGenerator& g, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(g.Build());
    g.Next();
  }
  return out;
}

TEST(FileNameGenerator, NameSequences) {
  struct Case {
    const char *format, *order, *start, *end;
    int steps;
    std::vector<std::string> expected;  // names 0, 1, ... at the given steps
    std::vector<int> at;
  };
  // The place with the lowest number in the order text runs fastest: "21" turns 00 into 01, "12"
  // turns it into 10. In the Walk row the fixed text follows the end name from the first name on.
  // The last row counts 0 to 9, then a to z, and wraps at step 36.
  const std::vector<Case> cases = {
      {"Test??.spr", "Test21.spr", "Test00.spr", "Test99.spr", 101,
       {"Test00.spr", "Test01.spr", "Test09.spr", "Test10.spr", "Test99.spr", "Test00.spr"}, {0, 1, 9, 10, 99, 100}},
      {"Test??.spr", "Test12.spr", "Test00.spr", "Test99.spr", 11,
       {"Test00.spr", "Test10.spr", "Test90.spr", "Test01.spr"}, {0, 1, 9, 10}},
      {"Test??.spr", "Test21.spr", "Test00.spr", "Walk99.spz", 100, {"Walk00.spz", "Walk99.spz"}, {0, 99}},
      {"a?", "a1", "a0", "az", 37, {"a0", "a9", "aa", "az", "a0"}, {0, 9, 10, 35, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    FileNameGenerator g;
    ASSERT_TRUE(g.Setup(c.format, c.order, c.start, c.end));
    const std::vector<std::string> names = Names(g, c.steps);
    for (size_t i = 0; i < c.at.size(); ++i) EXPECT_EQ(names[static_cast<size_t>(c.at[i])], c.expected[i]);
  }
}

TEST(FileNameGenerator, PreviousRunsBackwards) {
  FileNameGenerator g;
  ASSERT_TRUE(g.Setup("a?", "a1", "a0", "az"));
  g.Previous();
  EXPECT_EQ(g.Build(), "az");
  g.Previous();
  EXPECT_EQ(g.Build(), "ay");
  // y is step 34 of the place, and 34 - 25 = 9.
  for (int i = 0; i < 25; ++i) g.Previous();
  EXPECT_EQ(g.Build(), "a9");
  ASSERT_TRUE(g.Setup("T??", "T21", "T00", "T99"));
  // Stepping back from 00 borrows through both places and lands on 99.
  g.Previous();
  EXPECT_EQ(g.Build(), "T99");
  g.Next();
  g.Next();
  g.Previous();
  EXPECT_EQ(g.Build(), "T00");
}

TEST(FileNameGenerator, RefusedSetupsKeepTheEarlierOne) {
  struct Case {
    const char *name, *format, *order, *start, *end;
  };
  // One character over the limit; it must outlive the table, which keeps a pointer into it.
  const std::string longText(128, 'x');
  const std::vector<Case> cases = {
      {"format without ?", "Test.spr", "Test.spr", "Test.spr", "Test.spr"},
      {"empty format", "", "1", "0", "9"},
      {"empty order", "T?", "", "T0", "T9"},
      {"end shorter than the counter position", "Test??.spr", "Test21.spr", "Test00.spr", "Test"},
      {"start shorter than the counter position", "Test??.spr", "Test21.spr", "Te", "Test99.spr"},
      {"longer than 127 characters", "T?", "T1", "T0", longText.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileNameGenerator g;
    ASSERT_TRUE(g.Setup("W?.spz", "W1.spz", "W0.spz", "W9.spz"));
    // Moves off the start, so that "W1.spz" below shows that both the texts and the counter
    // survive the refusal.
    g.Next();
    EXPECT_FALSE(g.Setup(c.format, c.order, c.start, c.end));
    EXPECT_TRUE(g.Valid());
    EXPECT_EQ(g.Build(), "W1.spz");
  }
  FileNameGenerator off;
  EXPECT_FALSE(off.Setup("x", "1", "0", "9"));
  EXPECT_FALSE(off.Valid());
  EXPECT_EQ(off.Build(), "");
}

}  // namespace
