// Sprite bundles: many run-length sprite files in one file with a directory.
//
// ".qvz" (written and listed): a 32-byte header, `capacity` slots of 32 bytes,
// then the sprites' data in the order they were added. Each slot is the
// sprite file's SpriteHeader with its data-size field replaced by the data's
// offset from the data start; a sprite's length follows from the next
// sprite's offset (or the end of the file). Unused slots are zero.
//
// ".qvs" (listed only): the same header with its own magic and 16-byte slots.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED SpriteBundleHeader {
  uint32_t magic;
  uint32_t capacity;   // slots
  uint32_t count;      // sprites stored, slots 0 .. count - 1
  uint32_t dataStart;  // 32 + capacity x slot size
  uint8_t reserved[16];
};
FEN_RECORD_SIZE(SpriteBundleHeader, 32);
FEN_RECORD_OFFSET(SpriteBundleHeader, capacity, 4);
FEN_RECORD_OFFSET(SpriteBundleHeader, count, 8);
FEN_RECORD_OFFSET(SpriteBundleHeader, dataStart, 12);

// A ".qvs" slot.
struct FEN_PACKED SmallSpriteSlot {
  uint32_t dataOffset;
  uint16_t width;
  uint16_t height;
  uint16_t rx;
  uint16_t ry;
  uint16_t vx;
  uint16_t vy;
};
FEN_RECORD_SIZE(SmallSpriteSlot, 16);
FEN_RECORD_OFFSET(SmallSpriteSlot, width, 4);
FEN_RECORD_OFFSET(SmallSpriteSlot, vy, 14);

constexpr uint32_t SPRITE_BUNDLE_MAGIC = 0x1A5A5651;        // "QVZ" 0x1A
constexpr uint32_t SMALL_SPRITE_BUNDLE_MAGIC = 0x1A535651;  // "QVS" 0x1A
constexpr uint32_t SPRITE_BUNDLE_SLOT_SIZE = 32;
constexpr uint32_t SMALL_SPRITE_BUNDLE_SLOT_SIZE = 16;
// Sprite data is copied through a buffer of this size when a bundle grows.
constexpr uint32_t SPRITE_BUNDLE_COPY_CHUNK = 0x10000;
