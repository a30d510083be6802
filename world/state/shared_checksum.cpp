#include "world/state/shared_checksum.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr StateShare S = StateShare::kShared;
constexpr StateShare L = StateShare::kLocal;

#define FIELD(member, share) \
  StateField { #member, offsetof(MapHeaderBlock, member), sizeof(MapHeaderBlock::member), share }

// The copy of the players' slots taken at game start begins with the local
// player's slot number; the rest is the same on every machine.
constexpr uint32_t kSetupCopy = offsetof(MapHeaderBlock, playerSetupCopy);
constexpr uint32_t kSetupCopyUser = sizeof(PlayerSetupBlock::userPlayer);

constexpr StateField kHeaderFields[] = {
    FIELD(magic, S),
    FIELD(version, S),
    FIELD(unitNames, S),
    FIELD(frameCount, L),  // frames drawn on this machine
    FIELD(tick, S),
    FIELD(viewX, L),
    FIELD(viewY, L),
    FIELD(minimapWidth, L),  // the interface's layout
    FIELD(minimapHeight, L),
    FIELD(gameRandom, S),
    FIELD(localRandom, L),  // drawing's generator
    FIELD(effectActive, S),
    FIELD(effectFree, S),
    FIELD(unitLive, S),
    FIELD(unitFree, S),
    FIELD(unitDying, S),
    FIELD(mapObjectActive, S),
    FIELD(mapObjectFree, S),
    FIELD(primarySelected, L),
    FIELD(unitTally, S),
    FIELD(buildingTally, S),
    FIELD(unitsLost, S),
    FIELD(buildingsLost, S),
    FIELD(unitsKilled, S),
    FIELD(buildingsKilled, S),
    FIELD(resourcesGathered, S),
    FIELD(reserved1534, S),
    FIELD(unitScore, S),
    FIELD(buildingScore, S),
    FIELD(reserved1614, S),
    FIELD(triggerScore, S),
    FIELD(scoreCounter, S),
    FIELD(reserved1694, S),
    FIELD(typeCount, S),
    FIELD(upgradeState, S),
    FIELD(reservationCount, S),
    FIELD(reservations, S),
    FIELD(expReduction, S),
    FIELD(upgradeBonus, S),
    FIELD(localGame, L),  // a copy of the session flag that a save writes on one machine
    FIELD(mapSettings, S),
    FIELD(alliedVictoryMask, L),  // a copy of the session mask that a save writes on one machine
    FIELD(statusDisplay, L),  // an observer's toggles and replay playback change it on one machine
    FIELD(scoreDisplayX, L),
    FIELD(scoreDisplayY, L),
    FIELD(clockCountdown, S),
    FIELD(clockSeconds, S),
    FIELD(relayOn, S),
    FIELD(relayInterval, S),
    FIELD(relayBaseOwner, L),  // the base of the local player's own team
    FIELD(reserved1C598, S),
    FIELD(avatarGame, S),
    FIELD(reserved1C5A0, S),
    FIELD(mapTime, L),  // the saving machine's clock
    {"playerSetupCopy.userPlayer", kSetupCopy, kSetupCopyUser, L},
    {"playerSetupCopy", kSetupCopy + kSetupCopyUser, sizeof(MapHeaderBlock::playerSetupCopy) - kSetupCopyUser, S},
    FIELD(supplyCap, S),
};

#undef FIELD

constexpr bool CoversBlock() {
  uint32_t at = 0;
  for (const StateField& f : kHeaderFields) {
    if (f.offset != at) return false;
    at += f.size;
  }
  return at == sizeof(MapHeaderBlock);
}
static_assert(CoversBlock(), "the header fields cover the block in order, each byte once");

// The unit words each machine writes for itself: the selection word (control
// group and selected bit) and the target marker and tint that issuing an
// order sets; the tick only counts the marker down.
constexpr uint32_t kUnitSelection = offsetof(UnitRecord, selection);
constexpr uint32_t kUnitMarker = offsetof(UnitRecord, flashTimer);
static_assert(kUnitSelection < kUnitMarker);

// The object layer's animation toggle is drawing's: the gathering order
// sets it going on the issuing machine only and no rule reads it.

// First fog grid: bits 12-17 only drawing writes, and the local player's
// sight (visible, explored). Its detection bits, building footprints and
// item marks are the rules'. The second grid is the local player's memory
// and drawing's notes, and the seen-objects layer follows it.
constexpr uint32_t kGrid1LocalBits = (0x3Fu << 12) | FOG_VISIBLE | FOG_EXPLORED;

// FNV-1a over 32-bit words (a byte tail is padded with zeros). The checksum
// runs every tick over megabytes of state, so whole runs of words go through
// one loop that reads two words at a time and keeps the running value in a
// local: the sanitizer builds check every read and every store to memory.
constexpr uint64_t kFnvPrime = 0x100000001B3ull;
static_assert(std::endian::native == std::endian::little, "a pair of words is read as one 64-bit value");

struct Hash {
  uint64_t h = 0xCBF29CE484222325ull;
  void Word(uint32_t w) { h = (h ^ w) * kFnvPrime; }
  // `count` words from `p`, each masked with `keep`.
  void Words(const uint8_t* p, size_t count, uint32_t keep = ~0u) {
    uint64_t x = h;
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
      uint64_t pair;
      std::memcpy(&pair, p + 4 * i, 8);
      x = (x ^ (static_cast<uint32_t>(pair) & keep)) * kFnvPrime;
      x = (x ^ (static_cast<uint32_t>(pair >> 32) & keep)) * kFnvPrime;
    }
    if (i < count) {
      uint32_t w;
      std::memcpy(&w, p + 4 * i, 4);
      x = (x ^ (w & keep)) * kFnvPrime;
    }
    h = x;
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t whole = size / 4;
    Words(p, whole);
    if (whole * 4 < size) {
      uint32_t w = 0;
      std::memcpy(&w, p + whole * 4, size - whole * 4);
      Word(w);
    }
  }
};

struct ExtraBlock {
  const void* data;
  uint32_t size;
};
std::vector<ExtraBlock> gExtraBlocks;

const uint8_t* BytesOf(const void* record) { return static_cast<const uint8_t*>(record); }

void HeaderFields(Hash& hash, StateShare share) {
  const uint8_t* block = BytesOf(&gMapHeaderBlock);
  for (const StateField& f : kHeaderFields)
    if (f.share == share) hash.Bytes(block + f.offset, f.size);
}

}  // namespace

std::span<const StateField> HeaderBlockFields() { return kHeaderFields; }

void SharedChecksumAddBlock(const void* data, uint32_t size) {
  for (const ExtraBlock& b : gExtraBlocks)
    if (b.data == data) return;
  gExtraBlocks.push_back({data, size});
}

void SharedChecksumBlocksClear() { gExtraBlocks.clear(); }

uint64_t SharedStateChecksum() {
  Hash hash;
  HeaderFields(hash, S);
  // Every slot, free ones too: a slot taken from the free list keeps what it held.
  for (const UnitRecord& u : gUnitPool) {
    const uint8_t* p = BytesOf(&u);
    hash.Bytes(p, kUnitSelection);
    hash.Bytes(p + kUnitSelection + 4, kUnitMarker - kUnitSelection - 4);
    hash.Bytes(p + kUnitMarker + 4, UNIT_RECORD_SIZE - kUnitMarker - 4);
  }
  // Active effects only: a free record's contents are never read again.
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) hash.Bytes(&EffectAt(e), EFFECT_RECORD_SIZE);
  hash.Bytes(gMapObjectPool, sizeof gMapObjectPool);
  hash.Bytes(BytesOf(&gPlayerSlots) + sizeof gPlayerSlots.userPlayer,
             sizeof gPlayerSlots - sizeof gPlayerSlots.userPlayer);
  for (const uint32_t* layer : {gMapTerrain, gMapBrushes}) hash.Bytes(layer, MAP_LAYER_BYTES);
  hash.Words(BytesOf(gMapObjects), MAP_LAYER_WORDS, ~OBJECT_ANIMATION_TOGGLE);
  hash.Words(BytesOf(gFogGrid1), MAP_LAYER_WORDS, ~kGrid1LocalBits);
  hash.Bytes(gFogGrid3, MAP_LAYER_BYTES);
  for (const ExtraBlock& b : gExtraBlocks) hash.Bytes(b.data, b.size);
  return hash.h;
}

uint64_t LocalStateChecksum() {
  Hash hash;
  HeaderFields(hash, L);
  for (const UnitRecord& u : gUnitPool) {
    hash.Word(u.selection);
    hash.Word(u.flashTimer);
  }
  hash.Word(gPlayerSlots.userPlayer);
  hash.Words(BytesOf(gMapObjects), MAP_LAYER_WORDS, OBJECT_ANIMATION_TOGGLE);
  hash.Words(BytesOf(gFogGrid1), MAP_LAYER_WORDS, kGrid1LocalBits);
  hash.Bytes(gFogGrid2, MAP_LAYER_BYTES);
  hash.Bytes(gMapSeenObjects, MAP_LAYER_BYTES);
  return hash.h;
}
