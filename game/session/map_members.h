// The members of a map or saved game: one packed archive whose 30 named
// members, always in this order, hold the whole state of a game world.
// Members 0-19 are read by index from the load's first member on (first + N),
// members 20-29 at their fixed indexes; names are never used to find one.
// The map editor writes the same container, with its brush tables in members
// 15 and 16, which the game never reads (nor 25).
#pragma once

#include <cstdint>

#include "scripting/ai_state/ai_state.h"
#include "scripting/triggers/trigger_block.h"

inline constexpr uint32_t MAP_MEMBER_COUNT = 30;
// Directory slots of a container written fresh: the 30 members fit.
inline constexpr uint32_t MAP_MEMBER_GROWTH = 50;

// Members by index.
enum : uint32_t {
  MAP_MEMBER_HEADER = 0,
  MAP_MEMBER_PROPERTIES = 1,
  MAP_MEMBER_SCENARIO = 2,
  MAP_MEMBER_PLAYERS = 3,
  MAP_MEMBER_AVAILABILITY = 4,
  MAP_MEMBER_TRIGGERS = 5,
  MAP_MEMBER_EFFECTS = 6,
  MAP_MEMBER_UNITS = 7,
  MAP_MEMBER_MAP_OBJECTS = 8,
  MAP_MEMBER_AVATARS = 9,
  MAP_MEMBER_TERRAIN = 10,
  MAP_MEMBER_BRUSHES = 11,
  MAP_MEMBER_OBJECTS = 12,
  MAP_MEMBER_FOG1 = 13,
  MAP_MEMBER_FOG2 = 14,
  MAP_MEMBER_BRUSH_TABLE = 15,
  MAP_MEMBER_HILL_TABLE = 16,
  MAP_MEMBER_SEEN_OBJECTS = 17,
  MAP_MEMBER_FOG3 = 18,
  MAP_MEMBER_AI = 19,
  MAP_MEMBER_RESERVED = 25,
  MAP_MEMBER_START_VIDEO = 27,
  MAP_MEMBER_END_VIDEO = 28,
  MAP_MEMBER_VOICES = 29,
};

// Sizes of the blocks the container holds whole (the trigger block's is the
// scenario scripts' own).
inline constexpr uint32_t AVATAR_BLOCK_SIZE = 20240;
inline constexpr uint32_t MAP_PLACEHOLDER_SIZE = 4;  // members 15, 16 and 25 of the game: four zero bytes

struct MapMember {
  const char* name;
  uint32_t size;    // the block's bytes; 0 where the member's owner decides
  uint8_t method;   // ARCHIVE_ZLIB or ARCHIVE_STORED
  uint32_t growth;  // the directory growth step given to the archive writer
};

// The game's form of the 30 members, by index.
extern const MapMember kMapMembers[MAP_MEMBER_COUNT];
