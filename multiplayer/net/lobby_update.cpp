/*
 * Builds and reads the update packets and the address datagram, which use plain little-endian
 * words instead of the lobby header and have no checksum. An update packet is its total, a type
 * and a value, with data after them in a chunk. A file is announced with its size, sent in chunks
 * and closed by a chunk packet of value -1; LobbyCutUpdate takes these off the head of a stream.
 */
#include "multiplayer/net/lobby_update.h"

namespace {

std::string Words(std::initializer_list<uint32_t> words) {
  std::string out;
  for (uint32_t w : words) {
    char b[4];
    plat::WriteLE(b, w);
    out.append(b, 4);
  }
  return out;
}

}  // namespace

LobbyAddressRecord LobbyAddressMake(uint32_t hostOrderAddress, uint16_t port) {
  LobbyAddressRecord a{};
  a.family = 2;
  a.port[0] = static_cast<uint8_t>(port >> 8);
  a.port[1] = static_cast<uint8_t>(port);
  // The shifts run 24, 16, 8, 0, so 0x7F000001 is stored as 127, 0, 0, 1.
  for (int i = 0; i < 4; ++i) a.address[i] = static_cast<uint8_t>(hostOrderAddress >> (24 - 8 * i));
  return a;
}

// Bytes 0x1F and 0x90 give 0x1F90, port 8080.
uint16_t LobbyAddressPort(const LobbyAddressRecord& a) { return static_cast<uint16_t>(a.port[0] << 8 | a.port[1]); }

std::string LobbyUpdateRequest() {
  std::string out = Words({kLobbyUpdateRequestBytes, 0});
  out.resize(kLobbyUpdateRequestBytes, '\0');
  return out;
}

// Eight bytes are enough to recognise the request, so true does not mean that all of it has
// arrived.
bool LobbyIsUpdateRequest(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && plat::ReadLE<uint32_t>(bytes.data()) == kLobbyUpdateRequestBytes &&
         plat::ReadLE<uint32_t>(bytes.data() + 4) == 0;
}

std::string LobbyUpdateBeginPacket(uint32_t fileSize) { return Words({12, kLobbyUpdateBegin, fileSize}); }

std::string LobbyUpdateChunkPacket(std::string_view data) {
  // Anything over the limit is dropped, so the caller must split the file itself.
  if (data.size() > kLobbyUpdateChunkMax) data = data.substr(0, kLobbyUpdateChunkMax);
  uint32_t n = static_cast<uint32_t>(data.size());
  std::string out = Words({12 + n, kLobbyUpdateChunk, n});
  out.append(data);
  return out;
}

// Shares the chunk type; the value reads back as -1, which keeps it distinct from an empty chunk
// of value 0.
std::string LobbyUpdateEndPacket() { return Words({12, kLobbyUpdateChunk, 0xFFFFFFFFu}); }

std::string LobbyUpdateAckPacket(uint32_t received) { return Words({12, kLobbyUpdateAck, received}); }

std::optional<uint32_t> LobbyReadUpdateAck(std::span<const uint8_t> bytes) {
  if (bytes.size() != 12 || plat::ReadLE<uint32_t>(bytes.data()) != 12 ||
      plat::ReadLE<uint32_t>(bytes.data() + 4) != kLobbyUpdateAck)
    return std::nullopt;
  return plat::ReadLE<uint32_t>(bytes.data() + 8);
}

// `out` is written only for kPacket, and its data points into `waiting`, so use it before that
// buffer changes.
LobbyCut LobbyCutUpdate(std::span<const uint8_t> waiting, LobbyUpdatePacket* out) {
  if (waiting.size() < 8) return {};
  uint32_t total = plat::ReadLE<uint32_t>(waiting.data());
  if (total < kLobbyUpdateHeaderBytes || total > kLobbyPacketMax) return {LobbyCut::kBad, 0, "update packet length out of range"};
  if (waiting.size() < total) return {};
  LobbyUpdatePacket p;
  p.total = total;
  p.type = plat::ReadLE<uint32_t>(waiting.data() + 4);
  p.value = plat::ReadLE<int32_t>(waiting.data() + 8);
  // In other types the value is no data length: in the begin packet it is the file size.
  if (p.type == kLobbyUpdateChunk && p.value >= 0) {
    if (static_cast<uint32_t>(p.value) > total - kLobbyUpdateHeaderBytes)
      return {LobbyCut::kBad, 0, "update chunk runs past its packet"};
    p.data = waiting.subspan(kLobbyUpdateHeaderBytes, static_cast<uint32_t>(p.value));
  }
  if (out) *out = p;
  return {LobbyCut::kPacket, total, ""};
}

std::string LobbyAddressDatagram(const LobbyAddressRecord& address) {
  std::string out = Words({2, 35, kLobbyAddressBytes});
  out.append(plat::RecordBytes(address));
  return out;
}

std::optional<LobbyAddressRecord> LobbyReadAddressDatagram(std::span<const uint8_t> bytes, bool exact) {
  // Without `exact`, bytes after the datagram are ignored.
  if (bytes.size() < kLobbyAddressBytes || (exact && bytes.size() != kLobbyAddressBytes)) return std::nullopt;
  if (plat::ReadLE<uint32_t>(bytes.data()) != 2 || plat::ReadLE<uint32_t>(bytes.data() + 4) != 35 ||
      plat::ReadLE<uint32_t>(bytes.data() + 8) != kLobbyAddressBytes)
    return std::nullopt;
  return plat::LoadRecordAt<LobbyAddressRecord>(bytes.data() + 12);
}
