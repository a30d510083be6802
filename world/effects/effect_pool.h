// The effect pool: 512 records, record 0 never used, threaded by two doubly
// linked lists (active, free) whose heads live in the header block (0x1434,
// 0x1438). New records enter a list at its head, so allocation is last in,
// first out; every machine of a game allocates alike, and the per-tick
// checksum over the active list proves it.
#pragma once

#include <cstdint>

#include "world/effects/effect_record.h"
#include "world/state/pool_links.h"

inline constexpr uint32_t EFFECT_POOL_SLOTS = 512;

extern EffectRecord gEffectPool[EFFECT_POOL_SLOTS];
static_assert(sizeof gEffectPool == 86016, "the effect pool member is 86,016 bytes");

inline constexpr PoolLayout EFFECT_POOL_LAYOUT{EFFECT_RECORD_SIZE, EFFECT_POOL_SLOTS, 0xA0, 0xA4};

// The record of an effect offset (slot x 168, never 0).
// Counts every move of a record between the lists, every fresh pool and
// every pool replaced as a whole, so that a caller that keeps what it learnt
// of the lists knows when to look again. Local: never saved, never compared.
extern uint64_t gEffectListMoves;
// Tells that the pool and the header block's list heads were replaced as a
// whole (a saved game loaded, a snapshot restored).
inline void EffectPoolReplaced() { ++gEffectListMoves; }

inline EffectRecord& EffectAt(uint32_t effect) { return gEffectPool[effect / EFFECT_RECORD_SIZE]; }
inline uint32_t EffectSlot(uint32_t effect) { return effect / EFFECT_RECORD_SIZE; }

// The list heads (pool offsets, 0 empty), read from and written to the header block.
uint32_t EffectActiveHead();
uint32_t EffectFreeHead();

// Takes the head of the free list and makes it the head of the active list;
// only the links change (every creator sets the fields its kind uses). False
// when the free list is empty.
bool EffectAlloc(uint32_t& effect);
// Unlinks an active effect and pushes it on the free list, its other fields
// as they were; returns its former next.
uint32_t EffectFree(uint32_t effect);

// The pool of a new map: every byte 0, records 1-511 chained in ascending
// order on the free list (head 168), the active list empty.
void EffectPoolFresh();

// A walk over the active list in progress. Walks register their noted
// successor here, so that EffectFree, releasing the record a walk would
// visit next, moves that walk on to the record's own successor: a walk never
// visits a record released while it runs, whoever released it (the record
// itself, another effect's update, the damage rule, a nested walk).
struct EffectWalk {
  uint32_t next = 0;
  EffectWalk* outer = nullptr;
};
extern EffectWalk* gEffectWalks;

// Calls visit(effect) for each active effect from the head. Effects pushed
// during the walk lie before the visited one and are not reached; visit may
// release any effect.
template <class Visit>
void ForEachActiveEffect(Visit visit) {
  EffectWalk walk{0, gEffectWalks};
  gEffectWalks = &walk;
  for (uint32_t e = EffectActiveHead(); e != 0; e = walk.next) {
    walk.next = EffectAt(e).next;
    visit(e);
  }
  gEffectWalks = walk.outer;
}

// The per-tick step: walks the active list from the head, weapon shots
// through UpdateWeaponEffect, magic effects through the magic update. An
// effect made during the walk waits for the next tick; an effect released
// during the walk (by itself or by another's update) is never visited again:
// the walk goes on with the next effect still active.
void UpdateEffects();

// The magic effects' per-tick step, by magic kind 0-45. The magic-effects
// module defines it on top of this pool and plugs it in at start-up:
//   gUpdateMagicEffect = UpdateMagicEffect;
// (the game, the world runner, and the tests that link that module). Until
// it is set, UpdateEffects counts each magic effect it would have stepped in
// gMagicUpdatesUnhandled and leaves the record as it is; tests set their own
// recorder here.
void UpdateMagicEffect(uint32_t effect, int32_t magicKind);
extern void (*gUpdateMagicEffect)(uint32_t effect, int32_t magicKind);
extern uint64_t gMagicUpdatesUnhandled;
