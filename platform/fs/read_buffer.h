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

}  // namespace plat::fs
