/*
 * Builds small map files in a temporary game folder and checks what ReadMapInfo takes from them
 * and which ones it refuses. Most tests go through Read, which writes the file, resets info_ and
 * reads it back; the test of missing and cut files does these steps itself. The outcome shows
 * twice, in the return value and in busy, which ends as 0 after a successful read and stays 1
 * after a refusal.
 */
#include "multiplayer/room/map_info_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

class ReadMapInfoTest : public ::testing::Test {
 protected:
  bool Read(const roomtest::MapSpec& spec, MapInfoSetup* setup = nullptr) {
    const std::string bytes = roomtest::MapFileBytes(spec);
    dir_.Write("Maps/octagon.qvk", bytes);
    size_ = bytes.size();
    // Reset before each read, since a test may read several files into the same info_ and nothing
    // of the last one may remain.
    MapFileInfoInit(info_);
    return ReadMapInfo(info_, "Maps\\octagon.qvk", setup);
  }

  testsupport::TempGameDir dir_;
  // Declared after dir_ because it is built from its path; it is also destroyed first, while the
  // directory still exists.
  ScopedGameFolder folder_{dir_.path()};
  MapFileInfo info_{};
  size_t size_ = 0;
};

TEST_F(ReadMapInfoTest, DescribesTheMapAndClearsBusy) {
  roomtest::MapSpec spec;
  spec.mark = 3;
  spec.forces = {roomtest::Force("North", 0x3), roomtest::Force("South", 0xC), roomtest::Force("", 0),
                 roomtest::Force("", 0)};
  MapInfoSetup setup;
  ASSERT_TRUE(Read(spec, &setup));
  EXPECT_EQ(info_.busy, 0);
  EXPECT_EQ(std::memcmp(info_.head.magic, "VORN", 4), 0);
  EXPECT_EQ(info_.head.version, 151u);
  EXPECT_STREQ(info_.head.title, "Octagon");
  EXPECT_STREQ(info_.head.description, "Eight sides, one river.");
  EXPECT_EQ(info_.head.playerCount, 4);
  EXPECT_EQ(info_.head.tileSet, 2u);
  EXPECT_EQ(info_.head.mapFlag, 3u);
  EXPECT_EQ(info_.head.width, 64u);
  EXPECT_EQ(info_.head.height, 48u);
  EXPECT_EQ(info_.fileSize, size_);
  uint64_t time = 0;
  std::memcpy(&time, info_.mapTime, 8);
  EXPECT_EQ(time, spec.mapTime);
  EXPECT_STREQ(info_.path, "Maps\\octagon.qvk");
  // The second force is checked as well, which shows that the records are read at their right size
  // and order.
  EXPECT_EQ(setup.forces[1].members, 0xCu);
  EXPECT_STREQ(setup.forces[0].name, "North");
}

TEST_F(ReadMapInfoTest, WithoutForcesEveryPlayerIsInTheFirst) {
  MapInfoSetup setup;
  ASSERT_TRUE(Read(roomtest::MapSpec{}, &setup));
  // A mask of 0xFF covers all eight players, though the map has only four.
  EXPECT_EQ(setup.forces[0].members, 0xFFu);
  EXPECT_EQ(setup.forces[1].members, 0u);
}

TEST_F(ReadMapInfoTest, RefusesMapsNotOfThisGameAndLeavesBusy) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*change)(roomtest::MapSpec&);
  };
  // Each case spoils one thing in a map that otherwise reads, so the refusal comes from that
  // alone. With nine players all eight start locations are set, which leaves the count as the
  // reason.
  const Case cases[] = {
      {"version 150", [](roomtest::MapSpec& s) { s.version = 150; }},
      {"tile set 6", [](roomtest::MapSpec& s) { s.tileSet = 6; }},
      {"another magic", [](roomtest::MapSpec& s) { std::memcpy(s.magic, "VORK", 4); }},
      {"an unset start", [](roomtest::MapSpec& s) { s.unsetStart = 2; }},
      {"no players", [](roomtest::MapSpec& s) { s.players = 0; }},
      {"nine players", [](roomtest::MapSpec& s) { s.players = 9; }},
  };
  for (const Case& c : cases) {
    roomtest::MapSpec spec;
    c.change(spec);
    EXPECT_FALSE(Read(spec)) << c.what;
    EXPECT_EQ(info_.busy, 1) << c.what;
  }
}

TEST_F(ReadMapInfoTest, RefusesMissingAndBrokenFiles) {
  // One reset serves both reads, so busy must still be 1 after two refusals in a row.
  MapFileInfoInit(info_);
  EXPECT_FALSE(ReadMapInfo(info_, "Maps\\none.qvk"));
  dir_.Write("Maps/cut.qvk", roomtest::MapFileBytes({}).substr(0, 900));
  EXPECT_FALSE(ReadMapInfo(info_, "Maps\\cut.qvk"));
  EXPECT_EQ(info_.busy, 1);
}

}  // namespace
