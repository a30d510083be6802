#include "tools/qvz/core/dbc_decoder.h"

#include <cstring>

#include "tools/qvz/core/dbc_coder.h"

namespace {

class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The next `count` bits as a number, first bit highest; false at the end.
  bool Take(int count, uint32_t* value) {
    if (static_cast<uint64_t>(bit_) + count > uint64_t{bytes_.size()} * 8) return false;
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++bit_) {
      v = (v << 1) | ((bytes_[bit_ >> 3] >> (7 - (bit_ & 7))) & 1u);
    }
    *value = v;
    return true;
  }
  // Bytes begun so far.
  size_t BytesUsed() const { return (bit_ + 7) / 8; }

 private:
  std::span<const uint8_t> bytes_;
  size_t bit_ = 0;
};

}  // namespace

bool DbcDecode(std::span<const uint8_t> coded, std::span<uint8_t> out) {
  uint8_t window[kDbcWindowSize] = {};
  int fill = 0;
  const auto append = [&](uint8_t b) {
    if (fill == kDbcWindowSize) fill = 0;
    window[fill++] = b;
  };

  BitReader bits(coded);
  size_t made = 0;
  while (made < out.size()) {
    uint32_t flag = 0;
    if (!bits.Take(1, &flag)) return false;
    if (flag == 0) {
      uint32_t byte = 0;
      if (!bits.Take(8, &byte)) return false;
      out[made++] = static_cast<uint8_t>(byte);
      append(static_cast<uint8_t>(byte));
      continue;
    }
    uint32_t length = 0;
    uint32_t start = 0;
    if (!bits.Take(5, &length) || !bits.Take(12, &start)) return false;
    if (start + length > kDbcWindowSize || length > out.size() - made) return false;
    // The matched bytes are taken from the window before any of them is
    // appended, so they never overlap their own copy.
    uint8_t run[kDbcMaxMatch];
    std::memcpy(run, window + start, length);
    std::memcpy(out.data() + made, run, length);
    made += length;
    if (length != static_cast<uint32_t>(kDbcMaxMatch)) {
      for (uint32_t i = 0; i < length; ++i) append(run[i]);
    }
  }
  return bits.BytesUsed() == coded.size();
}
