/*
 * Runs a few cell animations from fixed slots, where a timer of 0 marks a slot as free.
 */
#include "world/terrain_edit/anim_cells.h"

#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"

AnimCell gAnimCells[ANIM_CELL_SLOTS];

void AnimCellsClear() {
  for (AnimCell& c : gAnimCells) c = AnimCell{};
}

void AnimCellsTick() {
  for (AnimCell& c : gAnimCells) {
    if (c.timer <= 0) continue;
    c.timer -= 1;
    if (c.x < 0 || c.y < 0 || c.x >= MAP_MAX_CELLS || c.y >= MAP_MAX_CELLS) continue;
    uint32_t& w = gMapObjects[MapCellIndex(c.x, c.y)];
    // From 15 the timer gives on at 14 to 12, off at 11 to 8, on at 7 to 4 and off at 3 to 0, so
    // the bit ends cleared.
    w = (c.timer & 4) ? w | OBJECT_ANIMATION_TOGGLE : w & ~OBJECT_ANIMATION_TOGGLE;
  }
}

void AnimCellsAdd(int32_t x, int32_t y) {
  if (!MapInBounds(x, y)) return;
  if (gMapObjects[MapCellIndex(x, y)] & OBJECT_RIGHT_CELL) x -= 1;
  // Checked again because stepping left from column 0 gives -1.
  if (!MapInBounds(x, y)) return;
  for (AnimCell& c : gAnimCells) {
    if (c.timer != 0) continue;
    c.x = x;
    c.y = y;
    c.timer = ANIM_CELL_TICKS;
    return;
  }
}
