#include <gtest/gtest.h>

#include <string>

#include "world/services/draw_list.h"

namespace {

std::string Order() {
  std::string names;
  for (int i = 0; i < gDrawListCount; ++i) names += static_cast<char>('a' + gDrawOrder[i]);
  return names;
}

TEST(DrawListTest, SortsTheOrderByUnsignedKeyOncePerFrame) {
  DrawListReset();
  // Equal keys end where the partition leaves them: around the middle key 5,
  // a and d swap and c swaps with itself; then d and b swap, and a stays.
  for (uint32_t key : {5u, 3u, 5u, 5u}) DrawListAdd(9, key, key, 0, 0, 0, 0);
  DrawListAdd(9, 0, 0x90000000u, 0, 0, 0, 0);  // above every smaller key, unsigned
  DrawListSort();
  EXPECT_EQ(Order(), "bdcae");
  EXPECT_EQ(gDrawList[0].key, 5u);  // records stay where they were added

  // Already sorted this frame: a later sort changes nothing.
  gDrawOrder[0] = 4;
  DrawListSort();
  EXPECT_EQ(Order()[0], 'e');

  DrawListReset();
  EXPECT_EQ(gDrawListCount, 0);
  EXPECT_EQ(gDrawListSorted, 0);
}

TEST(DrawListTest, AFullListDropsFurtherRecords) {
  DrawListReset();
  for (int i = 0; i < DRAW_LIST_SIZE + 5; ++i) DrawListAdd(2, i, i, 1, 2, 3, 4);
  EXPECT_EQ(gDrawListCount, DRAW_LIST_SIZE);
  EXPECT_EQ(gDrawList[DRAW_LIST_SIZE - 1].object, static_cast<uint32_t>(DRAW_LIST_SIZE - 1));
}

}  // namespace
