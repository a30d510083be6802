// One order request as units keep them: the pending request and each entry of
// a unit's queue of ten.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED OrderSlot {
  uint32_t code;    // request kind; bit 24 marks a player command, 0 none
  uint32_t target;  // a unit offset, or a value tagged with bit 31
  int32_t x;
  int32_t y;
};
FEN_RECORD_SIZE(OrderSlot, 16);
FEN_RECORD_OFFSET(OrderSlot, target, 4);
FEN_RECORD_OFFSET(OrderSlot, x, 8);
FEN_RECORD_OFFSET(OrderSlot, y, 12);

inline constexpr int ORDER_QUEUE_SIZE = 10;
