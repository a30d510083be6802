/*
 * Stamps, builds, reads and cuts the lobby packets that both ends exchange. A writer starts with a
 * header whose total and checksum are still zero, gathers the body, and Finish fills in both. On
 * the way in, the two cut functions find where the packet at the head of a stream ends, and a
 * LobbyPacketView then reads it by offset. The checksum covers bytes 13 onward, so it must be
 * stamped after the body is complete.
 */
#include "multiplayer/net/lobby_packet.h"

#include <algorithm>
#include <cstring>

namespace {

// The weights repeat every four body bytes. Both ends of the protocol use this
// one function, so they can never disagree.
constexpr uint8_t kChecksumWeights[4] = {1, 3, 5, 7};

}  // namespace

// Body bytes 10, 20 give 10*1 + 20*3 = 70. The 32-bit sum may wrap without harm, since only its
// low byte is kept.
uint8_t LobbyChecksum(const uint8_t* packet, size_t total) {
  // Also keeps the subtraction below from wrapping for a total under 13.
  if (total <= kLobbyHeaderBytes) return 0;
  // Whole cycles of four first, in a loop the compiler can widen: a server
  // stamps every reply, some of them near a kilobyte.
  const uint8_t* body = packet + kLobbyHeaderBytes;
  const size_t n = total - kLobbyHeaderBytes, whole = n - n % 4;
  uint32_t sum = 0;
  for (size_t i = 0; i < whole; i += 4)
    sum += body[i] * 1u + body[i + 1] * 3u + body[i + 2] * 5u + body[i + 3] * 7u;
  // The tail keeps the weight cycle because `whole` is a multiple of 4: with n = 6, bytes 4 and 5
  // weigh 1 and 3.
  for (size_t i = whole; i < n; ++i) sum += body[i] * uint32_t{kChecksumWeights[i % 4]};
  return static_cast<uint8_t>(sum);
}

void LobbyPutChecksum(uint8_t* packet, size_t total) {
  if (total >= kLobbyHeaderBytes) packet[12] = LobbyChecksum(packet, total);
}

// A packet of just 13 bytes passes only when its checksum byte is 0.
bool LobbyVerifyChecksum(const uint8_t* packet, size_t total) {
  return total >= kLobbyHeaderBytes && packet[12] == LobbyChecksum(packet, total);
}

// Reserves all 13 header bytes, so the body starts at offset 13 and Finish can patch offsets 8 and
// 12 in place.
LobbyPacketWriter::LobbyPacketWriter(uint32_t type, uint32_t kind) {
  U32(kind).U32(type).U32(0).U8(0);
}

LobbyPacketWriter& LobbyPacketWriter::U8(uint8_t v) {
  bytes_.push_back(static_cast<char>(v));
  return *this;
}

LobbyPacketWriter& LobbyPacketWriter::U32(uint32_t v) {
  char b[4];
  plat::WriteLE(b, v);
  bytes_.append(b, 4);
  return *this;
}

LobbyPacketWriter& LobbyPacketWriter::Bytes(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

LobbyPacketWriter& LobbyPacketWriter::Field(std::string_view text, size_t n) {
  if (n == 0) return *this;
  // Leaves room for at least one NUL: 40 bytes into a field of 32 become 31 bytes and a NUL.
  size_t k = std::min(text.size(), n - 1);
  bytes_.append(text.substr(0, k));
  bytes_.append(n - k, '\0');
  return *this;
}

LobbyPacketWriter& LobbyPacketWriter::Text(std::string_view text, size_t max) {
  bytes_.append(text.substr(0, std::min(text.size(), max)));
  bytes_.push_back('\0');
  return *this;
}

std::string LobbyPacketWriter::Finish() {
  plat::WriteLE(bytes_.data() + 8, static_cast<uint32_t>(bytes_.size()));
  LobbyPutChecksum(reinterpret_cast<uint8_t*>(bytes_.data()), bytes_.size());
  return bytes_;
}

// The view keeps a span, not a copy, so the packet's buffer must outlive it. Under 13 bytes,
// missing header words read as 0.
LobbyPacketView::LobbyPacketView(std::span<const uint8_t> packet) : bytes_(packet) {
  kind_ = U32(0);
  type_ = U32(4);
  // Only the bytes the packet claims are its own are read.
  uint32_t total = U32(8);
  if (bytes_.size() >= kLobbyHeaderBytes && total >= kLobbyHeaderBytes && total < bytes_.size())
    bytes_ = bytes_.first(total);
}

uint32_t LobbyPacketView::U32(size_t offset) const {
  return Has(offset, 4) ? plat::ReadLE<uint32_t>(bytes_.data() + offset) : 0;
}

uint8_t LobbyPacketView::U8(size_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }

// A field running past the packet is shortened rather than refused, unlike Bytes, which returns
// nothing.
std::string_view LobbyPacketView::Field(size_t offset, size_t n) const {
  if (offset >= bytes_.size()) return {};
  n = std::min(n, bytes_.size() - offset);
  const char* start = reinterpret_cast<const char*>(bytes_.data() + offset);
  const void* nul = std::memchr(start, 0, n);
  return {start, nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : n};
}

std::span<const uint8_t> LobbyPacketView::Bytes(size_t offset, size_t n) const {
  return Has(offset, n) ? bytes_.subspan(offset, n) : std::span<const uint8_t>{};
}

LobbyCut LobbyCutReceived(std::span<const uint8_t> waiting) {
  if (waiting.size() < kLobbyHeaderBytes) return {};
  if (plat::ReadLE<uint32_t>(waiting.data()) != 0) {
    uint32_t total = plat::ReadLE<uint32_t>(waiting.data() + 8);
    if (total < kLobbyHeaderBytes || total > kLobbyPacketMax) return {LobbyCut::kBad, 0, "total length out of range"};
    if (waiting.size() < total) return {};
    return {LobbyCut::kPacket, total, ""};
  }
  // A chat line: name length at byte 7, text length at byte 11 + n.
  uint32_t n = waiting[7];
  // Byte 11 + n must have arrived before it is read. With n = 5 and t = 10, the text length is at
  // byte 16 and the line takes 27 bytes.
  if (waiting.size() < 12 + n) return {};
  uint32_t t = waiting[11 + n];
  uint32_t total = 12 + n + t;
  if (waiting.size() < total) return {};
  return {LobbyCut::kPacket, total, ""};
}

LobbyCut LobbyCutRequest(std::span<const uint8_t> waiting) {
  if (waiting.size() < kLobbyHeaderBytes) return {};
  uint32_t kind = plat::ReadLE<uint32_t>(waiting.data());
  uint32_t type = plat::ReadLE<uint32_t>(waiting.data() + 4);
  uint32_t total = plat::ReadLE<uint32_t>(waiting.data() + 8);
  // Total and kind are judged from the header alone, so a bad stream is refused without waiting
  // for its body; the checksum needs the whole packet.
  if (total < kLobbyHeaderBytes || total > kLobbyPacketMax) return {LobbyCut::kBad, 0, "total length out of range"};
  bool kindOk = kind == kLobbyKindFramed || (kind == kLobbyKindChat && type == kLobbyChatRequestType);
  if (!kindOk) return {LobbyCut::kBad, 0, "unexpected packet kind"};
  if (waiting.size() < total) return {};
  if (!LobbyVerifyChecksum(waiting.data(), total)) return {LobbyCut::kBad, 0, "checksum mismatch"};
  return {LobbyCut::kPacket, total, ""};
}
