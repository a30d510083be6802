// What the mouse handling asks of the input dispatch: the pointer, the
// current event and its click context, the modifier keys and the lock.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct SelectionInputCalls {
  NarrowEntry<void(int32_t* x, int32_t* y)> pointer;
  NarrowEntry<void(int32_t* x, int32_t* y)> eventPoint;
  NarrowEntry<bool()> shiftDown;
  NarrowEntry<bool()> ctrlDown;
  NarrowEntry<bool()> inputLocked;
  // The current click's hover object, as a handler reads it.
  NarrowEntry<void(uint32_t object)> setClickObject;
};
TABLE_ENTRIES(SelectionInputCalls, pointer, eventPoint, shiftDown, ctrlDown, inputLocked, setClickObject)
extern SelectionInputCalls gSelectionInputCalls;
void SelectionInputCallsReset();
