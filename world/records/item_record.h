// The record of one item kind, as the unit editor writes it into the item
// table (".itm", archive 10 member 2) and the game's item table holds it: 652
// bytes, packed, little-endian. Item 0 is the "none" record.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int32_t ITEM_TABLE_CAPACITY = 150;
inline constexpr uint32_t ITEM_TABLE_VERSION = 101;
inline constexpr int32_t ITEM_REQUIRED_CAPACITY = 32;
inline constexpr int32_t ITEM_UNIT_TYPE_CAPACITY = 256;

// `purpose`
inline constexpr int32_t ITEM_CONSUMABLE = 0;
inline constexpr int32_t ITEM_WEAPON = 1;
inline constexpr int32_t ITEM_ARMOUR = 2;
inline constexpr int32_t ITEM_FOOD = 3;

// `flags`: the bit that marks an item for random drops in avatar games.
inline constexpr uint32_t ITEM_RANDOM_DROP = 4;

struct FEN_PACKED ItemRecord {
  char name[64];
  char description[64];
  int32_t index;        // record number as the editor stored it
  int32_t purpose;      // 0 consumable, 1 weapon, 2 armour, 3 food pile; others inert
  int32_t icon;
  uint8_t cleared140[4];   // the editor stores 0 here
  uint8_t kept144[4];      // the editor leaves this word as it was
  int32_t textColour;
  int32_t backColour;
  uint8_t cleared156[8];
  uint32_t flags;       // bit 0 not offered in the map editor, 1 not sold, 2 random in avatar games
  int32_t holder;       // 0 characters and dinosaurs, 1 buildings, 2 any, 3 by unitMode
  int32_t shopPrice;
  int32_t autoDeleteTime;  // lifetime on the map in 32-tick periods, 0 none
  int32_t randomValue;
  uint8_t kept184[16];
  int32_t buildTime;
  int32_t berryCost;
  int32_t foodCost;     // not charged
  int32_t waterCost;
  int32_t hotkey;
  int32_t requiredCount;
  uint8_t requiredTypes[ITEM_REQUIRED_CAPACITY];
  int32_t unitMode;     // 0 any, 1 listed only, 2 all but listed, 3 unit kind 0, 4 buildings
  int32_t unitCount;
  uint8_t unitTypes[ITEM_UNIT_TYPE_CAPACITY];
  int32_t useMethod;    // consumables: 0 passive applied, 1 passive, 2-4 used up, 5 stays, 6 targeted
  int32_t useAmount;
  int32_t maxHp;
  int32_t maxMp;
  int32_t hp;
  int32_t mp;
  int32_t op;
  int32_t dp;
  int32_t vp;
  int32_t attackSpeed;  // attack-delay reduction while carried
  int32_t attackRange;
  int32_t moveSpeed;
  int32_t sight;
  int32_t load;
  int32_t special;
  int32_t detection;
  int32_t cloaking;
  int32_t exp;
  int32_t level;
  int32_t berry;        // resource A paid to the owner
  int32_t food;         // added to the holder's carried food
  int32_t money;
  int32_t magic;
  int32_t summonUnit;
  uint8_t cleared616[4];
  int32_t changeUnit;   // the type the holder turns into, -1 none
  int32_t reserve2;
  int32_t reserve3;
  int32_t reserve4;
  uint8_t kept636[16];
};
FEN_RECORD_SIZE(ItemRecord, 652);
FEN_RECORD_OFFSET(ItemRecord, description, 64);
FEN_RECORD_OFFSET(ItemRecord, index, 128);
FEN_RECORD_OFFSET(ItemRecord, purpose, 132);
FEN_RECORD_OFFSET(ItemRecord, icon, 136);
FEN_RECORD_OFFSET(ItemRecord, textColour, 148);
FEN_RECORD_OFFSET(ItemRecord, backColour, 152);
FEN_RECORD_OFFSET(ItemRecord, flags, 164);
FEN_RECORD_OFFSET(ItemRecord, holder, 168);
FEN_RECORD_OFFSET(ItemRecord, randomValue, 180);
FEN_RECORD_OFFSET(ItemRecord, buildTime, 200);
FEN_RECORD_OFFSET(ItemRecord, waterCost, 212);
FEN_RECORD_OFFSET(ItemRecord, hotkey, 216);
FEN_RECORD_OFFSET(ItemRecord, requiredCount, 220);
FEN_RECORD_OFFSET(ItemRecord, requiredTypes, 224);
FEN_RECORD_OFFSET(ItemRecord, unitMode, 256);
FEN_RECORD_OFFSET(ItemRecord, unitCount, 260);
FEN_RECORD_OFFSET(ItemRecord, unitTypes, 264);
FEN_RECORD_OFFSET(ItemRecord, useMethod, 520);
FEN_RECORD_OFFSET(ItemRecord, maxHp, 528);
FEN_RECORD_OFFSET(ItemRecord, attackSpeed, 556);
FEN_RECORD_OFFSET(ItemRecord, special, 576);
FEN_RECORD_OFFSET(ItemRecord, cloaking, 584);
FEN_RECORD_OFFSET(ItemRecord, exp, 588);
FEN_RECORD_OFFSET(ItemRecord, summonUnit, 612);
FEN_RECORD_OFFSET(ItemRecord, changeUnit, 620);
FEN_RECORD_OFFSET(ItemRecord, reserve4, 632);

// The entries of the item's lists that fit their fields: a stored count is
// never trusted beyond the list's capacity, nor below 0.
inline int32_t ItemUnitTypeCount(const ItemRecord& item) {
  int32_t n = item.unitCount;
  return n < 0 ? 0 : n > ITEM_UNIT_TYPE_CAPACITY ? ITEM_UNIT_TYPE_CAPACITY : n;
}
inline int32_t ItemRequiredCount(const ItemRecord& item) {
  int32_t n = item.requiredCount;
  return n < 0 ? 0 : n > ITEM_REQUIRED_CAPACITY ? ITEM_REQUIRED_CAPACITY : n;
}
