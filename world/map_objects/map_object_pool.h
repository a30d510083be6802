// Items lying on the map: a pool of 512 fixed records, slot 0 never used,
// threaded by an active list and a free list whose heads live in the header
// block. The pool is stored whole in maps and saved games as the member
// "OBI", so every offset here is a file format. An object is named by the
// byte offset of its record (slot x 60); 0 means none.
#pragma once

#include <cstdint>
#include <span>

#include "platform/records/packed.h"
#include "world/state/pool_links.h"

struct FEN_PACKED MapObject {
  int32_t item;  // the item's number in the item table
  uint8_t unused4[8];
  uint32_t flags;         // bit 0: reserved by the unit that dropped it
  uint32_t reservedUnit;  // that unit's offset while reserved
  uint8_t unused20[16];
  int32_t x;  // pixels, the corner of its cell
  int32_t y;
  int32_t periods;  // 32-tick periods left before the amount drops by one
  int32_t amount;   // food in a food pile, otherwise 1
  uint32_t prev;    // neighbours in its list (offsets, 0 none)
  uint32_t next;
};
FEN_RECORD_SIZE(MapObject, 60);
FEN_RECORD_OFFSET(MapObject, item, 0);
FEN_RECORD_OFFSET(MapObject, flags, 12);
FEN_RECORD_OFFSET(MapObject, reservedUnit, 16);
FEN_RECORD_OFFSET(MapObject, x, 36);
FEN_RECORD_OFFSET(MapObject, y, 40);
FEN_RECORD_OFFSET(MapObject, periods, 44);
FEN_RECORD_OFFSET(MapObject, amount, 48);
FEN_RECORD_OFFSET(MapObject, prev, 52);
FEN_RECORD_OFFSET(MapObject, next, 56);

inline constexpr uint32_t MAP_OBJECT_SIZE = 60;
inline constexpr uint32_t MAP_OBJECT_SLOTS = 512;
inline constexpr uint32_t MAP_OBJECT_POOL_BYTES = MAP_OBJECT_SIZE * MAP_OBJECT_SLOTS;  // 30,720
inline constexpr uint32_t MAP_OBJECT_RESERVED = 1;
inline constexpr PoolLayout MAP_OBJECT_POOL_LAYOUT{MAP_OBJECT_SIZE, MAP_OBJECT_SLOTS, 52, 56};

// The first fog grid's mark of a cell that holds an item: every active
// object keeps it set on its cell.
inline constexpr uint32_t FOG_ITEM_MARK = 1u << 30;

extern MapObject gMapObjectPool[MAP_OBJECT_SLOTS];
static_assert(sizeof gMapObjectPool == MAP_OBJECT_POOL_BYTES, "the \"OBI\" member is 30,720 bytes");

inline MapObject& MapObjectAt(uint32_t object) { return gMapObjectPool[object / MAP_OBJECT_SIZE]; }
// True for the offset of a record of slots 1-511.
inline bool MapObjectOffsetValid(uint32_t object) {
  return object != 0 && object % MAP_OBJECT_SIZE == 0 && object / MAP_OBJECT_SIZE < MAP_OBJECT_SLOTS;
}

// Moves the head of the free list to the head of the active list, clearing
// the links it breaks; 0 when none is free.
uint32_t MapObjectAlloc();
// Unlinks an active object and pushes it on the free list; an offset that is
// not an active object (a trigger's, say) changes nothing.
void MapObjectFree(uint32_t object);
bool MapObjectIsActive(uint32_t object);

// The pool of a new map: every byte 0, slots 1-511 chained in ascending
// order on the free list (head 60), no active object.
void MapObjectPoolFresh();

// The "OBI" member. A loaded pool is checked before anything walks it, then
// taken in by a copy that cannot fail:
// - MapObjectPoolCheck: the member is 30,720 bytes; the two heads (the
//   header block's, passed in since the block is loaded beside the pool) and
//   every link are 0 or a slot's offset, the lists hold slots 1-511 once
//   each without cycles and their back links agree; every active object has
//   an item number 0 .. item count - 1 and lies inside the 256 x 256 grid.
// - MapObjectPoolCommit: copies a checked member into the pool (the heads
//   go in with the header block).
// - MapObjectPoolWrite: copies the pool out as the member is written.
bool MapObjectPoolCheck(std::span<const uint8_t> member, uint32_t activeHead, uint32_t freeHead);
void MapObjectPoolCommit(std::span<const uint8_t, MAP_OBJECT_POOL_BYTES> member);
void MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES> member);
