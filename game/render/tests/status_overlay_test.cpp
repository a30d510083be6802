/*
 * Checks the list of sprites and texts that StatusOverlayPieces builds from global state: player
 * slots, supply counts and the map header's statusDisplay bits. Each test fills those globals, and
 * Pieces turns the result into short strings, so position, colour, font and order are compared at
 * once. The fixture resets the globals before each test, because the overlay takes no arguments.
 */
#include "game/render/status_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/interface_sprites.h"
#include "game/ui/side_interface.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"

namespace {

constexpr int32_t kIconA = 100, kIconSupply = 101, kMarks = 200;

// Compact view of a piece: "S<sprite>@x,y" or "<text>@x,y c<colour> f<font>",
// a following text without its point.
std::string Show(const StatusPiece& p) {
  // A sprite number of 0 or more makes the piece a picture; a negative one makes it text.
  if (p.sprite >= 0) return "S" + std::to_string(p.sprite) + "@" + std::to_string(p.x) + "," + std::to_string(p.y);
  std::string at = p.follows ? "" : "@" + std::to_string(p.x) + "," + std::to_string(p.y);
  return p.text + at + " c" + std::to_string(p.colour) + " f" + std::to_string(p.font);
}

class StatusOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gMapHeaderBlock, 0, sizeof gMapHeaderBlock);
    PlayerSlotsReset();
    // Slots of type 20 get no row, so only players added by a test can appear.
    for (int p = 0; p < 8; ++p) gPlayerSlots.types[p] = 20;
    gInterfaceSprites.resourceA = kIconA;
    gInterfaceSprites.resourceB = kIconSupply;
    gSideInterface.extras = kMarks;
    gMapHeaderBlock.scoreDisplayX = 10;
    gMapHeaderBlock.scoreDisplayY = 30;
    // The slot number is part of the score: 1003 proves that slot 3 was asked for.
    gStatusOverlayCalls.scoreTotal = [](uint32_t p) { return static_cast<int32_t>(1000 + p); };
    // The two supply arrays lie outside the block cleared above.
    for (int p = 0; p < 8; ++p) gSupplyUsed[p] = gSupplyProvided[p] = gMapHeaderBlock.supplyCap[p] = 0;
  }
  void TearDown() override {
    gStatusOverlayCalls = StatusOverlayCalls{};
    InterfaceSpritesReset();
    gSideInterface.extras = -1;
  }
  static void Player(int p, int32_t type, const char* name) {
    gPlayerSlots.types[p] = type;
    std::strncpy(gPlayerSlots.names[p], name, 20);
  }
  static std::vector<std::string> Pieces() {
    std::vector<std::string> out;
    for (const StatusPiece& p : StatusOverlayPieces()) out.push_back(Show(p));
    return out;
  }
};

TEST_F(StatusOverlayTest, ColumnsInTheirOrderAndWidths) {
  Player(3, 0, "Ann");
  gPlayerSlots.resourceA[3] = 250;
  gSupplyUsed[3] = 7;
  gSupplyProvided[3] = 9;
  gMapHeaderBlock.supplyCap[3] = 20;
  gMapHeaderBlock.unitsKilled[3] = 4;
  gMapHeaderBlock.buildingsKilled[3] = 2;
  // All six low bits together. Column starts follow from the widths before them: 10 + 70 = 80, +
  // 70 = 150, + 50 = 200, + 60 = 260, + 18 = 278. The 6 is 4 units plus 2 buildings killed, and
  // sprite 203 is kMarks + slot 3.
  gMapHeaderBlock.statusDisplay = 0x3F;
  const std::vector<std::string> want = {
      "S100@10,30", "250@28,32 c1 f1", "S101@80,30", "7@98,32 c1 f1", "/9 c1 f1",
      "6@150,30 c1 f1", "1003@200,30 c1 f1", "S203@260,30", "Ann@278,30 c1 f4"};
  EXPECT_EQ(Pieces(), want);
}

TEST_F(StatusOverlayTest, RowsAndSupplyColours) {
  struct Case {
    const char* what;
    uint32_t bits;
    std::vector<std::string> want;
  };
  // Player 0 a human over its supply, 1 a computer whose buildings provide
  // more than its maximum, 2 an observer, 4 a human.
  const Case cases[] = {
      {"nothing without bits", 0, {}},
      {"the clock alone draws no row", 0x40, {}},
      {"kills of every player but the observer", 0x10, {"0@10,30 c1 f1", "0@10,48 c1 f1", "0@10,66 c1 f1"}},
      {"computers left out: the rows close up", 0x90, {"0@10,30 c1 f1", "0@10,48 c1 f1"}},
      {"supply: over in 9, the maximum in 17",
       0x82,
       {"S101@10,30", "12@28,32 c9 f1", "/10 c1 f1", "S101@10,48", "0@28,50 c1 f1", "/0 c1 f1"}},
      {"supply of the computer", 0x02,
       {"S101@10,30", "12@28,32 c9 f1", "/10 c1 f1", "S101@10,48", "5@28,50 c1 f1", "/30 c17 f1", "S101@10,66",
        "0@28,68 c1 f1", "/0 c1 f1"}},
  };
  Player(0, 0, "A");
  Player(1, 1, "B");
  Player(2, 2, "C");
  Player(4, 0, "E");
  gSupplyUsed[0] = 12;
  gSupplyProvided[0] = 10;
  // The total shown is the smaller of provided and cap, here 10 of 10 and 50.
  gMapHeaderBlock.supplyCap[0] = 50;
  gSupplyUsed[1] = 5;
  gSupplyProvided[1] = 40;
  // 40 provided against a cap of 30 shows 30 in colour 17. Player 4, with 0 everywhere, keeps
  // colour 1, so being equal to a limit is not enough.
  gMapHeaderBlock.supplyCap[1] = 30;
  for (const Case& c : cases) {
    gMapHeaderBlock.statusDisplay = c.bits;
    EXPECT_EQ(Pieces(), c.want) << c.what;
  }
}

TEST_F(StatusOverlayTest, ANameOfTwentyBytesIsCutThereAndAnUnsetScoreReadsZero) {
  Player(0, 0, "");
  // Leaves no zero among the 20 bytes, so the length alone must end the name.
  std::memset(gPlayerSlots.names[0], 'n', 20);
  // Drops the score callback from SetUp and starts the miss count afresh, so the one row drawn
  // gives exactly one miss.
  gStatusOverlayCalls = StatusOverlayCalls{};
  gMapHeaderBlock.statusDisplay = 0x28;
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"0@10,30 c1 f1", std::string(20, 'n') + "@70,30 c1 f4"}));
  EXPECT_EQ(gStatusOverlayCalls.scoreTotalMisses, 1u);
}

}  // namespace
