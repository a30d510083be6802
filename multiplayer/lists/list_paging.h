// How a game list's rows page: the top row kept but lowered so that the last
// page is full, and the scroll bar shown exactly when there are more items
// than rows, over the range 0 to count - rows.
#pragma once

#include <cstdint>

struct ListPage {
  int32_t top = 0;
  bool barShown = false;
  int32_t barMaximum = 0;
};

ListPage ListPageFor(int32_t count, int32_t rows, int32_t top);
