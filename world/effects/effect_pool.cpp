/*
 * Moves effect records between the active and the free list by relinking pool offsets. EffectAlloc
 * and EffectFree work on local copies of the two heads and store both back once an Unlink and a
 * Push are done. Each also raises gEffectListMoves, so that anything learnt earlier about the
 * lists counts as out of date.
 */
#include "world/effects/effect_pool.h"

#include <cstring>

#include "world/state/map_header_block.h"

alignas(64) EffectRecord gEffectPool[EFFECT_POOL_SLOTS];
EffectWalk* gEffectWalks = nullptr;
uint64_t gEffectListMoves = 0;

namespace {

// Leaves the record's own prev and next stale; the Push that follows overwrites both.
void Unlink(uint32_t& head, uint32_t effect) {
  EffectRecord& r = EffectAt(effect);
  if (r.prev == 0) head = r.next;
  else EffectAt(r.prev).next = r.next;
  if (r.next != 0) EffectAt(r.next).prev = r.prev;
}

void Push(uint32_t& head, uint32_t effect) {
  EffectRecord& r = EffectAt(effect);
  r.prev = 0;
  r.next = head;
  if (head != 0) EffectAt(head).prev = effect;
  head = effect;
}

}  // namespace

uint32_t EffectActiveHead() { return gMapHeaderBlock.effectActive; }
uint32_t EffectFreeHead() { return gMapHeaderBlock.effectFree; }

bool EffectAlloc(uint32_t& effect) {
  uint32_t active = gMapHeaderBlock.effectActive, free = gMapHeaderBlock.effectFree;
  if (free == 0) return false;
  ++gEffectListMoves;
  effect = free;
  Unlink(free, effect);
  Push(active, effect);
  gMapHeaderBlock.effectActive = active;
  gMapHeaderBlock.effectFree = free;
  return true;
}

uint32_t EffectFree(uint32_t effect) {
  // Read before Push replaces it with a free-list link, which would lead a walk out of the active
  // list.
  const uint32_t next = EffectAt(effect).next;
  for (EffectWalk* w = gEffectWalks; w != nullptr; w = w->outer)
    if (w->next == effect) w->next = next;
  ++gEffectListMoves;
  uint32_t active = gMapHeaderBlock.effectActive, free = gMapHeaderBlock.effectFree;
  Unlink(active, effect);
  Push(free, effect);
  gMapHeaderBlock.effectActive = active;
  gMapHeaderBlock.effectFree = free;
  return next;
}

void EffectPoolFresh() {
  ++gEffectListMoves;
  std::memset(gEffectPool, 0, sizeof gEffectPool);
  for (uint32_t i = 1; i < EFFECT_POOL_SLOTS; ++i) {
    gEffectPool[i].prev = (i - 1) * EFFECT_RECORD_SIZE;
    // Record 1 gets prev 0 and next 336; record 511 gets prev 85680 and next 0.
    gEffectPool[i].next = i + 1 < EFFECT_POOL_SLOTS ? (i + 1) * EFFECT_RECORD_SIZE : 0;
  }
  gMapHeaderBlock.effectActive = 0;
  gMapHeaderBlock.effectFree = EFFECT_RECORD_SIZE;
}
