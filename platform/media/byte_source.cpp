/*
 * Implements ByteSource over a range of an open file and over memory, borrowed or owned. Each read
 * names its own offset and no source keeps a position, so reads do not depend on earlier ones. The
 * file factories check the range once, and FileRange relies on that to stay inside it.
 */
#include "platform/media/byte_source.h"

#include <algorithm>
#include <cstring>

namespace plat::media {

namespace {

class FileRange final : public ByteSource {
 public:
  FileRange(plat::fs::File file, int64_t offset, int64_t size)
      : file_(std::move(file)), offset_(offset), size_(size) {}
  int64_t size() const override { return size_; }
  int64_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset < 0 || offset > size_) return -1;
    // Cut to what is left of the range: with size 100, 32 bytes asked at offset 90 become 10, and
    // at offset 100 the result is 0.
    const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size_ - offset));
    if (n == 0) return 0;
    return file_.ReadAt(offset_ + offset, buffer, n);
  }

 private:
  plat::fs::File file_;
  const int64_t offset_;
  const int64_t size_;
};

class MemoryView final : public ByteSource {
 public:
  explicit MemoryView(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset < 0 || offset > size()) return -1;
    const size_t n = std::min(count, bytes_.size() - static_cast<size_t>(offset));
    if (n != 0) std::memcpy(buffer, bytes_.data() + offset, n);
    return static_cast<int64_t>(n);
  }

 protected:
  std::span<const uint8_t> bytes_;
};

class OwnedMemory final : public ByteSource {
 public:
  explicit OwnedMemory(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), view_(bytes_) {}
  int64_t size() const override { return view_.size(); }
  int64_t ReadAt(int64_t offset, void* buffer, size_t count) override { return view_.ReadAt(offset, buffer, count); }

 private:
  // Must stay declared before view_: members are initialised in this order, and view_ points into
  // this vector, which must not be resized afterwards.
  std::vector<uint8_t> bytes_;
  MemoryView view_;
};

}  // namespace

std::unique_ptr<ByteSource> FileRangeSource(plat::fs::File file, int64_t offset, int64_t size) {
  if (!file.is_open() || offset < 0 || size < 0) return nullptr;
  const long long fileSize = file.Size();
  // Compared by subtraction because offset + size could overflow. In a file of 1000 bytes, offset
  // 900 allows a size of up to 100.
  if (fileSize < 0 || offset > fileSize || size > fileSize - offset) return nullptr;
  return std::make_unique<FileRange>(std::move(file), offset, size);
}

std::unique_ptr<ByteSource> WholeFileSource(plat::fs::File file) {
  if (!file.is_open()) return nullptr;
  const long long size = file.Size();
  if (size < 0) return nullptr;
  return std::make_unique<FileRange>(std::move(file), 0, size);
}

std::unique_ptr<ByteSource> MemoryViewSource(std::span<const uint8_t> bytes) {
  return std::make_unique<MemoryView>(bytes);
}

std::unique_ptr<ByteSource> MemorySource(std::vector<uint8_t> bytes) {
  return std::make_unique<OwnedMemory>(std::move(bytes));
}

}  // namespace plat::media
