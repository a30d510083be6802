// Reading lobbyd's replies off a socket as the game cuts them: framed packets
// by their total, chat lines by their two length bytes.
#pragma once

#include <optional>
#include <string>

#include "platform/records/packed.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "testsupport/loopback.h"

inline uint32_t LobbyWordAt(const std::string& s, size_t at) { return plat::ReadLE<uint32_t>(s.data() + at); }

// The next reply or chat line; nothing when the peer closes or `patienceMs` passes.
inline std::optional<std::string> LobbyReadPacket(testsupport::Socket& s, int patienceMs = 5000) {
  auto head = s.ReceiveExactly(13, patienceMs);
  if (!head) return std::nullopt;
  std::string p = *head;
  auto more = [&](size_t n) {
    if (p.size() >= n) return true;
    auto rest = s.ReceiveExactly(n - p.size(), patienceMs);
    if (rest) p += *rest;
    return rest.has_value();
  };
  if (LobbyWordAt(p, 0) != 0) {
    if (LobbyWordAt(p, 8) < 13 || !more(LobbyWordAt(p, 8))) return std::nullopt;
    return p;
  }
  size_t n = static_cast<uint8_t>(p[7]);
  if (!more(12 + n)) return std::nullopt;
  size_t t = static_cast<uint8_t>(p[11 + n]);
  if (!more(12 + n + t)) return std::nullopt;
  return p;
}

// Reads until a framed reply of `type` has come; chat lines and other replies
// on the way are passed over.
inline std::optional<std::string> LobbyReadUntil(testsupport::Socket& s, uint32_t type, int patienceMs = 5000) {
  for (;;) {
    std::optional<std::string> p = LobbyReadPacket(s, patienceMs);
    if (!p || (LobbyWordAt(*p, 0) != 0 && LobbyWordAt(*p, 4) == type)) return p;
  }
}

// Makes account `id` (password "pass1") on the lobby server at `port` as a
// game makes it, without entering the lobby: empty when it was made, else why
// not.
inline std::string LobbyMakeAccount(uint16_t port, const std::string& id) {
  auto maker = testsupport::ConnectLoopback(port);
  if (!maker) return "no connection to the lobby server";
  const std::string stream = LobbyLoginStream(id);
  const size_t enter = LobbyPacketBytes(LobbyEnterRequest{}, kLobbyEnter).size();
  maker->SendAll(stream.substr(0, stream.size() - enter));
  const auto made = LobbyReadUntil(*maker, kLobbyAccountResult);
  if (!made) return "the lobby server made no account";
  if (LobbyWordAt(*made, 13) != 0) return "the lobby server refused the account";
  return "";
}
