// The settings a game room hands to the game start (8,092 bytes): sent whole
// between the machines of a room and stored in replays. Its first 12 bytes
// are the room message header that carries it.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int ROOM_SLOTS = 8;
inline constexpr uint32_t ROOM_SETTINGS_SIZE = 8092;

struct FEN_PACKED RoomSettings {
  uint32_t messageKind;    // 2
  uint32_t messageType;    // 29
  uint32_t messageLength;  // 8092
  uint32_t startResources;     // 0 keeps the map's resources
  uint32_t revealSwitch;       // the game start stores its inverse as the reveal option
  uint32_t unused20;
  int32_t screenSize;          // 0 640 x 480, 1 800 x 600, 2 1024 x 768, -1 free
  uint32_t screenSizeFixed;
  uint32_t gameSpeed;          // 0-15
  uint32_t gameType;           // 0-8
  uint32_t startPosition[ROOM_SLOTS];  // index of the map start location each slot gets
  uint8_t slotKind[ROOM_SLOTS];        // 0 human, 1 computer, 2 observer, 20 none
  uint8_t tribe[ROOM_SLOTS];           // 0-3
  char firstAddress[ROOM_SLOTS][16];
  uint32_t firstPort[ROOM_SLOTS];
  char secondAddress[ROOM_SLOTS][16];
  uint32_t secondPort[ROOM_SLOTS];
  char mapPath[256];  // the map file on this machine
  uint8_t avatarItems[ROOM_SLOTS][928];
  uint32_t relayInterval;  // game type 8: 1-10
};
FEN_RECORD_SIZE(RoomSettings, ROOM_SETTINGS_SIZE);
FEN_RECORD_OFFSET(RoomSettings, startResources, 12);
FEN_RECORD_OFFSET(RoomSettings, revealSwitch, 16);
FEN_RECORD_OFFSET(RoomSettings, screenSize, 24);
FEN_RECORD_OFFSET(RoomSettings, screenSizeFixed, 28);
FEN_RECORD_OFFSET(RoomSettings, gameSpeed, 32);
FEN_RECORD_OFFSET(RoomSettings, gameType, 36);
FEN_RECORD_OFFSET(RoomSettings, startPosition, 40);
FEN_RECORD_OFFSET(RoomSettings, slotKind, 72);
FEN_RECORD_OFFSET(RoomSettings, tribe, 80);
FEN_RECORD_OFFSET(RoomSettings, firstAddress, 88);
FEN_RECORD_OFFSET(RoomSettings, firstPort, 216);
FEN_RECORD_OFFSET(RoomSettings, secondAddress, 248);
FEN_RECORD_OFFSET(RoomSettings, secondPort, 376);
FEN_RECORD_OFFSET(RoomSettings, mapPath, 408);
FEN_RECORD_OFFSET(RoomSettings, avatarItems, 664);
FEN_RECORD_OFFSET(RoomSettings, relayInterval, 8088);

extern RoomSettings gRoomSettings;
