// The stand-in for suspending and ending a thread from another one. A thread
// is never stopped where it happens to be: it installs this gate as its wait
// gate, and the other thread's Suspend, Resume and RequestStop take effect at
// its next waiting point (platform/clock/wait_gate.h). A held thread blocks at
// the gate until the suspend count is back to 0; a stop makes every later gate
// pass or wait throw GameThreadStop, which only the thread's entry catches.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/clock/wait_gate.h"

namespace plat {

// Thrown at a gate once a stop has been requested. Deliberately not a
// std::exception, so that no handler for ordinary errors swallows it.
struct GameThreadStop {};

class SuspensionGate final : public WaitGate {
 public:
  // Other threads.
  // Raises the suspend count; the thread is held at its next waiting point.
  // Returns the previous count.
  int Suspend();
  // Lowers the suspend count (never below 0); at 0 a held thread goes on.
  // Returns the previous count.
  int Resume();
  // Makes the thread end at its next waiting point, held or not. Lasting.
  void RequestStop();
  bool StopRequested() const;
  int SuspendCount() const;

  // Blocks the caller until the gated thread is held at the gate (or a stop
  // was requested). Tests use it to know the thread has stopped moving.
  void WaitUntilHeld();
  // True while the gated thread is blocked at the gate by a suspension.
  bool Held() const;

  // The gated thread (WaitGate).
  void Pass() override;
  void WaitUntil(const std::function<bool()>& ready) override;
  void Wake() override;
  void Pause(uint32_t ms) override;

 private:
  // With the lock held: blocks while suspended; throws when stopping.
  void HoldWhileSuspended(std::unique_lock<std::mutex>& lock);
  [[noreturn]] void Stop(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int suspendCount_ = 0;
  bool stop_ = false;
  bool held_ = false;
};

}  // namespace plat
