// The room messages: a 12-byte header (kind 2, type, total length) and a body
// per type, as they travel on the room's carrier; and the chat line that
// shares the carrier (kind 0).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "multiplayer/room/room_records.h"

inline constexpr uint32_t ROOM_KIND_CHAT = 0, ROOM_KIND_MESSAGE = 2;
inline constexpr uint32_t ROOM_MESSAGE_TYPES = 43;

// Message types by what they carry.
enum RoomMessageType : uint32_t {
  ROOM_MSG_SLOT_OPEN = 1, ROOM_MSG_SLOT_CLOSED = 2, ROOM_MSG_SLOT_COMPUTER = 3, ROOM_MSG_START_RESOURCES = 4,
  ROOM_MSG_SCREEN_SIZE = 7, ROOM_MSG_SPEED = 8, ROOM_MSG_JOIN_REQUEST = 9, ROOM_MSG_ROOM_INFO = 10,
  ROOM_MSG_JOIN_RESULT = 11, ROOM_MSG_PLAYER = 12, ROOM_MSG_FULL_STATE_ASK = 13, ROOM_MSG_REMOVE = 14,
  ROOM_MSG_KICK = 15, ROOM_MSG_LEAVE_SEAT = 16, ROOM_MSG_GROUP_MOVE = 17, ROOM_MSG_EXCHANGE = 18,
  ROOM_MSG_TRIBE = 19, ROOM_MSG_MAP_INFO = 21, ROOM_MSG_MAP_CHUNK = 22, ROOM_MSG_MAP_PROGRESS = 23,
  ROOM_MSG_MAP_NEXT = 24, ROOM_MSG_SETTINGS = 29, ROOM_MSG_CANCEL = 30, ROOM_MSG_SLOT_RECORD = 32,
  ROOM_MSG_SLOT_RECORD_SHOW = 33, ROOM_MSG_ADDRESS_BOOK = 34, ROOM_MSG_ADDRESS_QUERY = 35,
  ROOM_MSG_ADDRESSES = 36, ROOM_MSG_HANDSHAKE = 37, ROOM_MSG_PROBE = 38, ROOM_MSG_REACHED_ALL = 39,
  ROOM_MSG_HANDSHAKE_STOP = 40, ROOM_MSG_AVATAR = 41, ROOM_MSG_RELAY_VALUE = 43,
};

// Join result codes (message 11).
enum RoomJoinCode : uint32_t {
  ROOM_JOIN_NO_SLOT = 3, ROOM_JOIN_NOT_NOW = 5, ROOM_JOIN_MAGIC = 6, ROOM_JOIN_VERSION = 7,
  ROOM_JOIN_MODE = 8, ROOM_JOIN_PASSWORD = 9, ROOM_JOIN_ACCEPTED = 10,
};

struct FEN_PACKED RoomMessageHeader {
  uint32_t kind;
  uint32_t type;
  uint32_t total;
};
FEN_RECORD_SIZE(RoomMessageHeader, 12);

struct FEN_PACKED RoomValueMessage {  // 1-8, 13-16, 20, 30, 43: a slot or a value
  RoomMessageHeader header;
  uint32_t value;
};
FEN_RECORD_SIZE(RoomValueMessage, 16);

struct FEN_PACKED RoomPairMessage {  // 11, 17-19, 23, 24, 37, 39: two values
  RoomMessageHeader header;
  uint32_t a;
  uint32_t b;
};
FEN_RECORD_SIZE(RoomPairMessage, 20);

struct FEN_PACKED RoomJoinRequest {  // 9
  RoomMessageHeader header;
  uint32_t playerId;
  char magic[4];
  uint32_t version;
  uint32_t netMode;
  char name[32];
  char password[10];
};
FEN_RECORD_SIZE(RoomJoinRequest, 70);

struct FEN_PACKED RoomPlayerMessage {  // 12, 32, 33
  RoomMessageHeader header;
  uint32_t slot;
  PlayerRecord record;
};
FEN_RECORD_SIZE(RoomPlayerMessage, 430);

struct FEN_PACKED RoomMapInfoMessage {  // 21
  RoomMessageHeader header;
  MapInfo map;
};
FEN_RECORD_SIZE(RoomMapInfoMessage, 744);

struct FEN_PACKED RoomMapChunkHead {  // 22: followed by `length` bytes of the map file
  RoomMessageHeader header;
  uint32_t offset;
  uint32_t length;
};
FEN_RECORD_SIZE(RoomMapChunkHead, 20);

struct FEN_PACKED RoomAddressBook {  // 34
  RoomMessageHeader header;
  char firstAddress[ROOM_SLOT_COUNT][16];
  uint32_t firstPort[ROOM_SLOT_COUNT];
  char secondAddress[ROOM_SLOT_COUNT][16];
  uint32_t secondPort[ROOM_SLOT_COUNT];
};
FEN_RECORD_SIZE(RoomAddressBook, 332);

struct FEN_PACKED RoomAddressQueryMessage {  // 35, by UDP to the address service and back
  RoomMessageHeader header;
  uint8_t address[16];
};
FEN_RECORD_SIZE(RoomAddressQueryMessage, 28);

struct FEN_PACKED RoomAddressMessage {  // 36
  RoomMessageHeader header;
  uint32_t slot;
  char firstAddress[16];
  uint32_t firstPort;
  char secondAddress[16];
  uint32_t secondPort;
};
FEN_RECORD_SIZE(RoomAddressMessage, 56);

struct FEN_PACKED RoomProbe {  // 38, by UDP to a peer
  RoomMessageHeader header;
  uint32_t slot;
  char address[16];
  uint32_t port;
};
FEN_RECORD_SIZE(RoomProbe, 36);

inline constexpr uint32_t ROOM_AVATAR_ITEMS_SIZE = 928;  // eight 116-byte avatar items
struct FEN_PACKED RoomAvatarMessage {  // 41
  RoomMessageHeader header;
  uint32_t slot;
  uint8_t items[ROOM_AVATAR_ITEMS_SIZE];
};
FEN_RECORD_SIZE(RoomAvatarMessage, 944);

// The least total a message of `type` must have to be handled (0: no handler).
uint32_t RoomMessageMinimum(uint32_t type);
// Types only the host sends.
bool RoomMessageHostOnly(uint32_t type);

// A chat line: kind 0, name colour and length, name, text colour and length,
// text. Colours are 0x00BBGGRR. None when both texts are empty. Texts are cut
// so each and its NUL fit a length byte. An announcement counts the name
// without its NUL and carries no text.
std::optional<std::vector<uint8_t>> ChatLineBuild(uint32_t nameColour, std::string_view name, uint32_t textColour,
                                                  std::string_view text);
std::vector<uint8_t> ChatLineAnnouncement(uint32_t nameColour, std::string_view name);
// A received chat line whose two lengths account for exactly its size.
bool ChatLineWellFormed(std::span<const uint8_t> line);
