#include "w95_lib/input/input_event_ring.h"

#include <mutex>

#include "platform/clock/wait_gate.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/input/input_state.h"

InputEventRing gInputEventRing;

namespace {

// Keeps producers apart and pairs a mouse event with its pointer context.
std::mutex gProducerLock;

// The game thread's wait, while it waits.
std::mutex gWaiterLock;
plat::WaitGate* gWaiter = nullptr;

constexpr uint32_t NextIndex(uint32_t index) {
  const uint32_t next = index + kInputSlotBytes;
  return next == kInputRingBytes ? 0 : next;
}

// With the producer lock held. A mouse event's pointer context is recorded
// before the event is published, so that the reader, which pops the context
// when it takes the event, always finds it there.
bool QueueLocked(const InputEvent& event) {
  InputEventRing& ring = gInputEventRing;
  const uint32_t write = ring.writeIndex.load(std::memory_order_relaxed);
  const uint32_t next = NextIndex(write);
  if (next == ring.readIndex.load(std::memory_order_acquire)) return false;
  plat::StoreRecord(ring.slotBytes + write, event);
  if (event.kind == kInputEventMouse) gLibHooks.ClickContextPush();
  ring.writeIndex.store(next, std::memory_order_release);
  return true;
}

InputEvent KeyEvent(uint32_t keyValue) {
  InputEvent event{};
  event.kind = kInputEventKey;
  event.keyValue = keyValue;
  return event;
}

// Blocks the game thread until `ready` holds, passing its wait gate, so that a
// suspension holds it here and a stop ends it here.
template <typename Ready>
void WaitFor(Ready ready) {
  if (ready()) {
    plat::WaitPoint();
    return;
  }
  plat::WaitSlot slot;
  {
    std::lock_guard<std::mutex> guard(gWaiterLock);
    gWaiter = &slot.waker();
  }
  // However the wait is left (a stop thrown at the gate included), the
  // producer must not wake a slot that has gone.
  struct Leave {
    ~Leave() {
      std::lock_guard<std::mutex> guard(gWaiterLock);
      gWaiter = nullptr;
    }
  } leave;
  slot.Wait([&] { return ready(); });
}

}  // namespace

bool InputQueueKey(uint32_t keyValue) {
  bool queued;
  {
    std::lock_guard<std::mutex> guard(gProducerLock);
    queued = QueueLocked(KeyEvent(keyValue));
  }
  if (queued) InputWakeWaiter();
  return queued;
}

bool InputQueueMouse(const InputEvent& event) {
  InputEvent mouse = event;
  mouse.kind = kInputEventMouse;
  bool queued;
  {
    std::lock_guard<std::mutex> guard(gProducerLock);
    queued = QueueLocked(mouse);
  }
  InputWakeWaiter();
  return queued;
}

void InputPostKey(uint32_t keyValue) { InputQueueKey(keyValue); }

void InputWakeWaiter() {
  std::lock_guard<std::mutex> guard(gWaiterLock);
  if (gWaiter) gWaiter->Wake();
}

bool InputEventPending() {
  const InputEventRing& ring = gInputEventRing;
  return ring.writeIndex.load(std::memory_order_acquire) != ring.readIndex.load(std::memory_order_relaxed);
}

void InputNextEvent() {
  InputEventRing& ring = gInputEventRing;
  WaitFor([] { return InputEventPending(); });
  const uint32_t read = ring.readIndex.load(std::memory_order_relaxed);
  const InputEvent event = plat::LoadRecordAt<InputEvent>(ring.slotBytes + read);
  CurrentInputEvent& current = gInputState.current;
  current.kind = event.kind;
  if (event.kind == kInputEventKey) {
    current.keyValue = event.keyValue;
  } else {
    gLibHooks.ClickContextPop();
    current.mouseEvent = event.mouseEvent;
    current.buttons = event.buttons;
    current.x = event.x;
    current.y = event.y;
    current.dx = event.dx;
    current.dy = event.dy;
  }
  ring.readIndex.store(NextIndex(read), std::memory_order_release);
}

uint8_t InputWaitKey() {
  for (;;) {
    InputNextEvent();
    if (gInputState.current.kind == kInputEventKey) return static_cast<uint8_t>(gInputState.current.keyValue);
  }
}

void InputReset() {
  InputState& s = gInputState;
  s.buttons.store(0, std::memory_order_release);
  for (auto& latch : s.latch) latch.store(0, std::memory_order_release);
  s.current.mouseEvent = 0;
  // The hook cannot queue an event between the emptying of the two rings, so
  // no event is left without its context or the other way round.
  std::lock_guard<std::mutex> guard(gProducerLock);
  plat::GateLockNote note;
  InputEventRing& ring = gInputEventRing;
  ring.readIndex.store(ring.writeIndex.load(std::memory_order_acquire), std::memory_order_release);
  gLibHooks.ClickContextReset();
}

void InputWaitButtonsUp() {
  const uint16_t held = gInputState.buttons.load(std::memory_order_acquire);
  auto released = [held] {
    auto up = [](InputLatch latch) { return gInputState.latch[latch].load(std::memory_order_acquire) != 0; };
    return (!(held & kButtonLeft) || up(kLatchLeftUp)) && (!(held & kButtonRight) || up(kLatchRightUp)) &&
           (!(held & kButtonMiddle) || up(kLatchMiddleUp));
  };
  WaitFor(released);
  InputReset();
}

bool InputGameThreadWaiting() {
  std::lock_guard<std::mutex> guard(gWaiterLock);
  return gWaiter != nullptr;
}

void InputEventRingReset() {
  std::lock_guard<std::mutex> guard(gProducerLock);
  InputEventRing& ring = gInputEventRing;
  ring.writeIndex.store(0, std::memory_order_release);
  ring.readIndex.store(0, std::memory_order_release);
  std::lock_guard<std::mutex> waiter(gWaiterLock);
  gWaiter = nullptr;
}
