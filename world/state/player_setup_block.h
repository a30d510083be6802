// The players' set-up block ("P_PLAYE" of maps and saved games, 884 bytes):
// slot names, tribes, controllers, resources, alliance and vision masks and
// start locations. The arrays hold 20 owner numbers of which players 0-7 are
// used; bytes no rule names are kept as they were loaded.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int PLAYER_SETUP_SLOTS = 20;

struct FEN_PACKED StartLocation {
  int32_t x;  // map pixels, -1 none
  int32_t y;
};
FEN_RECORD_SIZE(StartLocation, 8);

struct FEN_PACKED PlayerSetupBlock {
  uint32_t userPlayer;  // the local player's slot, 0-7
  char names[8][20];
  int32_t tribes[PLAYER_SETUP_SLOTS];       // 0-3, 4 selectable
  int32_t types[PLAYER_SETUP_SLOTS];        // 0 human, 1 computer
  uint32_t resourceA[PLAYER_SETUP_SLOTS];   // berries
  uint32_t resourceB[PLAYER_SETUP_SLOTS];   // water
  uint32_t resourceC[PLAYER_SETUP_SLOTS];
  uint32_t allianceMask[PLAYER_SETUP_SLOTS];  // bit j: this slot counts slot j as allied
  uint32_t visionMask[PLAYER_SETUP_SLOTS];    // bit j: this slot sees what slot j sees
  StartLocation startLocations[8];
  uint8_t kept788[96];
};
FEN_RECORD_SIZE(PlayerSetupBlock, 884);
FEN_RECORD_OFFSET(PlayerSetupBlock, names, 4);
FEN_RECORD_OFFSET(PlayerSetupBlock, tribes, 164);
FEN_RECORD_OFFSET(PlayerSetupBlock, types, 244);
FEN_RECORD_OFFSET(PlayerSetupBlock, resourceA, 324);
FEN_RECORD_OFFSET(PlayerSetupBlock, resourceB, 404);
FEN_RECORD_OFFSET(PlayerSetupBlock, resourceC, 484);
FEN_RECORD_OFFSET(PlayerSetupBlock, allianceMask, 564);
FEN_RECORD_OFFSET(PlayerSetupBlock, visionMask, 644);
FEN_RECORD_OFFSET(PlayerSetupBlock, startLocations, 724);

// The players' set-up of the game in progress: resources are spent and paid
// here, and the masks are those in force.
extern PlayerSetupBlock gPlayerSlots;

// The players `owner` counts as allied (its own bit among them); none for a
// number outside the slots.
inline uint32_t PlayerAllianceMask(uint32_t owner) {
  return owner < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) ? gPlayerSlots.allianceMask[owner] : 0;
}
// `owner` counts `other` as allied.
inline bool PlayerCountsAllied(uint32_t owner, uint32_t other) {
  return other < 32 && (PlayerAllianceMask(owner) >> other & 1) != 0;
}
// The local player's slot, or 0 while it is none of 0-7 (a replay's viewer):
// for what reads one of the eight players' rows on the local player's behalf.
inline uint32_t PlayerSlotsLocalSeat() { return gPlayerSlots.userPlayer < 8 ? gPlayerSlots.userPlayer : 0; }
void PlayerSlotsReset();  // all zero (tests)
