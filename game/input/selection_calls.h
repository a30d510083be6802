// What the input handling calls of the mouse-on-the-map and selection side of
// the interface: the selection, the drag box, hover and the panel's click
// table. Filled at start-up; tests fill it with fakes.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/input/counted_call.h"

struct InputSelectionCalls {
  // The five live words a click context copies, in its order (targeting mode,
  // cursor order, hover kind, hover object, building to place). The window
  // thread reads them while the game thread writes them, so they are atomic;
  // an unset word reads as 0.
  const std::atomic<uint32_t>* clickWords[5] = {};

  CountedCall<uint32_t()> targetingMode;
  CountedCall<uint32_t()> primaryUnit;
  CountedCall<uint32_t()> itemSlotTarget;  // the item slot a use-item mode remembered
  CountedCall<void()> mapMouseInput;
  // The panel's click table at a window point; true when it took the event.
  CountedCall<bool(int32_t x, int32_t y)> panelPress;
  CountedCall<void(int32_t x, int32_t y)> panelRelease;
  CountedCall<bool(int32_t x, int32_t y)> panelRightPress;
  CountedCall<void(int32_t x, int32_t y)> panelRightRelease;
  // The panel's keys: Esc runs button 198 (hidden or not) unless it is
  // disabled, a letter the enabled button with that hotkey unless its state
  // refuses keys. True when a button ran (its sound played).
  CountedCall<bool()> panelKeyEscape;
  CountedCall<bool(uint8_t letter)> panelKeyLetter;
  CountedCall<void()> panelListReset;
  // Selection.
  CountedCall<void()> selectionClear;
  CountedCall<void(uint32_t unit)> selectionAdd;
  CountedCall<void(uint32_t unit)> setPrimaryUnit;
  CountedCall<int32_t(uint32_t unit)> primaryScore;
  // The primary unit, the targeting mode, the cursor order and the panel page to none.
  CountedCall<void()> pickStateClear;
  CountedCall<uint32_t(int32_t x, int32_t y)> unitUnderPoint;
  CountedCall<void()> selectSameTypeOnScreen;
  CountedCall<void()> boxSelect;
  // The drag box: its corners as (view x, view y, window x, window y).
  CountedCall<bool()> dragBoxActive;
  CountedCall<void(int32_t viewX, int32_t viewY, int32_t x, int32_t y)> dragBoxStart;
  CountedCall<void(int32_t viewX, int32_t viewY, int32_t x, int32_t y)> dragBoxEnd;
  CountedCall<void()> dragBoxClear;
};
extern InputSelectionCalls gInputSelectionCalls;
// Reads of the click words (window thread), counted apart.
extern std::atomic<uint32_t> gClickWordReads;

void InputSelectionCallsReset();
