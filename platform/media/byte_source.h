// Where media bytes come from: a whole file, a byte range of an open file (a
// member stored in an archive, played in place) or memory. The decoders read
// through this interface only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/fs/file.h"

namespace plat::media {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Number of bytes in the source.
  virtual int64_t size() const = 0;
  // Reads up to `count` bytes from `offset` (0 <= offset <= size); the bytes
  // read, 0 at the end, -1 on a failed read.
  virtual int64_t ReadAt(int64_t offset, void* buffer, size_t count) = 0;
};

// The bytes of `file` from `offset` for `size` bytes. nullptr when the file is
// closed or the range does not lie inside it.
std::unique_ptr<ByteSource> FileRangeSource(plat::fs::File file, int64_t offset, int64_t size);
// All bytes of `file`.
std::unique_ptr<ByteSource> WholeFileSource(plat::fs::File file);
// Bytes in memory that the caller keeps alive as long as the source.
std::unique_ptr<ByteSource> MemoryViewSource(std::span<const uint8_t> bytes);
// Bytes in memory owned by the source.
std::unique_ptr<ByteSource> MemorySource(std::vector<uint8_t> bytes);

}  // namespace plat::media
