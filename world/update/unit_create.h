// How units and buildings come into play and leave it without a death.
#pragma once

#include <cstdint>

// Set by the map editor's build: creation puts a unit exactly on the given
// point without a search (buildings still take the site test), and the
// world update does nothing.
extern bool gWorldEditorBuild;

// A new unit of type t for owner o near (x, y): idle, with a random facing
// and frame counter (two synchronised draws, none on failure), counted for
// its owner; a building of class Building starts under construction. 0 when
// the pool is full, t is no type or no place is found; the world is then as
// it was.
uint32_t UnitCreate(int32_t t, int32_t o, int32_t x, int32_t y);
// Finishes a building whose construction is complete, or a unit placed
// whole: counted in its type's count, cloaked by its type, marked.
void UnitEnterWorld(uint32_t unit);
// A unit put on a map by hand (the map editor, the content's map sources) is
// in play at once: a building among them is entered into the world complete,
// at its type's full hit points; any other unit is left as it was made.
void UnitFinishPlaced(uint32_t unit);
// Takes a live unit out of play without a death.
void UnitRemove(uint32_t unit);
// A unit leaving play gives up its name: `nameIndex` becomes 0 before the
// entry is released, so the release sees no unit still carrying it.
void UnitReleaseName(uint32_t unit);
