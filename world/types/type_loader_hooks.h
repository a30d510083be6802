// What the type loaders take from the program that runs them. The game reads
// sounds, advances its boot progress bar and applies the setup's sprite-set
// choice; the map editor's build does none of these. The sprite-set word and
// the writing of the setup file belong to the setup file's owner, which hands
// them in here.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct TypeLoaderHooks {
  bool readSounds = true;       // sounds of the bundles are read (when sound is ready)
  bool applySpriteSet = true;   // the alternative death frames may be applied
  void (*bootProgressStep)() = nullptr;  // after each unit type, when set
  uint32_t* spriteSetWord = nullptr;     // the setup's sprite-set word; bit 0x20 set: standard frames
  bool (*setupDataWrite)() = nullptr;    // writes the setup file after a toggle
};
TABLE_ENTRIES(TypeLoaderHooks, readSounds, applySpriteSet, bootProgressStep, spriteSetWord, setupDataWrite)

extern TypeLoaderHooks gTypeLoaderHooks;

// Back to the game's defaults with no word and no callbacks (tests).
void TypeLoaderHooksReset();

// Bit of the sprite-set word: set when the standard death frames are shown.
inline constexpr uint32_t SPRITE_SET_STANDARD = 0x20;
