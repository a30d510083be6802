// Boot loading: everything the game needs before its first menu, loaded on
// the game thread in a fixed order of 20 steps, with the progress bar over
// the loading picture and music served after every step. A step that cannot
// go on reports through a fatal box (captioned with message line 24, or 28
// for the cursor surfaces) and boot stops there.
#pragma once

#include <cstdint>

// Message lines of boot's fatal boxes: the caption of every archive failure
// and of the cursor surfaces' failure, and the names shown in place of the
// archive by the data table loaders.
constexpr int kLineCursorSurfacesCaption = 28;
constexpr int kLineUnitTypesFailed = 29;
constexpr int kLineWeaponsFailed = 30;
constexpr int kLineMagicFailed = 31;
constexpr int kLineUpgradesFailed = 32;
constexpr int kLineItemsFailed = 33;
constexpr int kLineTerrainFailed = 34;

inline constexpr int kBootStepCount = 20;

// The main palette (member 5 of the system archive), which the front-end
// screens and the interface draw through; -1 before boot.
extern int32_t gMainPalette;
// The sprite count when boot finished: what every later load truncates back to.
extern int32_t gBootSpriteCount;

// Runs the 20 steps. True when every step was done; false after a fatal
// report (on the game thread that report does not return).
bool BootLoad();

// Gives back what boot loaded into the engine's stores: the sprites, the
// palettes and the glyph fonts, so that a later boot in the same process
// starts from empty stores as the first one did (the palettes are filled in
// order and would otherwise run out after a few boots). Run once the game
// thread has ended and nothing draws any more.
void BootLoadRelease();
