#include "multiplayer/lists/list_paging.h"

#include <gtest/gtest.h>

TEST(ListPaging, TopLoweredToAFullLastPageAndBarOnlyWhenRowsOverflow) {
  struct Case {
    int32_t count, rows, top;
    ListPage expected;
  } cases[] = {
      {2, 3, 0, {0, false, 0}},   // fewer games than rows: no bar
      {3, 3, 1, {0, false, 0}},   // exactly a page: no bar, top back to 0
      {5, 3, 0, {0, true, 2}},    // range 0 to count - rows
      {5, 3, 4, {2, true, 2}},    // top lowered so the last page is full
      {0, 3, 7, {0, false, 0}},   // empty list
      {4, 0, 9, {3, true, 3}},    // a list without whole rows still pages
  };
  for (const Case& c : cases) {
    const ListPage p = ListPageFor(c.count, c.rows, c.top);
    EXPECT_EQ(p.top, c.expected.top) << c.count << "/" << c.rows << "/" << c.top;
    EXPECT_EQ(p.barShown, c.expected.barShown) << c.count << "/" << c.rows;
    EXPECT_EQ(p.barMaximum, c.expected.barMaximum) << c.count << "/" << c.rows;
  }
}
