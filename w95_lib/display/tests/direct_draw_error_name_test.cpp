/*
 * Checks that DirectDrawErrorName reads gDisplayState.lastResult and leaves the matching name in
 * lastErrorName, and that the error table keeps its order: success first, the catch-all last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "w95_lib/display/direct_draw_error_name.h"
#include "w95_lib/display/display_state.h"

namespace {

TEST(DirectDrawErrorName, NamesTheLastResult) {
  struct Case {
    plat::HRESULT code;
    const char* name;
  };
  // A code without a name of its own gets the catch-all, whose trailing space is part of the
  // expected text.
  const Case cases[] = {
      {plat::DD_OK, "DD_OK"},
      {plat::DDERR_SURFACELOST, "DDERR_SURFACELOST"},
      {plat::DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING"},
      {plat::DDERR_ALREADYINITIALIZED, "DDERR_ALREADYINITIALIZED"},
      {plat::DDERR_XALIGN, "DDERR_XALIGN"},
      {0x12345, "DDERR_UNKNOW "},
      {-1, "DDERR_UNKNOW "},
  };
  for (const Case& c : cases) {
    gDisplayState.lastResult = c.code;
    DirectDrawErrorName();
    EXPECT_STREQ(gDisplayState.lastErrorName, c.name) << c.code;
  }
  // There is no fixture here, so the test restores the shared state itself.
  DisplayStateReset();
}

TEST(DirectDrawErrorName, TheTableStartsWithSuccessAndEndsWithTheCatchAll) {
  const auto table = DirectDrawErrorTable();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().code, plat::DD_OK);
  EXPECT_EQ(table.back().code, -1);
  EXPECT_STREQ(table.back().name, "DDERR_UNKNOW ");
  std::set<plat::HRESULT> codes;
  // The catch-all is left out; insert reports false for a code already seen.
  for (const auto& entry : table.first(table.size() - 1)) {
    EXPECT_TRUE(codes.insert(entry.code).second) << entry.name << " is there twice";
    EXPECT_EQ(std::strncmp(entry.name, "DD", 2), 0) << entry.name;
  }
}

}  // namespace
