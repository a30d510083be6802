// The lobby protocol's framing, shared by the game and the lobby server: the
// 13-byte packet header, its checksum, and the rules that cut a byte stream
// into packets on either side of the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/records/packed.h"

// Every request, and every reply that is not a relayed chat line, starts so.
struct FEN_PACKED LobbyPacketHeader {
  uint32_t kind;      // 3 in requests and replies; 0 in the chat request 42
  uint32_t type;      // request or reply number
  uint32_t total;     // bytes of the whole packet, header included
  uint8_t checksum;   // over bytes 13 .. total - 1
};
FEN_RECORD_SIZE(LobbyPacketHeader, 13);
FEN_RECORD_OFFSET(LobbyPacketHeader, type, 4);
FEN_RECORD_OFFSET(LobbyPacketHeader, total, 8);
FEN_RECORD_OFFSET(LobbyPacketHeader, checksum, 12);

inline constexpr uint32_t kLobbyHeaderBytes = 13;
inline constexpr uint32_t kLobbyPacketMax = 16384;   // either side's buffer
inline constexpr uint32_t kLobbyKindFramed = 3;
inline constexpr uint32_t kLobbyKindChat = 0;
inline constexpr uint32_t kLobbyChatRequestType = 42;
inline constexpr uint32_t kLobbyChatLineMax = 522;   // 12 + 255 + 255

// The checksum of a packet of `total` bytes: the low byte of the body bytes
// weighted by position in a repeating cycle. Byte 12 takes no part, so a
// 13-byte packet sums to 0.
uint8_t LobbyChecksum(const uint8_t* packet, size_t total);
void LobbyPutChecksum(uint8_t* packet, size_t total);
bool LobbyVerifyChecksum(const uint8_t* packet, size_t total);

// Fills the header of a fixed-size record whose first member is a
// LobbyPacketHeader (kind, type, total = sizeof) and stamps its checksum.
template <plat::Record T>
std::string LobbyPacketBytes(T record, uint32_t type, uint32_t kind = kLobbyKindFramed) {
  LobbyPacketHeader h{kind, type, static_cast<uint32_t>(sizeof(T)), 0};
  plat::StoreRecord(&record, h);
  std::string out(plat::RecordBytes(record));
  LobbyPutChecksum(reinterpret_cast<uint8_t*>(out.data()), out.size());
  return out;
}

// Reads a fixed-size packet record; refused when the bytes or the packet's
// own total are shorter than the record.
template <plat::Record T>
bool LobbyPacketLoad(std::span<const uint8_t> packet, T& out) {
  if (packet.size() < sizeof(T)) return false;
  if (plat::ReadLE<uint32_t>(packet.data() + 8) < sizeof(T)) return false;
  return plat::LoadRecord(packet, out);
}

// A packet whose body is built piece by piece: texts, lists, pictures.
class LobbyPacketWriter {
 public:
  explicit LobbyPacketWriter(uint32_t type, uint32_t kind = kLobbyKindFramed);
  LobbyPacketWriter& U8(uint8_t v);
  LobbyPacketWriter& U32(uint32_t v);
  LobbyPacketWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  LobbyPacketWriter& Bytes(std::string_view bytes);
  // A fixed field of n bytes: the text cut to n - 1 bytes, NUL-filled.
  LobbyPacketWriter& Field(std::string_view text, size_t n);
  // A text and its NUL, the text cut to at most `max` bytes.
  LobbyPacketWriter& Text(std::string_view text, size_t max);
  size_t size() const { return bytes_.size(); }
  // The finished packet: total and checksum stamped.
  std::string Finish();

 private:
  std::string bytes_;
};

// Reading a received packet at offsets, never past its total.
class LobbyPacketView {
 public:
  explicit LobbyPacketView(std::span<const uint8_t> packet);
  uint32_t kind() const { return kind_; }
  uint32_t type() const { return type_; }
  uint32_t total() const { return static_cast<uint32_t>(bytes_.size()); }
  bool Has(size_t offset, size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
  uint32_t U32(size_t offset) const;   // 0 past the end
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  uint8_t U8(size_t offset) const;
  // The text of a field of n bytes at `offset`: up to its NUL, the field's end
  // or the packet's end, whichever comes first.
  std::string_view Field(size_t offset, size_t n) const;
  std::span<const uint8_t> Bytes(size_t offset, size_t n) const;

 private:
  std::span<const uint8_t> bytes_;
  uint32_t kind_ = 0, type_ = 0;
};

// Result of cutting the head of a stream.
struct LobbyCut {
  enum Status { kWait, kPacket, kBad } status = kWait;
  uint32_t size = 0;           // bytes of the packet at the head (kPacket)
  const char* reason = "";     // why the stream is unusable (kBad)
};

// The game's rule: nothing while fewer than 13 bytes wait; a packet whose
// first word is not 0 is framed by its total; one whose first word is 0 is a
// chat line framed by its two length bytes. A total outside 13..16384 can
// never be taken and makes the stream bad.
LobbyCut LobbyCutReceived(std::span<const uint8_t> waiting);

// The server's rule: every request carries the header, kind 3 (0 only for the
// chat request), a total within 13..16384 and a matching checksum.
LobbyCut LobbyCutRequest(std::span<const uint8_t> waiting);
