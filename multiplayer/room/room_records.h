// The fixed records of a game room: the slot's player record, the room
// description a host sends its joiners, the map description, the file-side
// map description, and the vocabulary they carry (slot states, tribes,
// groups and the nine game types). Packed as they travel between machines.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr uint32_t ROOM_SLOT_COUNT = 8;
inline constexpr uint32_t ROOM_GROUP_COUNT = 4;
inline constexpr char ROOM_MAGIC[4] = {'V', 'O', 'R', 'N'};
inline constexpr uint32_t ROOM_MAP_VERSION = 151;

// Slot states, and the allowed-state bit of each (1 << state is not it: the
// bits follow the table's own order).
enum RoomSlotState : uint32_t { ROOM_SLOT_PLAYER = 0, ROOM_SLOT_OPEN = 1, ROOM_SLOT_CLOSED = 2, ROOM_SLOT_COMPUTER = 3 };
inline constexpr uint32_t ROOM_ALLOW_PLAYER = 1, ROOM_ALLOW_OPEN = 2, ROOM_ALLOW_CLOSED = 4, ROOM_ALLOW_COMPUTER = 8;
inline constexpr uint32_t ROOM_TRIBE_RANDOM = 4;
inline constexpr uint32_t ROOM_TRIBE_FREE = 0x10;  // allowed-tribe bit: every tribe and random
// Slot kinds of the start block.
inline constexpr uint8_t ROOM_KIND_HUMAN = 0, ROOM_KIND_COMPUTER = 1, ROOM_KIND_OBSERVER = 2, ROOM_KIND_NONE = 20;

// A slot's player (414 bytes; the room keeps eight, 416 bytes apart). A
// connection id of 0 means no connected player, whatever else is set.
struct FEN_PACKED PlayerRecord {
  char magic[4];
  uint32_t version;
  uint32_t netMode;
  uint8_t unused12[8];
  int32_t countersA[6];  // A1-A6
  int32_t rankA;         // -1 none
  int32_t pointsA;
  int32_t countersB13[3];
  uint8_t lobbyKept64[8];
  int32_t countersB46[3];
  int32_t rankB;
  int32_t pointsB;
  uint8_t unused92[4];
  char name[32];
  uint8_t unused128[266];
  uint32_t connectionId;
  uint8_t unused398[16];
};
FEN_RECORD_SIZE(PlayerRecord, 414);
FEN_RECORD_OFFSET(PlayerRecord, countersA, 20);
FEN_RECORD_OFFSET(PlayerRecord, rankA, 44);
FEN_RECORD_OFFSET(PlayerRecord, countersB13, 52);
FEN_RECORD_OFFSET(PlayerRecord, countersB46, 72);
FEN_RECORD_OFFSET(PlayerRecord, rankB, 84);
FEN_RECORD_OFFSET(PlayerRecord, name, 96);
FEN_RECORD_OFFSET(PlayerRecord, connectionId, 394);

// The room's slot as it lies in memory: a record and two spare bytes.
struct FEN_PACKED RoomPlayerSlot {
  PlayerRecord record;
  uint8_t spare[2];
};
FEN_RECORD_SIZE(RoomPlayerSlot, 416);

// The local player's own record: magic and version from the start-up, the
// network mode from the Connect window, the name from the login, counters
// from the lobby, the connection id from the session set-up.
extern PlayerRecord gSessionHeader;

// The description of a room (406 bytes), sent to each joiner as message 10;
// its first 12 bytes are the message header's space.
struct FEN_PACKED RoomInfo {
  uint32_t messageKind;
  uint32_t messageType;
  uint32_t messageLength;
  char name[20];
  char password[10];  // empty: no password
  uint32_t startResources;
  uint8_t unused46[8];
  uint32_t speedBar;  // 15 minus the host's game speed
  uint32_t groupCount;
  uint32_t groupY[ROOM_GROUP_COUNT];
  char groupCaption[ROOM_GROUP_COUNT][32];
  uint32_t groupColour[ROOM_GROUP_COUNT];
  uint32_t receiverSlot;
  uint32_t slotCount;
  uint32_t slotState[ROOM_SLOT_COUNT];
  uint32_t allowedStates[ROOM_SLOT_COUNT];
  uint32_t slotGroup[ROOM_SLOT_COUNT];
  uint32_t tribe[ROOM_SLOT_COUNT];
  uint32_t allowedTribes[ROOM_SLOT_COUNT];
  uint32_t avatarCount;     // 1-4
  uint32_t avatarMaxLevel;  // 10-100
  uint32_t relayChoice;     // game type 8: the value shown first
  uint32_t unused402;
};
FEN_RECORD_SIZE(RoomInfo, 406);
FEN_RECORD_OFFSET(RoomInfo, name, 12);
FEN_RECORD_OFFSET(RoomInfo, password, 32);
FEN_RECORD_OFFSET(RoomInfo, speedBar, 54);
FEN_RECORD_OFFSET(RoomInfo, groupCaption, 78);
FEN_RECORD_OFFSET(RoomInfo, groupColour, 206);
FEN_RECORD_OFFSET(RoomInfo, receiverSlot, 222);
FEN_RECORD_OFFSET(RoomInfo, slotState, 230);
FEN_RECORD_OFFSET(RoomInfo, allowedTribes, 358);
FEN_RECORD_OFFSET(RoomInfo, avatarCount, 390);
FEN_RECORD_OFFSET(RoomInfo, relayChoice, 398);

// The first ten fields of a map description, shared by both forms.
struct FEN_PACKED MapInfoHead {
  char magic[4];
  uint32_t version;  // 151
  char title[32];
  char description[320];
  uint8_t playerCount;
  uint8_t zero361[3];
  uint32_t tileSet;  // 0-5
  uint32_t mapFlag;
  uint32_t width;
  uint32_t height;
};
FEN_RECORD_SIZE(MapInfoHead, 380);

// The map and game description (732 bytes) a host sends every joiner.
struct FEN_PACKED MapInfo {
  MapInfoHead head;
  char tileSetName[32];
  char path[256];  // below "Maps", beginning with a backslash
  uint32_t fileSize;
  uint8_t mapTime[8];
  uint32_t gameType;
  uint32_t screenSize;  // 0 free, 1 640 x 480, 2 800 x 600, 3 1024 x 768
  char hostName[32];
  char createdAt[12];
};
FEN_RECORD_SIZE(MapInfo, 732);
FEN_RECORD_OFFSET(MapInfo, tileSetName, 380);
FEN_RECORD_OFFSET(MapInfo, path, 412);
FEN_RECORD_OFFSET(MapInfo, fileSize, 668);
FEN_RECORD_OFFSET(MapInfo, gameType, 680);
FEN_RECORD_OFFSET(MapInfo, hostName, 688);
FEN_RECORD_OFFSET(MapInfo, createdAt, 720);

// What the map reader takes from a map file for the Create Game window (an
// in-memory record).
struct FEN_PACKED MapFileInfo {
  MapInfoHead head;
  const char* tileSetNames[6];
  uint8_t busy;  // 1 while the file is read
  char path[256];
  uint32_t fileSize;
  uint8_t mapTime[8];
  uint32_t gameType;
  uint32_t screenSize;
  char hostName[32];
  char createdAt[12];
};

// The nine game types: how the room description makes its groups, what the
// host's start needs, and the network modes that refuse it.
enum class RoomGroupRule : uint8_t { kTwoHalves, kOneGroup, kMapForces, kMapPlusObservers };
enum class RoomStartRule : uint8_t { kEachGroupFilled, kTwoPlayers, kNone, kTwoPlayersOneHuman };
struct RoomGameType {
  RoomGroupRule groups;
  RoomStartRule start;
  bool computers;        // the computer state is offered
  bool avatars;          // an avatar game
  bool relayValue;       // a value of 30 .. 300 is chosen
  uint8_t refusedModes;  // bit m: refused in network mode m
  uint8_t lobbyCounters;  // 0 none, 1 A1 + A2 >= 10, 2 B1 + B2 >= 10 (lobby modes, with map flag 2)
};
inline constexpr uint32_t ROOM_GAME_TYPES = 9;
const RoomGameType& RoomGameTypeOf(uint32_t type);  // type below 9
