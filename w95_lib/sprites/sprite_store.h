// The sprite store: every picture the game draws, in 23000 slots filled in
// order and emptied from the top, as a stack. A loader appends one sprite and
// returns its index; a caller notes the count before loading a group and later
// truncates the store back to it.
//
// A slot keeps the header as the file gave it (dataSize is the file's value);
// the address of the slot's data lies beside it in `data`. Every loader checks
// the sprite before the slot becomes drawable: run-length rows must pass
// SpriteRleValidate, an unpacked sprite must hold width x height bytes, and
// the colour table must be one of the MAX_PALETTES tables. A slot that failed
// its check never stays in the store, so the blitters see only sound data.
//
// Only the game thread (a tool's user-interface thread) loads, truncates and draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "w95_lib/sprite_format/sprite_header.h"

namespace plat::fs {
class File;
}
class ArchiveReader;

inline constexpr int32_t MAX_SPRITES = 23000;

// What a slot's data holds. A slot made by SpriteStoreAlloc is kNone, and
// draws nothing, until SpriteStoreFinish has checked it.
enum class SpriteDataKind : uint8_t { kNone, kRle, kRaw };

struct SpriteStore {
  SpriteHeader slots[MAX_SPRITES];
  std::unique_ptr<uint8_t[]> data[MAX_SPRITES];  // each slot's data block
  uint32_t dataBytes[MAX_SPRITES];               // the size of that block (at least the data size)
  SpriteDataKind kinds[MAX_SPRITES];
  int32_t count = 0;
};

extern SpriteStore gSpriteStore;

// Empties every slot (header and data address 0) and sets the count to 0.
// Run once at boot; tests use it as the store's reset.
void SpriteStoreClear();

// Takes the next slot (index = the count, which rises by one) with a new
// block of `size` bytes. False when all slots are in use or the memory cannot
// be had; the store is then unchanged.
bool SpriteStoreAlloc(size_t size, int32_t& index, uint8_t*& data);

// Checks the data of a slot made by SpriteStoreAlloc against `header` and, when
// sound, stores the header and makes the slot drawable as `kind`. False when
// the index is not below the count or the data does not check; the caller
// then truncates the store back to the index.
bool SpriteStoreFinish(int32_t index, const SpriteHeader& header, SpriteDataKind kind);

// Puts a new run-length sprite (`header`, then `data` of exactly its data
// size) in place of the loaded sprite `index`: the data goes into the slot's
// block when that block is large enough, otherwise into a new block that
// replaces it; the header is copied over the slot, which keeps its colour
// table. False, with the slot unchanged, when the index is not below the
// count, the slot holds no run-length sprite, the data does not check or the
// memory cannot be had.
bool SpriteStoreReplace(int32_t index, const SpriteHeader& header, std::span<const uint8_t> data);

// While the count is above `first` (taken as 0 when negative): lowers it by
// one and frees that slot's data.
void SpriteStoreTruncate(int32_t first);

// The slot of a loaded sprite, or null when the index is not below the count.
const SpriteHeader* SpriteSlot(int32_t index);

// Sets the colour table a loaded sprite is drawn through. False (nothing
// changed) when the index is not below the count or the table is not one of
// the MAX_PALETTES tables.
bool SpriteSetColourTable(int32_t index, int32_t colourTable);

// Loaders. Each returns the new slot's index, or -1 with the store as it was.

// A sprite file (header, then dataSize bytes of rows) below the game folder.
int32_t SpriteLoadFile(std::string_view path);
// The next sprite of an open file, from its current position.
int32_t SpriteLoadFromHandle(plat::fs::File& file);
// The next sprite of a loaded archive member, from the reader's position
// (members that hold a sprite after other records).
int32_t SpriteLoadFromReader(ArchiveReader& reader);
// A sprite member through the process-wide reader; the member is closed
// afterwards whatever happens.
int32_t SpriteLoadArchiveEntry(std::string_view archivePath, uint32_t member);
// A sprite held in memory: the header and its rows at the start of `bytes`.
// `used` (when given) receives the bytes the sprite took.
int32_t SpriteLoadFromMemory(std::span<const uint8_t> bytes, size_t* used = nullptr);

// An unpacked sprite member (SpriteRawHeader, then width x height bytes). The
// slot's colour table is 0 until the caller sets it.
int32_t SpriteLoadRawArchiveEntry(std::string_view archivePath, uint32_t member);
int32_t SpriteLoadRawFromMemory(std::span<const uint8_t> bytes);
