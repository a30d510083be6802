// The sprite headers, as sprite files, archive members and store slots hold them.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

// Head of a run-length sprite. In a file or member `dataSize` counts the
// run-length bytes that follow the header; a store slot keeps that value and
// holds the data's address beside the slot.
struct FEN_PACKED SpriteHeader {
  int32_t width;        // pixels per row
  int32_t height;       // rows
  int32_t rx;           // added to the drawing x to place the sprite
  int32_t ry;           // added to the drawing y
  int32_t vx;           // added to the drawing x when drawn mirrored
  int32_t vy;           // added to the drawing y when drawn mirrored
  int32_t dataSize;     // bytes of run-length rows after the header
  int32_t colourTable;  // the colour table the sprite is drawn through
};
FEN_RECORD_SIZE(SpriteHeader, 32);
FEN_RECORD_OFFSET(SpriteHeader, width, 0);
FEN_RECORD_OFFSET(SpriteHeader, height, 4);
FEN_RECORD_OFFSET(SpriteHeader, rx, 8);
FEN_RECORD_OFFSET(SpriteHeader, ry, 12);
FEN_RECORD_OFFSET(SpriteHeader, vx, 16);
FEN_RECORD_OFFSET(SpriteHeader, vy, 20);
FEN_RECORD_OFFSET(SpriteHeader, dataSize, 24);
FEN_RECORD_OFFSET(SpriteHeader, colourTable, 28);

// Head of an unpacked sprite: width x height bytes follow, one colour index a
// pixel, top row first, 0 transparent.
struct FEN_PACKED SpriteRawHeader {
  uint16_t width;
  uint16_t height;
  int16_t rx;
  int16_t ry;
  int16_t vx;
  int16_t vy;
};
FEN_RECORD_SIZE(SpriteRawHeader, 12);
FEN_RECORD_OFFSET(SpriteRawHeader, height, 2);
FEN_RECORD_OFFSET(SpriteRawHeader, rx, 4);
FEN_RECORD_OFFSET(SpriteRawHeader, vy, 10);

// The number of colour tables a sprite can name (the palette store's size).
inline constexpr int32_t MAX_PALETTES = 512;
