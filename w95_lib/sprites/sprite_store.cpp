/*
 * Owns the loaded sprites in parallel arrays that share one index: header, data block, block size
 * and kind. A load takes a slot with SpriteStoreAlloc, fills the block, and calls
 * SpriteStoreFinish, which checks data and header together before it records the header and kind.
 * If that fails, the caller truncates back to the index. The count is the border of valid indexes,
 * and lowering it through SpriteStoreTruncate frees the blocks above.
 */
#include "w95_lib/sprites/sprite_store.h"

#include <cstring>
#include <new>

#include "w95_lib/sprite_format/sprite_rle.h"

SpriteStore gSpriteStore;

void SpriteStoreClear() {
  for (int32_t i = 0; i < MAX_SPRITES; ++i) {
    gSpriteStore.slots[i] = SpriteHeader{};
    gSpriteStore.data[i].reset();
    gSpriteStore.dataBytes[i] = 0;
    gSpriteStore.kinds[i] = SpriteDataKind::kNone;
  }
  gSpriteStore.count = 0;
}

bool SpriteStoreAlloc(size_t size, int32_t& index, uint8_t*& data) {
  if (gSpriteStore.count >= MAX_SPRITES) return false;
  if (size > static_cast<size_t>(INT32_MAX)) return false;
  // The block is obtained before any store field changes, so a failed allocation needs no undoing.
  // A size of 0 still gives a non-null block.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
  if (!block) return false;
  index = gSpriteStore.count++;
  data = block.get();
  gSpriteStore.slots[index] = SpriteHeader{};
  gSpriteStore.data[index] = std::move(block);
  gSpriteStore.dataBytes[index] = static_cast<uint32_t>(size);
  gSpriteStore.kinds[index] = SpriteDataKind::kNone;
  return true;
}

bool SpriteStoreFinish(int32_t index, const SpriteHeader& header, SpriteDataKind kind) {
  if (index < 0 || index >= gSpriteStore.count) return false;
  // A slot can be finished only once; it returns to kNone through truncation, clearing or a new
  // allocation.
  if (gSpriteStore.kinds[index] != SpriteDataKind::kNone) return false;
  const uint32_t bytes = gSpriteStore.dataBytes[index];
  if (header.dataSize < 0 || static_cast<uint32_t>(header.dataSize) != bytes) return false;
  if (kind == SpriteDataKind::kRle) {
    const std::span<const uint8_t> data(gSpriteStore.data[index].get(), bytes);
    if (SpriteRleValidate(header, data) != SpriteRleError::kNone) return false;
  } else if (kind == SpriteDataKind::kRaw) {
    if (header.width < 0 || header.height < 0) return false;
    // The product is taken in 64 bits so that large dimensions cannot wrap round to a matching
    // size; the negative values were refused above, before the casts.
    if (static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height) != bytes) return false;
    if (header.colourTable < 0 || header.colourTable >= MAX_PALETTES) return false;
  } else {
    return false;
  }
  gSpriteStore.slots[index] = header;
  gSpriteStore.kinds[index] = kind;
  return true;
}

bool SpriteStoreReplace(int32_t index, const SpriteHeader& header, std::span<const uint8_t> data) {
  if (index < 0 || index >= gSpriteStore.count || gSpriteStore.kinds[index] != SpriteDataKind::kRle) return false;
  SpriteHeader next = header;
  // The table is carried over before validation, so the header that is checked is the one that
  // gets stored.
  next.colourTable = gSpriteStore.slots[index].colourTable;
  if (next.dataSize < 0 || static_cast<size_t>(next.dataSize) != data.size()) return false;
  if (SpriteRleValidate(next, data) != SpriteRleError::kNone) return false;
  // Blocks grow but do not shrink: 200 bytes put over 300 leave dataBytes at 300 while dataSize
  // says 200, and a later 250 still fit. Growing frees the old block, so pointers into it become
  // invalid.
  if (data.size() > gSpriteStore.dataBytes[index]) {
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[data.size()]);
    if (!block) return false;
    gSpriteStore.data[index] = std::move(block);
    gSpriteStore.dataBytes[index] = static_cast<uint32_t>(data.size());
  }
  if (!data.empty()) std::memcpy(gSpriteStore.data[index].get(), data.data(), data.size());
  gSpriteStore.slots[index] = next;
  return true;
}

void SpriteStoreTruncate(int32_t first) {
  if (first < 0) first = 0;
  while (gSpriteStore.count > first) {
    const int32_t i = --gSpriteStore.count;
    gSpriteStore.data[i].reset();
    gSpriteStore.dataBytes[i] = 0;
    gSpriteStore.kinds[i] = SpriteDataKind::kNone;
  }
}

const SpriteHeader* SpriteSlot(int32_t index) {
  if (index < 0 || index >= gSpriteStore.count) return nullptr;
  // This points into the store itself, so what it shows changes when the slot is replaced or
  // reused.
  return &gSpriteStore.slots[index];
}

bool SpriteSetColourTable(int32_t index, int32_t colourTable) {
  if (index < 0 || index >= gSpriteStore.count) return false;
  if (colourTable < 0 || colourTable >= MAX_PALETTES) return false;
  gSpriteStore.slots[index].colourTable = colourTable;
  return true;
}
