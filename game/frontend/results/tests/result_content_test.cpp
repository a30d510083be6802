// The result screen after a skirmish on the sample content set, booted on the
// null display: four named players of the four tribes, ranked with the win
// bonus, each row's name, tribe mark, numbers and bars, against golden
// pictures in both pixel layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/frontend/results/result_screen.h"
#include "game/frontend/results/result_standings.h"
#include "game/frontend/results/tests/content_screen_fixture.h"
#include "game/session/game_state_flags.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

class ResultContentTest : public contenttest::ContentScreenTest {
 protected:
  ResultContentTest() : ContentScreenTest("game/frontend/results/tests/golden") {}
  void SetUp() override {
    ContentScreenTest::SetUp();
    ResultCallsReset();
    ResultMaximaReset();
  }
  void TearDown() override {
    ResultCallsReset();
    ResultMaximaReset();
    ContentScreenTest::TearDown();
  }
};

TEST_P(ResultContentTest, ASkirmishWonByTheFirstOfFourTribes) {
  auto header = std::make_unique<MapHeaderBlock>();
  std::memset(header.get(), 0, sizeof *header);
  PlayerSetupBlock players{};
  const char* const kNames[4] = {"Wanderer", "Elfwood", "Tyranno", "Demonlord"};
  // Units, buildings, units lost, buildings lost, kills, buildings destroyed,
  // resources gathered.
  const int32_t kStats[4][7] = {
      {14, 5, 3, 0, 11, 2, 2400}, {6, 3, 9, 1, 4, 0, 1300}, {9, 4, 5, 2, 6, 1, 1800}, {2, 1, 12, 3, 1, 0, 600}};
  for (int p = 0; p < 8; ++p) {
    players.types[p] = 20;
    players.allianceMask[p] = 1u << p;
  }
  for (int p = 0; p < 4; ++p) {
    players.types[p] = p == 0 ? 0 : 1;
    players.tribes[p] = static_cast<uint32_t>(p);
    std::snprintf(players.names[p], sizeof players.names[p], "%s", kNames[p]);
    for (int k = 0; k < 7; ++k)
      std::memcpy(reinterpret_cast<uint8_t*>(header.get()) + 5204 + 32 * k + 4 * p, &kStats[p][k], 4);
    header->unitScore[p] = kStats[p][0] * 50;
  }
  ResultScreen(RESULT_WIN, 4, *header, players);
  EXPECT_TRUE(BackMatches("skirmish_win"));
  EXPECT_EQ(gResultCalls.continuePage.count, 1u);  // the screen was not skipped
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResultContentTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555));

}  // namespace
