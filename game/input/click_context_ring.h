// The click context ring: for every mouse event the input hook queues on the
// window thread, the game's targeting state of that moment, so that the
// event's handlers on the game thread act on what the player saw when
// clicking. 32 slots of 20 bytes; write and read positions are byte offsets
// stepping by 20 and wrapping from 640 to 0; equal positions mean empty, and
// a push that would make them equal is refused, so at most 31 contexts wait.
//
// One producer (the window thread's push) and one consumer (the game
// thread's pop): a slot is written before the write position is published
// with release order, and read only after the consumer has seen that
// position with acquire order. The reset runs on the game thread under the
// input library's producer lock, so no push runs beside it.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/interface/input_state.h"

inline constexpr uint32_t CLICK_CONTEXT_BYTES = 20;
inline constexpr uint32_t CLICK_CONTEXT_SLOTS = 32;
inline constexpr uint32_t CLICK_RING_BYTES = CLICK_CONTEXT_BYTES * CLICK_CONTEXT_SLOTS;  // 640

struct ClickContextRing {
  uint8_t slots[CLICK_RING_BYTES] = {};
  std::atomic<uint32_t> writePos{0};
  std::atomic<uint32_t> readPos{0};
};
extern ClickContextRing gClickContextRing;

// Window thread: records the five live words of the click context.
void ClickContextPush();
// Game thread: the oldest context into gClick.
void ClickContextPop();
// Game thread, under the producer lock: empties the ring, cancels the
// targeting mode and clears the drag box. Never waits.
void ClickContextReset();

// Contexts waiting (tests).
uint32_t ClickContextsWaiting();
