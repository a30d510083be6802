/*
 * Lowers the wanted top row where needed: with 10 items and 4 rows, 8 becomes 6.
 */
#include "multiplayer/lists/list_paging.h"

#include <algorithm>

ListPage ListPageFor(int32_t count, int32_t rows, int32_t top) {
  ListPage page;
  // A row count below 1 is taken as 1.
  const int32_t lastFull = std::max(0, count - std::max(1, rows));
  page.top = std::clamp(top, 0, lastFull);
  page.barShown = count > rows;
  page.barMaximum = lastFull;
  return page;
}
