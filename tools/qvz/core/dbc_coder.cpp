#include "tools/qvz/core/dbc_coder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

void DbcCoder::Begin() {
  std::memset(window_, 0, sizeof window_);
  std::memset(where_, 0, sizeof where_);
  std::memset(where_[0], 0xFF, sizeof where_[0]);
  std::memset(words_, 0, sizeof words_);
  words_[0] = ~uint64_t{0};
  fill_ = 0;
  block_ = nullptr;
  blockLen_ = 0;
  blockPos_ = 0;
  bitBuffer_ = 0;
  bitCount_ = 0;
  outputCount_ = 0;
  codedTotal_ = 0;
  checksum_ = 0;
}

void DbcCoder::SetBlock(std::span<const uint8_t> block) {
  block_ = block.data();
  blockLen_ = static_cast<int>(block.size());
  blockPos_ = 0;
}

void DbcCoder::Append(uint8_t byte) {
  if (fill_ == kDbcWindowSize) fill_ = 0;
  const int word = fill_ >> 6;
  const uint64_t bit = uint64_t{1} << (fill_ & 63);
  const uint8_t old = window_[fill_];
  if ((where_[old][word] &= ~bit) == 0) words_[old] &= ~(uint64_t{1} << word);
  where_[byte][word] |= bit;
  words_[byte] |= uint64_t{1} << word;
  window_[fill_++] = byte;
}

void DbcCoder::DbcWindowAppend(int n) {
  for (int i = 0; i < n; ++i) Append(block_[blockPos_ + i]);
}

DbcToken DbcCoder::DbcFindMatch() {
  const uint8_t* here = block_ + blockPos_;
  const int left = blockLen_ - blockPos_;
  int best = 0;
  int bestS = 0;
  // Candidates are visited from index 0 upwards. One whose first byte differs
  // matches no byte and the next candidate is the index after it, so such
  // candidates are skipped in one step; each candidate that matches moves the
  // search just past its matching run. Only a strictly longer run replaces
  // the best, and a run that reaches its own limit ends the search.
  const uint64_t* where = where_[here[0]];
  const uint64_t words = words_[here[0]];
  int s = 0;
  while (s < kDbcWindowSize) {
    // The next index from s on that holds the first byte.
    int word = s >> 6;
    uint64_t bits = where[word] & (~uint64_t{0} << (s & 63));
    if (bits == 0) {
      const uint64_t later = word == 63 ? 0 : words & (~uint64_t{0} << (word + 1));
      if (later == 0) break;
      word = std::countr_zero(later);
      bits = where[word];
    }
    s = word * 64 + std::countr_zero(bits);
    const int max = std::min({kDbcMaxMatch, kDbcWindowSize - s, left});
    int len = 1;
    while (len < max && window_[s + len] == here[len]) ++len;
    if (len > best) {
      best = len;
      bestS = s;
      if (best == max) break;
    }
    s += len + 1;
  }

  DbcToken token;
  // A match costs 18 bits, a literal 9: a match pays from 3 bytes on.
  if (best * 9 > 18) {
    token.match = true;
    token.length = best;
    token.start = bestS;
    if (best < kDbcMaxMatch) DbcWindowAppend(best);
    blockPos_ += best;
  } else {
    token.literal = here[0];
    DbcWindowAppend(1);
    blockPos_ += 1;
  }
  return token;
}

bool DbcCoder::FlushOutput(const Sink& sink) {
  if (outputCount_ == 0) return true;
  if (!sink(output_, static_cast<size_t>(outputCount_))) return false;
  codedTotal_ += static_cast<uint32_t>(outputCount_);
  outputCount_ = 0;
  return true;
}

bool DbcCoder::PutBits(uint32_t bits, int count, const Sink& sink) {
  // Bits enter the buffer at its low end, so the first bit of the stream
  // becomes bit 7 of the first coded byte.
  bitBuffer_ = (bitBuffer_ << count) | bits;
  bitCount_ += count;
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    output_[outputCount_++] = static_cast<uint8_t>(bitBuffer_ >> bitCount_);
    if (outputCount_ == kDbcBlockSize && !FlushOutput(sink)) return false;
  }
  bitBuffer_ &= (1u << bitCount_) - 1;
  return true;
}

bool DbcCoder::CodeBlock(std::span<const uint8_t> block, const Sink& sink) {
  uint32_t sum = checksum_;
  for (uint8_t b : block) sum += b;
  checksum_ = static_cast<uint16_t>(sum);
  SetBlock(block);
  while (blockPos_ < blockLen_) {
    const DbcToken token = DbcFindMatch();
    const bool put = token.match
                         ? PutBits((1u << 17) | (static_cast<uint32_t>(token.length) << 12) |
                                       static_cast<uint32_t>(token.start),
                                   18, sink)
                         : PutBits(token.literal, 9, sink);
    if (!put) return false;
  }
  return true;
}

bool DbcCoder::Finish(const Sink& sink) {
  if (bitCount_ > 0) {
    output_[outputCount_++] = static_cast<uint8_t>(bitBuffer_ << (8 - bitCount_));
    bitBuffer_ = 0;
    bitCount_ = 0;
    if (outputCount_ == kDbcBlockSize && !FlushOutput(sink)) return false;
  }
  return FlushOutput(sink);
}

std::string DbcEncode(std::span<const uint8_t> member) {
  std::string out;
  const DbcCoder::Sink sink = [&out](const uint8_t* bytes, size_t count) {
    out.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  };
  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  for (size_t at = 0; at < member.size(); at += kDbcBlockSize) {
    coder->CodeBlock(member.subspan(at, std::min<size_t>(kDbcBlockSize, member.size() - at)), sink);
  }
  coder->Finish(sink);
  return out;
}
