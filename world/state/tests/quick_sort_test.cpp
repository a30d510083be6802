#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/state/quick_sort.h"

namespace {

struct Entry {
  uint32_t key;
  char name;
};

std::string SortedNames(std::vector<Entry> entries, bool isSigned) {
  const int32_t hi = static_cast<int32_t>(entries.size()) - 1;
  if (isSigned) QuickSort(entries.data(), 0, hi, [](const Entry& e) { return static_cast<int32_t>(e.key); });
  else QuickSort(entries.data(), 0, hi, [](const Entry& e) { return e.key; });
  std::string names;
  for (const Entry& e : entries) names += e.name;
  return names;
}

// Orders of equal keys worked through the partition steps by hand.
TEST(QuickSortTest, EqualKeysEndWhereThePartitionStepsLeaveThem) {
  struct Case {
    std::vector<uint32_t> keys;
    std::string order;
  };
  const Case cases[] = {
      {{5, 3, 5, 5}, "bdca"},   // swap 0-1 around pivot 3, then 1-3 and 2 with itself around 5
      {{7, 7, 7}, "cba"},       // the outer pair swaps, the middle swaps with itself
      {{4, 4}, "ba"},           // two equal keys always change places
      {{2, 9, 2, 9, 2}, "ceadb"},
      {{1, 2, 3}, "abc"},
      {{3, 2, 1}, "cba"},
  };
  for (const Case& c : cases) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < c.keys.size(); ++i) entries.push_back({c.keys[i], static_cast<char>('a' + i)});
    EXPECT_EQ(SortedNames(entries, false), c.order);
    EXPECT_EQ(SortedNames(entries, true), c.order);
  }
}

TEST(QuickSortTest, KeysCompareSignedOrUnsignedAsAsked) {
  const std::vector<Entry> entries = {{0x90000000u, 'h'}, {0x10000000u, 'l'}, {0x50000000u, 'm'}};
  EXPECT_EQ(SortedNames(entries, false), "lmh");
  EXPECT_EQ(SortedNames(entries, true), "hlm");
}

TEST(QuickSortTest, AnEmptyOrSingleRangeIsLeftAlone) {
  EXPECT_EQ(SortedNames({}, false), "");
  EXPECT_EQ(SortedNames({{9, 'a'}}, false), "a");
}

}  // namespace
