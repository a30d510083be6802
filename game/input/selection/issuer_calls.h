// The player's requests the panel's buttons give, as the command issuers
// send them. The issuers link below the interface, so the shell fills this
// table at start-up (its install seam); an unset entry does nothing.
#pragma once

#include <cstdint>

struct SelectionIssuerCalls {
  void (*order)(uint32_t kind) = nullptr;             // an order kind given at once
  void (*train)(uint32_t type) = nullptr;
  void (*trainAvatar)(uint32_t avatar) = nullptr;
  void (*cast)(uint32_t ability) = nullptr;          // an ability without a target
  void (*research)(uint32_t upgrade) = nullptr;
  void (*unload)(uint32_t passenger) = nullptr;
  void (*holdToggle)(uint32_t unit) = nullptr;
  // Takes one entry out of a queue: command (1, 5, 12 or 26), the entry's
  // value and its slot in the queue.
  void (*dequeue)(uint32_t command, uint32_t value, uint32_t slot) = nullptr;
  void (*itemSlot)(uint32_t unit, uint32_t slot) = nullptr;
  void (*useItemKind)(uint32_t kind) = nullptr;
  void (*makeItem)(uint32_t item) = nullptr;
  uint32_t calls = 0;
};
extern SelectionIssuerCalls gSelectionIssuerCalls;
// Every entry unset (tests, and before the shell fills it).
void SelectionIssuerCallsReset();
