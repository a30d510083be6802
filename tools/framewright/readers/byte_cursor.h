// A reading position inside a span of bytes that never reads past its end:
// every read reports whether the bytes were there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> data) : data_(data) {}

  size_t Left() const { return data_.size() - at_; }
  size_t At() const { return at_; }

  bool U8(uint8_t& out) {
    if (Left() < 1) return false;
    out = data_[at_++];
    return true;
  }
  bool S8(int8_t& out) {
    uint8_t b;
    if (!U8(b)) return false;
    out = static_cast<int8_t>(b);
    return true;
  }
  bool U16(uint16_t& out) {
    if (Left() < 2) return false;
    out = static_cast<uint16_t>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  // The next `count` bytes, or as many as are left when fewer; moves past them.
  std::span<const uint8_t> Take(size_t count) {
    if (count > Left()) count = Left();
    std::span<const uint8_t> out = data_.subspan(at_, count);
    at_ += count;
    return out;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};
