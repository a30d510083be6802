/*
 * Checks how the room window's text helpers join menu texts with map and room figures. The fixture
 * loads a table whose lines read "M" and their number, so an expected string shows which menu line
 * each piece came from.
 */
#include "multiplayer/room/room_window_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/skin/menu_text_table.h"

namespace {

class RoomWindowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string lines;
    for (int n = 0; n < 300; ++n) lines += n == 241 ? "Avatars %d up to %d\n" : "M" + std::to_string(n) + "\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(lines));
  }
  void TearDown() override { gMenuTextTable.Free(); }
};

TEST_F(RoomWindowTextTest, GameInfosLinesByGameType) {
  MapInfo map{};
  map.head.width = 96;
  map.head.height = 64;
  std::snprintf(map.tileSetName, sizeof map.tileSetName, "Marsh");
  RoomInfo info{};
  info.avatarCount = 2;
  info.avatarMaxLevel = 30;
  map.gameType = 1;
  // "M14296x64" is M142 followed directly by 96x64; the empty title gives "None".
  EXPECT_EQ(RoomGameInfoLines(map, info), (std::vector<std::string>{"M140 None", "M141M110", "M14296x64  Marsh "}));
  std::snprintf(map.head.title, sizeof map.head.title, "Octagon");
  map.gameType = 3;
  EXPECT_EQ(RoomGameInfoLines(map, info),
            (std::vector<std::string>{"M140 Octagon", "M141M112", "Avatars 2 up to 30", "M14296x64  Marsh "}));
}

TEST_F(RoomWindowTextTest, MapLineAndDownloadFigure) {
  MapFileInfo file{};
  file.head.width = 128;
  file.head.height = 128;
  file.head.tileSet = 2;
  file.head.playerCount = 8;
  // Likewise "M1328" is M132 and the player count 8.
  EXPECT_EQ(CreateGameMapLine(file), "M131 128x128 M163  M1328");
  EXPECT_EQ(RoomDownloadFigure(37), "37");
  EXPECT_EQ(RoomDownloadFigure(100), "");
}

}  // namespace
