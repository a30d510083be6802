// The Player page's values: the local user's slot and, for the eight player
// slots, name, tribe, controller and berry, with the values the page carries
// unseen (water, level experience, the alliance and vision matrices) so that
// applying it writes back what it read.
#pragma once

#include <cstdint>
#include <string>

#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

inline constexpr int PLAYER_PAGE_SLOTS = 8;
inline constexpr int PLAYER_NAME_SIZE = 20;
inline constexpr int PLAYER_TRIBE_CHOICES = 5;       // Primitive, Elf, Tyrano, Demon, Selectable
inline constexpr int PLAYER_CONTROLLER_CHOICES = 2;  // Human, Computer

// Choices are -1 while a list or radio group shows none.
struct PlayerPageFields {
  int32_t userSlot = -1;
  std::string names[PLAYER_PAGE_SLOTS];
  int32_t tribe[PLAYER_PAGE_SLOTS] = {};
  int32_t controller[PLAYER_PAGE_SLOTS] = {};
  int32_t berry[PLAYER_PAGE_SLOTS] = {};
  int32_t water[PLAYER_PAGE_SLOTS] = {};
  bool allies[PLAYER_PAGE_SLOTS][PLAYER_PAGE_SLOTS] = {};
  bool vision[PLAYER_PAGE_SLOTS][PLAYER_PAGE_SLOTS] = {};
  int32_t levelExp[PLAYER_PAGE_SLOTS] = {};
};

void PlayerPageLoadFromBlock(const PlayerSetupBlock& players, const MapHeaderBlock& header, PlayerPageFields& fields);
// Entries 8-19 of the tribe, controller, berry, water and level experience
// arrays become 0; those of the masks are kept; masks 0-7 are rewritten from
// the matrices (bits above 7 dropped). A choice showing none keeps the
// stored value.
void PlayerPageSaveToBlock(const PlayerPageFields& fields, PlayerSetupBlock& players, MapHeaderBlock& header);
// "Dup Bery": slots 1-7 take slot 0's berry.
void PlayerPageCopyBerry(PlayerPageFields& fields);
