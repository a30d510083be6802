#include "platform/fs/read_buffer.h"

#include <sys/mman.h>

#include <new>

namespace plat::fs {

std::unique_ptr<uint8_t[]> AllocateReadBuffer(std::size_t bytes) {
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  // Huge pages can back only the whole 2 MiB pages inside the block; the
  // advice is only advice, and nothing changes where it is not taken.
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (block && bytes >= 2 * kHugePage) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block.get()) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block.get()) + bytes) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  return block;
}

uint8_t* KeptBuffer::Room(std::size_t bytes, std::unique_ptr<uint8_t[]>& large) {
  if (bytes > keptBytes_) {
    large = AllocateReadBuffer(bytes);
    return large.get();
  }
  if (!kept_ || bytes > capacity_) {
    kept_ = AllocateReadBuffer(bytes);
    capacity_ = kept_ ? bytes : 0;
  }
  return kept_.get();
}

}  // namespace plat::fs
