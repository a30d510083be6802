// Memory for bytes read or decoded whole: a file's contents, an archive
// member. Large blocks ask the system for huge pages, so that first writing
// them costs a few page faults instead of one for every 4 KiB; on a virtual
// machine each fault is dear, and a 32 MiB member otherwise spends more time
// faulting in its memory than inflating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat::fs {

// At least one byte (so that an empty file or member still has a buffer), or
// nullptr when memory runs out. Released with delete[], like any new[] block.
std::unique_ptr<uint8_t[]> AllocateReadBuffer(std::size_t bytes);

// Room for bytes read or coded, kept from one use to the next up to a size:
// code that reads or writes many members one after another (a map load, a
// save) would otherwise ask the system for fresh memory for each.
class KeptBuffer {
 public:
  explicit KeptBuffer(std::size_t keptBytes) : keptBytes_(keptBytes) {}

  // Room for `bytes`: the kept block, grown to fit, when `bytes` is at most
  // the kept size; otherwise new memory handed to `large`, which the caller
  // releases. nullptr when memory runs out.
  uint8_t* Room(std::size_t bytes, std::unique_ptr<uint8_t[]>& large);

 private:
  std::size_t keptBytes_;
  std::unique_ptr<uint8_t[]> kept_;
  std::size_t capacity_ = 0;
};

}  // namespace plat::fs
