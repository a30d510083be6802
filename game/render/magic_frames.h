// Frames of a magic kind's hit animation as the unit and building drawers
// use them for overlays, the magic-8 death and remembered construction.
#pragma once

#include <cstdint>

// The store index of magic `kind`'s first sprite + its step-table entry
// `step` + (sprites per size x sized flag x `sizeClass`) + `extra`. With
// `wrap` the step is taken modulo the magic's step count first. -1 when the
// magic has no sprites or no steps, the step lies outside its step table or
// the frame outside its sprites.
int32_t MagicStepSprite(int32_t kind, int64_t step, int32_t sizeClass, bool wrap, int32_t extra = 0);
