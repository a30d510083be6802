// The input event ring: key and mouse-button events queued by the input hook
// on the window thread and taken one by one by the game thread. 32 slots of
// 28 bytes with a write index and a read index, both byte offsets into the
// slots; equal indexes mean empty, and an event that would make the write
// index reach the read index is dropped, so at most 31 events wait.
//
// Each index is written by one side only and published with release order:
// a slot is filled before the write index moves past it and copied out
// before the read index does. Producers (the hook, InputPostKey, InputReset's
// emptying) are kept apart by a small lock, which also makes queueing a mouse
// event and recording its pointer context one step.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED InputEvent {
  uint32_t kind;      // kInputEventMouse or kInputEventKey
  uint32_t keyValue;  // key events: a scan code, or a character code << 8
  uint16_t mouseEvent;
  uint16_t buttons;  // button flags after the event
  int32_t x;
  int32_t y;
  int32_t dx;  // previous x minus x
  int32_t dy;
};
FEN_RECORD_SIZE(InputEvent, 28);
FEN_RECORD_OFFSET(InputEvent, keyValue, 4);
FEN_RECORD_OFFSET(InputEvent, mouseEvent, 8);
FEN_RECORD_OFFSET(InputEvent, buttons, 10);
FEN_RECORD_OFFSET(InputEvent, x, 12);
FEN_RECORD_OFFSET(InputEvent, dx, 20);

constexpr uint32_t kInputSlotBytes = 28;
constexpr uint32_t kInputSlotCount = 32;
constexpr uint32_t kInputRingBytes = kInputSlotBytes * kInputSlotCount;  // 896

struct InputEventRing {
  uint8_t slotBytes[kInputRingBytes] = {};
  std::atomic<uint32_t> writeIndex{0};
  std::atomic<uint32_t> readIndex{0};
};

extern InputEventRing gInputEventRing;

// Queueing (window thread; InputPostKey from any thread).

// Queues a key event with `keyValue`. False when the ring is full and the
// event was dropped.
bool InputQueueKey(uint32_t keyValue);
// Queues a mouse event and, only when it found room, records the game's
// pointer context for it (ClickContextPush), so that events and contexts stay
// paired. False when the ring was full: both are dropped.
bool InputQueueMouse(const InputEvent& event);
// Queues a key event (the hook's key presses and characters go this way too).
void InputPostKey(uint32_t keyValue);
// Lets a game-thread wait look at the ring and the latches again.
void InputWakeWaiter();

// Game thread.

bool InputEventPending();
// Waits until an event is queued, copies it into gInputState.current (a key
// event: kind and key value only; a mouse event: first the game's
// ClickContextPop, then code, buttons, x, y, dx, dy) and frees its slot.
void InputNextEvent();
// Takes events until a key event comes and returns the low byte of its value.
uint8_t InputWaitKey();
// Clears the buttons held, the nine latches and the current mouse code,
// empties the ring (the read index is brought up to the write index) and
// empties the game's pointer contexts (ClickContextReset).
void InputReset();
// Waits until every button held has been released (its up latch is set),
// then InputReset.
void InputWaitButtonsUp();

// True while the game thread is blocked in one of the waits above (tests).
bool InputGameThreadWaiting();

// Empties the ring and forgets a waiter (tests).
void InputEventRingReset();
