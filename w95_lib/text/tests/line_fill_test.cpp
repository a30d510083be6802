/*
 * Runs FillLine on lines with matching, missing and mismatched fields and compares the results
 * with the expected texts.
 */
#include "w95_lib/text/line_fill.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FillLine, FillsFieldsInOrderAndKeepsEverythingElseAsWritten) {
  const std::string name = "Ann";
  // In the "%4d|%-3d|%3s" case the minus is neither a digit nor a kind, so that field stays and 5
  // remains next; "%3s" then meets a number and stays too, and "ab" goes unused.
  const struct {
    std::string out, expected;
  } cases[] = {
      {FillLine("%d:%02d:%02d", {1, 2u, uint8_t{3}}), "1:02:03"},
      {FillLine("%s waits %d s", {name, 12}), "Ann waits 12 s"},
      {FillLine("Version %d.%d.%d", {1u, 2u, 3u}), "Version 1.2.3"},
      {FillLine("%4d|%-3d|%3s", {-7, 5, "ab"}), "  -7|%-3d|%3s"},
      {FillLine("%05d", {-42}), "-0042"},
      // Fields past the values, other sequences, kinds that do not match.
      {FillLine("%s and %s", {"A"}), "A and %s"},
      {FillLine("100% %n %x %p %s", {}), "100% %n %x %p %s"},
      {FillLine("%d%%", {7}), "7%"},
      {FillLine("%s %d", {5, "x"}), "%s 5"},
      {FillLine("ends with %", {1}), "ends with %"},
      {FillLine("%999999999999999999999d", {1}), "%999999999999999999999d"},
      {FillLine(static_cast<const char*>(nullptr), {1}), ""},
      // A value is copied, never read as a format.
      {FillLine("%s", {"%s%n%d"}), "%s%n%d"},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(c.out, c.expected);
}

}  // namespace
