// Internal to platform/netplay: bytes of a stream waiting to be read or sent,
// appended at the back and consumed from the front. Consuming moves a read
// position only; the consumed front is given back when it is at least half of
// what is held, so every byte is moved a bounded number of times however the
// stream is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class ByteQueue {
 public:
  size_t size() const { return bytes_.size() - head_; }
  bool empty() const { return size() == 0; }
  const uint8_t* data() const { return bytes_.data() + head_; }

  void Append(const uint8_t* p, size_t n) {
    if (head_ > 0 && head_ >= bytes_.size() / 2) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Append(const std::vector<uint8_t>& v) { Append(v.data(), v.size()); }
  void Consume(size_t n) {
    head_ += n < size() ? n : size();
    if (head_ == bytes_.size()) Clear();
  }
  void Clear() {
    bytes_.clear();
    head_ = 0;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t head_ = 0;
};

}  // namespace plat
