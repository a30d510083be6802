// The player's selection on the map: what a click or a drag box picks, the
// selection rules of plain, Shift and Ctrl clicks and boxes and of the
// double click, and the primary unit that stands for the selection.
#pragma once

#include <cstdint>

// A rectangle of map pixels, normalised (x1 <= x2, y1 <= y2), inclusive.
struct PickRect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
PickRect PickRectOf(int32_t ax, int32_t ay, int32_t bx, int32_t by);

// A live unit the local player may pick: a known type, in the world, visible
// to the local player, on an explored cell of the map (and, with the fog
// option on, a cell in sight).
bool UnitPickable(uint32_t unit);
// The unit's selection box overlaps the rectangle.
bool UnitBoxOverlaps(uint32_t unit, const PickRect& r);
// The primary score: maximum hit points and mana, attack, defence, mana and vp.
int64_t UnitPrimaryScore(uint32_t unit);

uint32_t UnitInPickRect(const PickRect& r);
uint32_t UnitUnderPoint();
uint32_t UnitAtEventPoint();
uint32_t CorpseAtEventPoint();
uint32_t MapObjectUnderPointer();
bool AnyPickableInRect(const PickRect& r);

void SelectionClear();
void SelectionRemove(uint32_t unit);
void SelectionRecount();

// The finished drag box of gDragBox, by the modifier keys.
void BoxSelect();
void ShiftAdd(const PickRect& r, bool click);
void CtrlClick(const PickRect& r);
// Up to 14 own units of the type under the rectangle that the screen shows.
void SelectSameTypeOnScreen(const PickRect& r);

