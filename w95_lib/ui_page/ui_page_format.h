// UI page files: the front-end screens as archive members. A page file holds
// a u32 chunk count, a u32 control count, the controls as 676-byte
// `UiControl` records, then the chunks, each a u32 type and a u32 size
// followed by `size` bytes of content:
//   1 palette  exactly 1024 bytes (palette_file.h)
//   2 sprite   a sprite file: SpriteHeader and its run-length rows
//   3 WAVE     a RIFF WAVE (w95_lib/wave_format)
//   4 raw      any bytes, kept in memory (the movies of animated controls)
// A control names its sprites, sounds and raw blocks by their number among
// the page's chunks of that kind, counting from 0 in file order; -1 is none.
//
// The record is the same in the file and in memory. Its two address fields
// (`animation`, `animationData`) keep their file values; the page keeps the
// open movie beside the record.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr uint32_t UI_CONTROL_SIZE = 676;
inline constexpr int32_t UI_CONTROL_TEXT_BYTES = 512;
// A page keeps at most this many raw blocks.
inline constexpr int32_t UI_PAGE_MAX_RAW_BLOCKS = 10;

// Control states.
inline constexpr int32_t UI_STATE_DISABLED = -1;
inline constexpr int32_t UI_STATE_NORMAL = 0;
inline constexpr int32_t UI_STATE_PRESSED = 1;
inline constexpr int32_t UI_STATE_HOVER = 2;

// Control flags.
inline constexpr uint32_t UI_CONTROL_FRAME = 0x1;
inline constexpr uint32_t UI_CONTROL_STATE_SPRITES = 0x4;
inline constexpr uint32_t UI_CONTROL_SOUNDS = 0x8;
inline constexpr uint32_t UI_CONTROL_TEXT_FIELD = 0x10;
inline constexpr uint32_t UI_CONTROL_SLIDER = 0x100;
inline constexpr uint32_t UI_CONTROL_VERTICAL = 0x200;
inline constexpr uint32_t UI_CONTROL_TEXT = 0x1000;
inline constexpr uint32_t UI_CONTROL_ANIMATION = 0x10000;

// What a held slider is doing (`sliderAction`, the page's `sliderPart`).
inline constexpr int32_t UI_SLIDER_DECREASE = 1;
inline constexpr int32_t UI_SLIDER_INCREASE = 2;
inline constexpr int32_t UI_SLIDER_THUMB = 4;

// Chunk types.
inline constexpr uint32_t UI_CHUNK_PALETTE = 1;
inline constexpr uint32_t UI_CHUNK_SPRITE = 2;
inline constexpr uint32_t UI_CHUNK_WAVE = 3;
inline constexpr uint32_t UI_CHUNK_RAW = 4;

struct FEN_PACKED UiPageFileHead {
  uint32_t chunkCount;
  uint32_t controlCount;
};
FEN_RECORD_SIZE(UiPageFileHead, 8);

struct FEN_PACKED UiPageChunkHead {
  uint32_t type;
  uint32_t size;  // bytes of content after this head
};
FEN_RECORD_SIZE(UiPageChunkHead, 8);

struct FEN_PACKED UiControl {
  int32_t state;           // UI_STATE_ (initial value from the file)
  uint32_t flags;          // UI_CONTROL_
  int32_t narrowFontSlot;  // bitmap font of the text's single-byte characters
  int32_t wideFontSlot;    // of its double-byte characters
  int8_t hotChar;          // upper-case character that activates the control (0 none)
  uint8_t reserved17[3];
  int32_t hotKey;  // scan code that activates the control (0 none)
  int16_t textDx;  // text offset from the left edge (bitmap fonts)
  int16_t textDy;  // from the top edge
  uint8_t reserved28[4];
  int32_t left;  // rectangle, edges inclusive
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t spriteNormal;  // page sprites drawn in states 0, 2, 1 and -1
  int32_t spriteHover;
  int32_t spritePressed;
  int32_t spriteDisabled;
  int32_t soundCancel;  // page sound of a press that ends in state 0
  int32_t soundPress;   // page sound of state 1
  uint8_t reserved72[4];
  int32_t animationBlock;  // raw block holding the control's movie
  int32_t sliderRange;     // number of slider positions
  int32_t sliderValue;     // 0 .. range - 1
  int32_t sliderAction;    // while held: UI_SLIDER_
  int32_t spriteTrack;     // slider background, drawn after the decrease arrow
  int32_t spriteDecrease;
  int32_t spriteDecreaseHeld;
  int32_t spriteIncrease;
  int32_t spriteIncreaseHeld;
  int32_t spriteThumb;
  int32_t colourNormal;  // text colour index by state (low byte used)
  int32_t colourPressed;
  int32_t colourHover;  // also state 3
  int32_t colourDisabled;
  uint8_t reserved132[8];
  uint32_t animation;      // file value only; the open movie lies beside the record
  uint32_t animationData;  // file value only; likewise the movie's memory
  int32_t animationHold;   // non-zero: stop on the last frame; 0: loop
  uint8_t reserved152[8];
  int32_t textLimit;  // text-field capacity: a character goes in while textLimit - 1 > length
  char text[UI_CONTROL_TEXT_BYTES];  // NUL-terminated
};
FEN_RECORD_SIZE(UiControl, UI_CONTROL_SIZE);
FEN_RECORD_OFFSET(UiControl, flags, 4);
FEN_RECORD_OFFSET(UiControl, narrowFontSlot, 8);
FEN_RECORD_OFFSET(UiControl, wideFontSlot, 12);
FEN_RECORD_OFFSET(UiControl, hotChar, 16);
FEN_RECORD_OFFSET(UiControl, hotKey, 20);
FEN_RECORD_OFFSET(UiControl, textDx, 24);
FEN_RECORD_OFFSET(UiControl, textDy, 26);
FEN_RECORD_OFFSET(UiControl, left, 32);
FEN_RECORD_OFFSET(UiControl, bottom, 44);
FEN_RECORD_OFFSET(UiControl, spriteNormal, 48);
FEN_RECORD_OFFSET(UiControl, spriteDisabled, 60);
FEN_RECORD_OFFSET(UiControl, soundCancel, 64);
FEN_RECORD_OFFSET(UiControl, soundPress, 68);
FEN_RECORD_OFFSET(UiControl, animationBlock, 76);
FEN_RECORD_OFFSET(UiControl, sliderRange, 80);
FEN_RECORD_OFFSET(UiControl, sliderValue, 84);
FEN_RECORD_OFFSET(UiControl, sliderAction, 88);
FEN_RECORD_OFFSET(UiControl, spriteTrack, 92);
FEN_RECORD_OFFSET(UiControl, spriteThumb, 112);
FEN_RECORD_OFFSET(UiControl, colourNormal, 116);
FEN_RECORD_OFFSET(UiControl, colourDisabled, 128);
FEN_RECORD_OFFSET(UiControl, animation, 140);
FEN_RECORD_OFFSET(UiControl, animationData, 144);
FEN_RECORD_OFFSET(UiControl, animationHold, 148);
FEN_RECORD_OFFSET(UiControl, textLimit, 160);
FEN_RECORD_OFFSET(UiControl, text, 164);

// A control with nothing in it: state normal, no flags, every sprite, sound
// and raw block -1, no text. Writers start from it.
UiControl UiControlBlank();

// The text-field capacity clamped to what `text` holds: 0 .. 512, so that the
// text and its terminator always fit.
int32_t UiControlTextLimit(const UiControl& control);

// Makes a record read from outside safe to use: the text ends inside its 512
// bytes and the text limit lies within them.
void UiControlSanitise(UiControl& control);
