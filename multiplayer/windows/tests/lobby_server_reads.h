// What the scripted lobby server of the window tests reads: the next bytes
// once they have all arrived (the game's side runs meanwhile through the
// test's pump), and whole requests checked as the server checks them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "multiplayer/net/lobby_packet.h"
#include "testsupport/loopback.h"

#include <sys/socket.h>

namespace lobbytest {

// `pumpUntil(done)` runs the game's messages until done() or a time-out.
template <class PumpUntil>
std::optional<std::string> ServerTake(testsupport::Socket& server, size_t n, PumpUntil&& pumpUntil) {
  std::string peek(n, '\0');
  if (!pumpUntil([&] {
        return ::recv(server.fd(), peek.data(), n, MSG_PEEK | MSG_DONTWAIT) == static_cast<ssize_t>(n);
      }))
    return std::nullopt;
  return server.ReceiveExactly(n);
}

// The next request: whole, checksummed, of `type`.
template <class PumpUntil>
std::string ServerRequest(testsupport::Socket& server, uint32_t type, size_t total, PumpUntil&& pumpUntil) {
  const auto bytes = ServerTake(server, total, pumpUntil);
  EXPECT_TRUE(bytes) << "request " << type << " of " << total << " bytes never came whole";
  if (!bytes) return {};
  const std::span<const uint8_t> packet{reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()};
  EXPECT_EQ(LobbyCutRequest(packet).status, LobbyCut::kPacket) << type;
  EXPECT_EQ(LobbyPacketView(packet).type(), type);
  return *bytes;
}

}  // namespace lobbytest
