// The update connection's packets (no lobby header, no checksum) and the
// address service's datagrams.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "multiplayer/net/lobby_records.h"

inline constexpr uint32_t kLobbyUpdateRequestBytes = 280;
inline constexpr uint32_t kLobbyUpdateBegin = 1;
inline constexpr uint32_t kLobbyUpdateChunk = 13;
inline constexpr uint32_t kLobbyUpdateAck = 12;
inline constexpr uint32_t kLobbyUpdateHeaderBytes = 12;
inline constexpr uint32_t kLobbyUpdateChunkMax = kLobbyPacketMax - kLobbyUpdateHeaderBytes;   // 16,372

std::string LobbyUpdateRequest();                           // u32 280, u32 0, 272 filler bytes
bool LobbyIsUpdateRequest(std::span<const uint8_t> bytes);  // the first 8 bytes say so
std::string LobbyUpdateBeginPacket(uint32_t fileSize);      // {12, 1, size}
std::string LobbyUpdateChunkPacket(std::string_view data);  // {12 + n, 13, n, data}, n ≤ 16,372
std::string LobbyUpdateEndPacket();                         // {12, 13, -1}
std::string LobbyUpdateAckPacket(uint32_t received);        // {12, 12, received}
// The count of a whole 12-byte acknowledgement, else nothing.
std::optional<uint32_t> LobbyReadUpdateAck(std::span<const uint8_t> bytes);

// One packet at the head of an update stream as the game takes it: at least
// 12 bytes, a total within the buffer, and a chunk's n within its total.
struct LobbyUpdatePacket {
  uint32_t total = 0;
  uint32_t type = 0;
  int32_t value = 0;                  // file size (begin), n (chunk)
  std::span<const uint8_t> data;      // a chunk's bytes
};
LobbyCut LobbyCutUpdate(std::span<const uint8_t> waiting, LobbyUpdatePacket* out);

// Address service: the 28-byte query {2, 35, 28, own address} and its answer
// {2, 35, 28, address seen}.
inline constexpr uint32_t kLobbyAddressBytes = 28;
std::string LobbyAddressDatagram(const LobbyAddressRecord& address);
// The address of a well-formed query or answer: exactly 28 bytes when `exact`,
// else at least 28, led by {2, 35, 28}.
std::optional<LobbyAddressRecord> LobbyReadAddressDatagram(std::span<const uint8_t> bytes, bool exact);
