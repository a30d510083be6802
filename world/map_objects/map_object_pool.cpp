/*
 * Keeps the map's item records in one static array and moves them between an active and a free
 * list by linking byte offsets, while the two heads live in the map header block. Allocation takes
 * the free list's head and freeing puts a record back there. A loaded pool goes through the check
 * first and the commit second; the caller sets the heads itself, since the commit copies only the
 * records.
 */
#include "world/map_objects/map_object_pool.h"

#include <cstring>

#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/state/map_header_block.h"

alignas(64) MapObject gMapObjectPool[MAP_OBJECT_SLOTS];

namespace {

constexpr int32_t kGridPixels = MAP_MAX_CELLS * MAP_CELL_PIXELS;

void Unlink(uint32_t& head, uint32_t object) { PoolUnlink(gMapObjectPool, MAP_OBJECT_SIZE, head, object); }
void Push(uint32_t& head, uint32_t object) { PoolPush(gMapObjectPool, MAP_OBJECT_SIZE, head, object); }

// The heads are fields of the packed header block: work on copies.
template <class Step>
void OnHeads(Step step) {
  uint32_t active = gMapHeaderBlock.mapObjectActive, free = gMapHeaderBlock.mapObjectFree;
  step(active, free);
  gMapHeaderBlock.mapObjectActive = active;
  gMapHeaderBlock.mapObjectFree = free;
}

}  // namespace

uint32_t MapObjectAlloc() {
  uint32_t object = 0;
  OnHeads([&](uint32_t& active, uint32_t& free) {
    object = free;
    if (object == 0) return;
    Unlink(free, object);
    Push(active, object);
  });
  return object;
}

bool MapObjectIsActive(uint32_t object) {
  if (!MapObjectOffsetValid(object)) return false;
  // The lists were checked at load, so the walk ends within 511 steps.
  for (uint32_t at = gMapHeaderBlock.mapObjectActive; at != 0; at = MapObjectAt(at).next)
    if (at == object) return true;
  return false;
}

void MapObjectFree(uint32_t object) {
  // Pushing a record that is already free would tie the free list into itself, so the active list
  // is searched first.
  if (!MapObjectIsActive(object)) return;
  OnHeads([&](uint32_t& active, uint32_t& free) {
    Unlink(active, object);
    Push(free, object);
  });
}

void MapObjectPoolFresh() {
  std::memset(gMapObjectPool, 0, sizeof gMapObjectPool);
  PoolChainAll(gMapObjectPool, MAP_OBJECT_SIZE, MAP_OBJECT_SLOTS);
  gMapHeaderBlock.mapObjectActive = 0;
  gMapHeaderBlock.mapObjectFree = MAP_OBJECT_SIZE;
}

bool MapObjectPoolCheck(std::span<const uint8_t> member, uint32_t activeHead, uint32_t freeHead) {
  const uint32_t heads[] = {activeHead, freeHead};
  // The links are checked before the loop below, which follows them without a bounds test or a
  // step limit and would not end on a cycle.
  if (PoolLinksCheck(member, MAP_OBJECT_POOL_LAYOUT, heads) != PoolLinkFault::None) return false;
  for (uint32_t at = activeHead; at != 0;) {
    const MapObject o = plat::LoadRecordAt<MapObject>(member.data() + at);
    if (o.item < 0 || o.item >= gItemCount) return false;
    // The grid is 256 cells of 32 pixels, so 8191 is the last coordinate accepted.
    if (o.x < 0 || o.y < 0 || o.x >= kGridPixels || o.y >= kGridPixels) return false;
    at = o.next;
  }
  return true;
}

void MapObjectPoolCommit(std::span<const uint8_t, MAP_OBJECT_POOL_BYTES> member) {
  std::memcpy(gMapObjectPool, member.data(), MAP_OBJECT_POOL_BYTES);
}

void MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES> member) {
  std::memcpy(member.data(), gMapObjectPool, MAP_OBJECT_POOL_BYTES);
}
