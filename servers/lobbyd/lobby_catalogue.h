// The avatars and items on offer, and the avatar record every account keeps.
// The server's own copy of the stats and prices is the only one it trusts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/net/avatar_records.h"
#include "platform/records/packed.h"
#include "world/records/item_record.h"

// The records as the game holds them.
using LobbyAvatarItem = AvatarItem;
using LobbyAvatarInfo = AvatarInfo;

struct LobbyUnitOffer {
  int32_t unitType = 0, price = 0, maxHitPoints = 0, maxMana = 0, attack = 0, defence = 0;
};

// How an avatar of a unit type grows: the experience its next level needs
// (level x step + base, at least 1, as the game reckons it) and the most one
// level may add to each stat.
struct LobbyUnitGrowth {
  int32_t unitType = 0, experienceBase = 0, experienceStep = 0;
  int32_t maxHitPoints = 0, maxMana = 0, attack = 0, defence = 0;
};

// A guild: its name (shown beside its mark), web page, mark picture (a BMP
// file's bytes) with the file time the game stamps it with, and members by ID.
struct LobbyGuild {
  std::string name, site, mark;
  uint32_t stamp = 0;
  std::vector<std::string> members;
};

// What an index without a guild of its own shows: a plain mark, a fixed stamp.
const LobbyGuild& LobbyPlainGuild();

struct LobbyCatalogue {
  uint32_t unitVersion = 1, itemVersion = 1;
  std::vector<LobbyUnitOffer> units;
  std::vector<int32_t> itemOnSale, itemPrice;   // indexed by item index
  int32_t startingGold = 0;
  std::vector<LobbyUnitGrowth> growth;
  std::vector<ItemRecord> items;   // the game's item table, by item number; empty when none was named
  std::vector<std::optional<LobbyGuild>> guilds;   // by guild index 0 .. 149

  // The guild `id` belongs to (its index), if any.
  std::optional<int32_t> GuildOf(std::string_view id) const;

  const LobbyUnitOffer* Unit(int32_t unitType) const;
  const LobbyUnitGrowth* Growth(int32_t unitType) const;
  const ItemRecord* Item(int32_t item) const;   // a real item (1 .. count - 1) of the table
  int32_t SellPrice(int32_t item) const;        // 70% of its offer price; 0 past the offers
};

// Lines "unit TYPE PRICE HP MANA ATTACK DEFENCE" or "unitrecord TYPE PRICE
// FILE" (the stats from the game's unit record file, as the unit editor
// writes it), "item INDEX ONSALE PRICE",
// "gold N", "version UNITS ITEMS", "growth TYPE BASE STEP HP MANA ATTACK
// DEFENCE", "items FILE" (the game's item table file, as the unit editor
// writes it), "guild INDEX NAME MARK SITE" (MARK a BMP file or "-" for a plain
// one, SITE "-" for none; the mark's stamp is its file's modification time)
// and "member INDEX ID" (after its guild's line; one guild an ID). Relative paths are taken from the catalogue's folder;
// '#' starts a comment. An empty path gives
// an empty catalogue. A bad line: "FILE:LINE: reason".
std::optional<LobbyCatalogue> LobbyCatalogueLoad(const std::string& path, std::string* error);

// An account's stored record; one that is not a whole record reads as no
// avatars and nothing held.
LobbyAvatarInfo LobbyAvatarOf(std::string_view avatar);
std::string LobbyAvatarBytes(const LobbyAvatarInfo& info);

// The highest level among the record's avatars, counted from 1; 0 when it
// holds none (or is not a whole record).
int32_t LobbyBestLevel(std::string_view avatar);

// A new account's record: the starting avatar in row 0 with the offer's
// stats, every other row empty, the starting gold.
std::string LobbyStartingAvatar(const LobbyUnitOffer& unit, const LobbyCatalogue& catalogue);
