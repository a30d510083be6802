// What the input handling calls of the mouse-on-the-map and selection side of
// the interface: the selection, the drag box, hover and the panel's click
// table. Filled at start-up; tests fill it with fakes.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct InputSelectionCalls {
  // The five live words a click context copies, in its order (targeting mode,
  // cursor order, hover kind, hover object, building to place). The window
  // thread reads them while the game thread writes them, so they are atomic;
  // an unset word reads as 0.
  const std::atomic<uint32_t>* clickWords[5] = {};

  NarrowEntry<uint32_t()> targetingMode;
  NarrowEntry<uint32_t()> primaryUnit;
  NarrowEntry<uint32_t()> itemSlotTarget;  // the item slot a use-item mode remembered
  NarrowEntry<void()> mapMouseInput;
  // The panel's click table at a window point; true when it took the event.
  NarrowEntry<bool(int32_t x, int32_t y)> panelPress;
  NarrowEntry<void(int32_t x, int32_t y)> panelRelease;
  NarrowEntry<bool(int32_t x, int32_t y)> panelRightPress;
  NarrowEntry<void(int32_t x, int32_t y)> panelRightRelease;
  // The panel's keys: Esc runs button 198 (hidden or not) unless it is
  // disabled, a letter the enabled button with that hotkey unless its state
  // refuses keys. True when a button ran (its sound played).
  NarrowEntry<bool()> panelKeyEscape;
  NarrowEntry<bool(uint8_t letter)> panelKeyLetter;
  NarrowEntry<void()> panelListReset;
  // Selection.
  NarrowEntry<void()> selectionClear;
  NarrowEntry<void(uint32_t unit)> selectionAdd;
  NarrowEntry<void(uint32_t unit)> setPrimaryUnit;
  NarrowEntry<int64_t(uint32_t unit)> primaryScore;
  // The primary unit, the targeting mode, the cursor order and the panel page to none.
  NarrowEntry<void()> pickStateClear;
  NarrowEntry<uint32_t(int32_t x, int32_t y)> unitUnderPoint;
  NarrowEntry<void()> selectSameTypeOnScreen;
  NarrowEntry<void()> boxSelect;
  // The drag box: its corners as (view x, view y, window x, window y).
  NarrowEntry<bool()> dragBoxActive;
  NarrowEntry<void(int32_t viewX, int32_t viewY, int32_t x, int32_t y)> dragBoxStart;
  NarrowEntry<void(int32_t viewX, int32_t viewY, int32_t x, int32_t y)> dragBoxEnd;
  NarrowEntry<void()> dragBoxClear;
};
TABLE_ENTRIES(InputSelectionCalls, clickWords, targetingMode, primaryUnit, itemSlotTarget, mapMouseInput, panelPress, panelRelease, panelRightPress, panelRightRelease, panelKeyEscape, panelKeyLetter, panelListReset, selectionClear, selectionAdd, setPrimaryUnit, primaryScore, pickStateClear, unitUnderPoint, selectSameTypeOnScreen, boxSelect, dragBoxActive, dragBoxStart, dragBoxEnd, dragBoxClear)
extern InputSelectionCalls gInputSelectionCalls;
// Reads of the click words (window thread), counted apart.
extern std::atomic<uint32_t> gClickWordReads;

void InputSelectionCallsReset();
