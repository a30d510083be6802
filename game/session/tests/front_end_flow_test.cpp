// The network play loop of the front end, with the network windows standing
// in as a hand-over that reports what it was given and decides as the
// player would.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/menu/front_end_calls.h"
#include "game/session/front_end_flow.h"
#include "game/session/room_settings.h"

namespace {

// The navigation result each network hand-over found, and what the windows
// decide in turn: a game is played (the room's start), then the player backs
// out.
std::vector<int32_t> gSeen;

void NetworkWindows(uint32_t, intptr_t) {
  gSeen.push_back(gFrontEndResult.load());
  gFrontEndResult.store(gSeen.size() == 1 ? FRONT_END_PLAY : FRONT_END_BACK);
}

// After a game the network windows open on the navigation result the room
// left, which takes the player back to the window of the chosen mode rather
// than to Connect; the first entry finds the default. (A map that cannot be
// loaded comes back to the windows the same way as a game that was played.)
TEST(FrontEndFlowTest, AfterAGameTheNetworkWindowsFindTheGameWasPlayed) {
  FrontEndCallsReset();
  gFrontEndCalls.handOver = NetworkWindows;
  gRoomSettings = RoomSettings{};   // no map: the game cannot load and the windows open again
  gSeen.clear();
  FrontEndMultiplayer();
  EXPECT_EQ(gSeen, (std::vector<int32_t>{FRONT_END_BACK, FRONT_END_PLAY}));
  EXPECT_EQ(gFrontEndResult.load(), FRONT_END_BACK);
  FrontEndCallsReset();
}

}  // namespace
