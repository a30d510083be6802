/*
 * Checks the server entries of the setup block without opening a window. Each test starts from an
 * empty SetupData, stores servers with ServerSlotPut, which answers the entry's index or -1, and
 * reads the entries back directly. Between them the tests cover reuse of freed entries, cutting of
 * long texts and a full block.
 */
#include "multiplayer/lists/server_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copying into a string makes the comparisons below compare text up to the NUL, not pointers.
std::string Name(const SetupData& s, uint32_t slot) { return s.servers[slot].name; }
std::string Address(const SetupData& s, uint32_t slot) { return s.servers[slot].address; }

}  // namespace

TEST(ServerList, FreedEntryIsReusedAndEntryOrderKept) {
  SetupData setup{};
  EXPECT_EQ(ServerSlotPut(setup, "one", "10.0.0.1"), 0);
  EXPECT_EQ(ServerSlotPut(setup, "two", "10.0.0.2"), 1);
  EXPECT_EQ(ServerSlotPut(setup, "three", "host.example"), 2);
  ServerSlotFree(setup, 0);
  EXPECT_EQ(Address(setup, 0), "");
  EXPECT_EQ(ServerSlotsUsed(setup), (std::vector<uint32_t>{1, 2}));
  // The lowest free entry is taken, so "four" lands in 0 and not in 3 after "three".
  EXPECT_EQ(ServerSlotPut(setup, "four", "10.0.0.4"), 0);
  EXPECT_EQ(ServerSlotsUsed(setup), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(Name(setup, 0), "four");
}

// A name keeps at most 47 bytes and an address 79. With 46 bytes before it, a two-byte character
// would need bytes 46 and 47, but 47 belongs to the NUL.
TEST(ServerList, FieldsCutOnACharacterBoundaryKeepTheirTerminator) {
  struct Case {
    std::string name, address;
    std::string storedName, storedAddress;
  } cases[] = {
      {std::string(80, 'n'), std::string(80, 'a'), std::string(47, 'n'), std::string(79, 'a')},
      // a two-byte character across the last byte is left out whole
      {std::string(46, 'n') + "\xB0\xA1", std::string(78, 'a') + "\xB0\xA1", std::string(46, 'n'), std::string(78, 'a')},
      {"short", "1.2.3.4", "short", "1.2.3.4"},
  };
  for (const Case& c : cases) {
    SetupData setup{};
    ASSERT_EQ(ServerSlotPut(setup, c.name, c.address), 0);
    EXPECT_EQ(Name(setup, 0), c.storedName);
    EXPECT_EQ(Address(setup, 0), c.storedAddress);
    EXPECT_EQ(setup.servers[0].name[47], 0);
    EXPECT_EQ(setup.servers[0].address[79], 0);
  }
}

TEST(ServerList, TheBlocksEntriesAllFillThenAddIsRefused) {
  SetupData setup{};
  for (uint32_t i = 0; i < kSetupServerEntries; ++i) ASSERT_EQ(ServerSlotPut(setup, "s" + std::to_string(i), "a"), int32_t(i));
  EXPECT_EQ(ServerSlotPut(setup, "one more", "a"), -1);
  EXPECT_EQ(ServerSlotsUsed(setup).size(), kSetupServerEntries);
  ServerSlotFree(setup, 99);  // beyond the block: nothing
}
