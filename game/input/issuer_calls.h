// What the input handling calls of the command issuers: the orders, item
// uses, ability casts and renames of the selection, given at a window point
// (the issuers add the view position). Filled at start-up; tests fill it
// with fakes.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct InputIssuerCalls {
  // False when the issuer refused the order (the targeting mode then stays).
  NarrowEntry<bool(uint32_t kind, int32_t x, int32_t y)> orderAtPoint;
  NarrowEntry<void(uint32_t slot, int32_t x, int32_t y)> useItemOnTarget;
  NarrowEntry<void(uint32_t ability, int32_t x, int32_t y)> abilityCast;
  // The selected own units take the name (at most 15 bytes and a NUL).
  NarrowEntry<void(const char* name)> renameSelected;
};
TABLE_ENTRIES(InputIssuerCalls, orderAtPoint, useItemOnTarget, abilityCast, renameSelected)
extern InputIssuerCalls gInputIssuerCalls;

void InputIssuerCallsReset();
