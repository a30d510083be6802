#include "platform/fs/fault_injector.h"

#include <atomic>
#include <mutex>

namespace plat::fs {
namespace {

// Countdowns: 0 = not armed; otherwise the number of matching operations
// still to pass, the fault firing on the one that brings it to zero.
struct Faults {
  int short_write = 0;
  int rename_failure = 0;
  int disk_full = 0;
  bool disk_is_full = false;
};

std::mutex gMutex;
Faults gFaults;
// Lets the operations skip the lock while nothing is armed.
std::atomic<bool> gArmed{false};

void UpdateArmed() {
  gArmed.store(gFaults.short_write > 0 || gFaults.rename_failure > 0 || gFaults.disk_full > 0 ||
                   gFaults.disk_is_full,
               std::memory_order_release);
}

int Normalised(int nth) { return nth < 1 ? 1 : nth; }

// Advances a countdown by one operation; true when the fault fires now.
bool Step(int& countdown) {
  if (countdown == 0) return false;
  return --countdown == 0;
}

// Counts one space-taking operation; true when the disk is (now) full.
bool StepDiskFull() {
  if (Step(gFaults.disk_full)) gFaults.disk_is_full = true;
  return gFaults.disk_is_full;
}

}  // namespace

void InjectShortWrite(int nth) {
  std::lock_guard lock(gMutex);
  gFaults.short_write = Normalised(nth);
  UpdateArmed();
}

void InjectRenameFailure(int nth) {
  std::lock_guard lock(gMutex);
  gFaults.rename_failure = Normalised(nth);
  UpdateArmed();
}

void InjectDiskFull(int nth) {
  std::lock_guard lock(gMutex);
  gFaults.disk_full = Normalised(nth);
  gFaults.disk_is_full = false;
  UpdateArmed();
}

void ClearFaults() {
  std::lock_guard lock(gMutex);
  gFaults = Faults{};
  UpdateArmed();
}

namespace fault {

WriteOutcome BeforeWrite() {
  if (!gArmed.load(std::memory_order_acquire)) return WriteOutcome::kWhole;
  std::lock_guard lock(gMutex);
  // A write counts against both countdowns; a full disk wins over a short write.
  const bool is_short = Step(gFaults.short_write);
  const bool full = StepDiskFull();
  UpdateArmed();
  if (full) return WriteOutcome::kDiskFull;
  return is_short ? WriteOutcome::kShort : WriteOutcome::kWhole;
}

bool RenameShouldFail() {
  if (!gArmed.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(gMutex);
  const bool fail = Step(gFaults.rename_failure);
  UpdateArmed();
  return fail;
}

bool DiskIsFull() {
  if (!gArmed.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(gMutex);
  const bool full = StepDiskFull();
  UpdateArmed();
  return full;
}

}  // namespace fault
}  // namespace plat::fs
