// The world's header block: the first member of every map and saved game,
// 117,088 bytes written and read whole, and in memory one block of the
// game's global world state. Fields that no rule names are kept as reserved
// bytes so that a load and a save carry them through unchanged.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"
#include "world/records/unit_type_record.h"

inline constexpr int PLAYER_COUNT = 8;
inline constexpr int OWNER_COUNT = 20;  // owner numbers 8 and above are neutral
inline constexpr int UNIT_NAME_COUNT = 256;
inline constexpr int UNIT_NAME_SIZE = 20;
inline constexpr int RESOURCE_RESERVATION_COUNT = 400;
inline constexpr int UPGRADE_BONUS_TABLE_COUNT = 18;
inline constexpr uint32_t MAP_HEADER_VERSION = 151;

// The synchronised generator's stored words; the tick it adds to each draw is
// the block's own tick counter.
struct FEN_PACKED GameRandomState {
  uint32_t bound;
  uint32_t seed;
  uint32_t draws;
};
FEN_RECORD_SIZE(GameRandomState, 12);

struct FEN_PACKED LocalRandomState {
  uint32_t seed;
  uint32_t bound;
};
FEN_RECORD_SIZE(LocalRandomState, 8);

// A cell reserved by a gatherer.
struct FEN_PACKED ResourceReservation {
  uint32_t flags;  // bit 0: in use
  uint32_t cell;   // byte offset of the cell in a layer (cell index x 4)
  uint32_t unit;
};
FEN_RECORD_SIZE(ResourceReservation, 12);

struct FEN_PACKED MapHeaderBlock {
  char magic[4];  // "VORN"
  uint32_t version;
  char unitNames[UNIT_NAME_COUNT][UNIT_NAME_SIZE];  // entry 0 never handed out; empty = free
  uint32_t frameCount;
  uint32_t tick;  // the world's tick counter, advanced once per simulation step
  int32_t viewX, viewY;
  // The minimap's size in pixels; the interface layout reads them as its view offsets.
  int32_t minimapWidth, minimapHeight;
  GameRandomState gameRandom;
  LocalRandomState localRandom;
  uint32_t effectActive, effectFree;  // effect list heads (pool offsets)
  uint32_t unitLive, unitFree, unitDying;  // unit list heads (pool offsets)
  uint32_t mapObjectActive, mapObjectFree;
  uint32_t primarySelected;  // the local player's primary selected unit
  // Per-player statistics: statistic k of player p at 5204 + 32k + 4p.
  int32_t unitTally[PLAYER_COUNT];
  int32_t buildingTally[PLAYER_COUNT];
  int32_t unitsLost[PLAYER_COUNT];
  int32_t buildingsLost[PLAYER_COUNT];
  int32_t unitsKilled[PLAYER_COUNT];
  int32_t buildingsKilled[PLAYER_COUNT];
  int32_t resourcesGathered[PLAYER_COUNT];
  uint8_t reserved1534[160];
  int32_t unitScore[PLAYER_COUNT];
  int32_t buildingScore[PLAYER_COUNT];
  uint8_t reserved1614[64];
  int32_t triggerScore[PLAYER_COUNT];
  int32_t scoreCounter[PLAYER_COUNT];  // the fifth score counter, cleared with the others
  uint8_t reserved1694[4];
  int32_t typeCount[PLAYER_COUNT][UNIT_TYPE_COUNT];  // live units and finished buildings per type
  uint8_t upgradeState[PLAYER_COUNT][256];           // 64 upgrades of 4 bytes a player
  uint32_t reservationCount;
  ResourceReservation reservations[RESOURCE_RESERVATION_COUNT];
  int32_t expReduction[OWNER_COUNT];
  int32_t upgradeBonus[UPGRADE_BONUS_TABLE_COUNT][PLAYER_COUNT][UNIT_TYPE_COUNT];
  uint32_t localGame;
  uint32_t mapSettings;  // the scenario's override tables are in force (campaign stages, game kind 5)
  uint32_t alliedVictoryMask;
  uint32_t statusDisplay;  // display and clock settings of the game set-up
  int32_t scoreDisplayX, scoreDisplayY;
  uint32_t clockCountdown;  // the game clock counts down while set
  int32_t clockSeconds;
  // The base relay of team games: on, its interval (1-10, of 30 seconds) and
  // the player holding the local player's team base.
  uint32_t relayOn;
  uint32_t relayInterval;
  uint32_t relayBaseOwner;
  uint8_t reserved1C598[4];
  uint32_t avatarGame;
  uint8_t reserved1C5A0[36];
  uint8_t mapTime[8];  // 64-bit file time of the save
  uint8_t playerSetupCopy[884];
  int32_t supplyCap[PLAYER_COUNT];
};
FEN_RECORD_SIZE(MapHeaderBlock, 117088);
FEN_RECORD_OFFSET(MapHeaderBlock, version, 4);
FEN_RECORD_OFFSET(MapHeaderBlock, unitNames, 0x0008);
FEN_RECORD_OFFSET(MapHeaderBlock, frameCount, 5128);
FEN_RECORD_OFFSET(MapHeaderBlock, tick, 0x140C);
FEN_RECORD_OFFSET(MapHeaderBlock, viewX, 5136);
FEN_RECORD_OFFSET(MapHeaderBlock, viewY, 5140);
FEN_RECORD_OFFSET(MapHeaderBlock, minimapWidth, 5144);
FEN_RECORD_OFFSET(MapHeaderBlock, minimapHeight, 5148);
FEN_RECORD_OFFSET(MapHeaderBlock, gameRandom.bound, 0x1420);
FEN_RECORD_OFFSET(MapHeaderBlock, gameRandom.seed, 0x1424);
FEN_RECORD_OFFSET(MapHeaderBlock, gameRandom.draws, 0x1428);
FEN_RECORD_OFFSET(MapHeaderBlock, localRandom.seed, 0x142C);
FEN_RECORD_OFFSET(MapHeaderBlock, localRandom.bound, 0x1430);
FEN_RECORD_OFFSET(MapHeaderBlock, effectActive, 0x1434);
FEN_RECORD_OFFSET(MapHeaderBlock, effectFree, 0x1438);
FEN_RECORD_OFFSET(MapHeaderBlock, unitLive, 0x143C);
FEN_RECORD_OFFSET(MapHeaderBlock, unitFree, 0x1440);
FEN_RECORD_OFFSET(MapHeaderBlock, unitDying, 0x1444);
FEN_RECORD_OFFSET(MapHeaderBlock, mapObjectActive, 0x1448);
FEN_RECORD_OFFSET(MapHeaderBlock, mapObjectFree, 0x144C);
FEN_RECORD_OFFSET(MapHeaderBlock, primarySelected, 5200);
FEN_RECORD_OFFSET(MapHeaderBlock, unitTally, 0x1454);
FEN_RECORD_OFFSET(MapHeaderBlock, buildingTally, 0x1474);
FEN_RECORD_OFFSET(MapHeaderBlock, unitsLost, 0x1494);
FEN_RECORD_OFFSET(MapHeaderBlock, buildingsLost, 0x14B4);
FEN_RECORD_OFFSET(MapHeaderBlock, unitsKilled, 0x14D4);
FEN_RECORD_OFFSET(MapHeaderBlock, buildingsKilled, 0x14F4);
FEN_RECORD_OFFSET(MapHeaderBlock, resourcesGathered, 0x1514);
FEN_RECORD_OFFSET(MapHeaderBlock, unitScore, 0x15D4);
FEN_RECORD_OFFSET(MapHeaderBlock, buildingScore, 0x15F4);
FEN_RECORD_OFFSET(MapHeaderBlock, triggerScore, 5716);
FEN_RECORD_OFFSET(MapHeaderBlock, scoreCounter, 5748);
FEN_RECORD_OFFSET(MapHeaderBlock, typeCount, 0x1698);
FEN_RECORD_OFFSET(MapHeaderBlock, upgradeState, 0x2BD8);
FEN_RECORD_OFFSET(MapHeaderBlock, reservationCount, 0x33D8);
FEN_RECORD_OFFSET(MapHeaderBlock, reservations, 0x33DC);
FEN_RECORD_OFFSET(MapHeaderBlock, expReduction, 0x469C);
FEN_RECORD_OFFSET(MapHeaderBlock, upgradeBonus, 0x46EC);
FEN_RECORD_OFFSET(MapHeaderBlock, localGame, 116076);
FEN_RECORD_OFFSET(MapHeaderBlock, mapSettings, 116080);
FEN_RECORD_OFFSET(MapHeaderBlock, alliedVictoryMask, 116084);
FEN_RECORD_OFFSET(MapHeaderBlock, statusDisplay, 116088);
FEN_RECORD_OFFSET(MapHeaderBlock, scoreDisplayX, 116092);
FEN_RECORD_OFFSET(MapHeaderBlock, scoreDisplayY, 116096);
FEN_RECORD_OFFSET(MapHeaderBlock, clockCountdown, 0x1C584);
FEN_RECORD_OFFSET(MapHeaderBlock, clockSeconds, 0x1C588);
FEN_RECORD_OFFSET(MapHeaderBlock, relayOn, 116108);
FEN_RECORD_OFFSET(MapHeaderBlock, relayInterval, 116112);
FEN_RECORD_OFFSET(MapHeaderBlock, relayBaseOwner, 116116);
FEN_RECORD_OFFSET(MapHeaderBlock, avatarGame, 116124);
FEN_RECORD_OFFSET(MapHeaderBlock, mapTime, 116164);
FEN_RECORD_OFFSET(MapHeaderBlock, playerSetupCopy, 116172);
FEN_RECORD_OFFSET(MapHeaderBlock, supplyCap, 0x1C940);

extern MapHeaderBlock gMapHeaderBlock;

// The block of a new map: every byte 0 except the magic and version, the free
// unit list's head (the first slot, 464) and the local generator's seed 1 and
// bound 5.
void MapHeaderBlockNewMap(MapHeaderBlock& block);
// The block as it is before any map is loaded (all zero; tests).
void MapHeaderBlockReset();
