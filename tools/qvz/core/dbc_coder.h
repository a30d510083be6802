// The DBC coder: storage method 1 of an archive member. A dictionary coder
// over a 4096-byte window that writes single-bit-flagged tokens, highest bit
// first:
//   literal  0, then the byte (8 bits, bit 7 first)                  9 bits
//   match    1, then the length L (5 bits, 3..31), then the window
//            index S (12 bits) of the first matched byte             18 bits
// The window starts as 4096 zero bytes with its fill position at 0. Bytes
// are appended at the fill position, which wraps to 0 when it reaches 4096,
// so a match names an absolute window index, never a distance. A match of
// exactly 31 bytes leaves the window unchanged; every other token appends
// the bytes it stands for. The input is coded in blocks of 4096 bytes and a
// match never reaches past the end of its block nor past the window's end.
// The last byte is padded with 0 bits at its low end.
//
// This coder alone fixes the format (nothing in the system decodes it but
// the packer's own extraction, dbc_decoder.h), so every choice of the search
// below is part of the format and must not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

inline constexpr int kDbcWindowSize = 4096;
inline constexpr int kDbcBlockSize = 4096;
inline constexpr int kDbcMaxMatch = 31;
inline constexpr int kDbcMinMatch = 3;

// One coded token.
struct DbcToken {
  bool match = false;
  uint8_t literal = 0;  // the byte of a literal
  int length = 0;       // of a match, 3..31
  int start = 0;        // of a match: window index 0..4095
};

// About 138 KiB: make it with new, not on the stack.
class DbcCoder {
 public:
  // Receives coded bytes, 4096 at a time and the rest at the end; false stops
  // the coding.
  using Sink = std::function<bool(const uint8_t* bytes, size_t count)>;

  // Starts a member: zero window, fill position 0, no output, checksum 0.
  void Begin();
  // Codes one block of at most 4096 bytes of the member.
  bool CodeBlock(std::span<const uint8_t> block, const Sink& sink);
  // Pads and writes the last partial byte, then the rest of the output.
  bool Finish(const Sink& sink);

  // Coded bytes written so far (all of them after Finish).
  uint32_t CodedTotal() const { return codedTotal_; }
  // The 16-bit wrap-around sum of the member's bytes coded so far.
  uint16_t Checksum() const { return checksum_; }

  // Token level, for the block set by SetBlock: finds the token at the block
  // position, advances the position past it and updates the window.
  void SetBlock(std::span<const uint8_t> block);
  DbcToken DbcFindMatch();
  // Appends the `n` block bytes at the block position to the window.
  void DbcWindowAppend(int n);
  int BlockPosition() const { return blockPos_; }
  int FillPosition() const { return fill_; }
  const uint8_t* Window() const { return window_; }

 private:
  bool PutBits(uint32_t bits, int count, const Sink& sink);
  bool FlushOutput(const Sink& sink);

  // Appends one byte to the window, keeping `where_` in step.
  void Append(uint8_t byte);

  uint8_t window_[kDbcWindowSize] = {};
  // Bit i of where_[v] is set when window_[i] is v: the search finds the
  // next candidate whose first byte matches by scanning these bits.
  uint64_t where_[256][kDbcWindowSize / 64] = {};
  // Bit w of words_[v] is set when where_[v][w] is not zero.
  uint64_t words_[256] = {};
  int fill_ = 0;
  const uint8_t* block_ = nullptr;
  int blockLen_ = 0;
  int blockPos_ = 0;
  uint32_t bitBuffer_ = 0;  // bits not yet written, lowest `bitCount_` bits
  int bitCount_ = 0;
  uint8_t output_[kDbcBlockSize] = {};
  int outputCount_ = 0;
  uint32_t codedTotal_ = 0;
  uint16_t checksum_ = 0;
};

// Codes a whole member held in memory, in 4096-byte blocks as the packer reads
// a file.
std::string DbcEncode(std::span<const uint8_t> member);
