// The avatars and items on offer, and the avatar record every account keeps.
// The server's own copy of the stats and prices is the only one it trusts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/records/packed.h"

struct FEN_PACKED LobbyAvatarItem {
  char name[20];
  int32_t unitType;   // -1: empty row
  int32_t maxHitPoints, maxMana, attack, defence, level, experience, experienceTotal;
  int32_t items[6];   // weapon, armour, four carried; below 1 empty
  uint8_t spare[40];
};
FEN_RECORD_SIZE(LobbyAvatarItem, 116);
FEN_RECORD_OFFSET(LobbyAvatarItem, unitType, 20);
FEN_RECORD_OFFSET(LobbyAvatarItem, items, 52);

struct FEN_PACKED LobbyAvatarInfo {
  LobbyAvatarItem avatars[8];
  int32_t inventory[9];
  int32_t gold;
  int32_t growthPoints;
  uint8_t spare[40];
};
FEN_RECORD_SIZE(LobbyAvatarInfo, 1012);
FEN_RECORD_OFFSET(LobbyAvatarInfo, inventory, 928);
FEN_RECORD_OFFSET(LobbyAvatarInfo, gold, 964);
FEN_RECORD_OFFSET(LobbyAvatarInfo, growthPoints, 968);

struct LobbyUnitOffer {
  int32_t unitType = 0, price = 0, maxHitPoints = 0, maxMana = 0, attack = 0, defence = 0;
};

struct LobbyCatalogue {
  uint32_t unitVersion = 1, itemVersion = 1;
  std::vector<LobbyUnitOffer> units;
  std::vector<int32_t> itemOnSale, itemPrice;   // indexed by item index
  int32_t startingGold = 0;

  const LobbyUnitOffer* Unit(int32_t unitType) const;
};

// Lines "unit TYPE PRICE HP MANA ATTACK DEFENCE", "item INDEX ONSALE PRICE",
// "gold N", "version UNITS ITEMS"; '#' starts a comment. An empty path gives
// an empty catalogue. A bad line: "FILE:LINE: reason".
std::optional<LobbyCatalogue> LobbyCatalogueLoad(const std::string& path, std::string* error);

// A new account's record: the starting avatar in row 0 with the offer's
// stats, every other row empty, the starting gold.
std::string LobbyStartingAvatar(const LobbyUnitOffer& unit, const LobbyCatalogue& catalogue);
