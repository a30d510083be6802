// The player's requests the panel's buttons give, as the command issuers
// send them. The issuers link below the interface, so the shell fills this
// table at start-up (its install seam); an unset entry does nothing.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct SelectionIssuerCalls {
  NarrowEntry<void(uint32_t kind)> order;             // an order kind given at once
  NarrowEntry<void(uint32_t type)> train;
  NarrowEntry<void(uint32_t avatar)> trainAvatar;
  NarrowEntry<void(uint32_t ability)> cast;          // an ability without a target
  NarrowEntry<void(uint32_t upgrade)> research;
  NarrowEntry<void(uint32_t passenger)> unload;
  NarrowEntry<void(uint32_t unit)> holdToggle;
  // Takes one entry out of a queue: command (1, 5, 12 or 26), the entry's
  // value and its slot in the queue.
  NarrowEntry<void(uint32_t command, uint32_t value, uint32_t slot)> dequeue;
  NarrowEntry<void(uint32_t unit, uint32_t slot)> itemSlot;
  NarrowEntry<void(uint32_t kind)> useItemKind;
  NarrowEntry<void(uint32_t item)> makeItem;
};
TABLE_ENTRIES(SelectionIssuerCalls, order, train, trainAvatar, cast, research, unload, holdToggle, dequeue, itemSlot, useItemKind, makeItem)
extern SelectionIssuerCalls gSelectionIssuerCalls;
// Every entry unset (tests, and before the shell fills it).
void SelectionIssuerCallsReset();
