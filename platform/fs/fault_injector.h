// Faults that tests can make the file operations of this module report.
//
// Tests run as root, which ignores file modes, so a read-only file or folder
// cannot make a write fail; instead a test arms a fault here and the next
// matching operation of this module fails as the disk would have made it fail.
// The injector is process-wide (file operations on any thread see it) and
// every armed fault is forgotten by ClearFaults or when a ScopedFaults ends.
#pragma once

namespace plat::fs {

// The nth File::WriteAll of at least one byte from now (1 = the next) stores
// only the first half of its bytes and then fails with EIO.
void InjectShortWrite(int nth = 1);

// The nth Rename from now fails with EIO and changes nothing.
void InjectRenameFailure(int nth = 1);

// From the nth operation that takes disk space on (File::WriteAll of at least
// one byte, creating a file or a folder), every such operation fails with
// ENOSPC and stores nothing, as on a full disk, until the faults are cleared.
void InjectDiskFull(int nth = 1);

void ClearFaults();

// Clears every fault when it is made and again when it ends.
class ScopedFaults {
 public:
  ScopedFaults() { ClearFaults(); }
  ~ScopedFaults() { ClearFaults(); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
};

namespace fault {

// What the file operations ask before they touch the disk. Each call counts
// as one operation of its kind.
enum class WriteOutcome { kWhole, kShort, kDiskFull };
WriteOutcome BeforeWrite();
bool RenameShouldFail();
bool DiskIsFull();  // for creating files and folders

}  // namespace fault

}  // namespace plat::fs
