// The two sets of death frames. Archive 20 holds the alternative set: member
// 0 a text list with "Yes" (any case) on the line of each type that has
// alternative frames, then one member per frame, the death frames of the
// listed types in type order. The standard set is the death action of each
// type's own bundle in archive 09. Switching puts the other set's frames into
// the same store entries.
//
// A switch is all or nothing: every frame is read and checked before the
// first entry changes, so a failed switch leaves every frame as it was.
#pragma once

#include "w95_lib/text/text_list.h"

inline constexpr char UNIT_SPRITE_SET_ARCHIVE[] = "VK7_20.QVC";

// Switches the death frames to the set the sprite-set word does not name,
// flips its bit and writes the setup data. False, with the word and the
// frames unchanged, when the list or a frame cannot be had.
bool UnitSpriteSetToggle();
// Applies the set the word names, without changing it (after boot loading).
bool UnitSpriteSetAtBoot();

// The listed types' death frames from archive 20, or from their bundles.
bool UnitSpritesAlternative(const TextList& list);
bool UnitSpritesRestore(const TextList& list);
