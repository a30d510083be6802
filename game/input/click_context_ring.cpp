/*
 * Carries five words of click state from push to pop in first-in, first-out order through a fixed
 * byte ring. Push alone advances writePos and pop alone advances readPos, so each loads its own
 * position relaxed and the other's with acquire; ClickContextReset sets both to 0.
 */
#include "game/input/click_context_ring.h"

#include <cstring>

#include "game/input/panel_calls.h"
#include "game/input/selection_calls.h"

ClickContextRing gClickContextRing;

namespace {

constexpr uint32_t Advance(uint32_t pos) {
  const uint32_t next = pos + CLICK_CONTEXT_BYTES;
  // Positions move in steps of 20 from 0, so they hit 640 exactly and an equality test is enough:
  // 620 wraps to 0.
  return next == CLICK_RING_BYTES ? 0 : next;
}

}  // namespace

void ClickContextPush() {
  ClickContextRing& ring = gClickContextRing;
  const uint32_t write = ring.writePos.load(std::memory_order_relaxed);
  const uint32_t next = Advance(write);
  if (next == ring.readPos.load(std::memory_order_acquire)) return;
  uint32_t words[5];
  for (int i = 0; i < 5; ++i) {
    const std::atomic<uint32_t>* word = gInputSelectionCalls.clickWords[i];
    words[i] = word ? word->load(std::memory_order_relaxed) : 0;
  }
  gClickWordReads.fetch_add(1, std::memory_order_relaxed);
  std::memcpy(ring.slots + write, words, sizeof words);
  ring.writePos.store(next, std::memory_order_release);
}

void ClickContextPop() {
  ClickContextRing& ring = gClickContextRing;
  const uint32_t read = ring.readPos.load(std::memory_order_relaxed);
  // Every popped event had its context pushed; an empty ring (a context
  // refused as a guard) leaves the event with no context rather than a stale one.
  if (read == ring.writePos.load(std::memory_order_acquire)) {
    gClick = {};
    return;
  }
  // The copy has to finish before readPos is stored, because that store gives the slot back to the
  // producer.
  std::memcpy(&gClick, ring.slots + read, sizeof gClick);
  ring.readPos.store(Advance(read), std::memory_order_release);
}

void ClickContextReset() {
  ClickContextRing& ring = gClickContextRing;
  ring.writePos.store(0, std::memory_order_relaxed);
  ring.readPos.store(0, std::memory_order_release);
  gInputPanelCalls.panelModeReset();
  gInputSelectionCalls.dragBoxClear();
}

uint32_t ClickContextsWaiting() {
  const ClickContextRing& ring = gClickContextRing;
  const uint32_t write = ring.writePos.load(std::memory_order_acquire);
  const uint32_t read = ring.readPos.load(std::memory_order_acquire);
  // Adding 640 first keeps the difference from going below zero: write 20 and read 600 give 60
  // bytes, which is 3 contexts.
  return (write + CLICK_RING_BYTES - read) % CLICK_RING_BYTES / CLICK_CONTEXT_BYTES;
}
