// Stand-ins for lobbyd's network side that record what the hub does: a link
// that keeps every byte sent to it, and work that runs at once. Shared by the
// tests and the stream fuzzer.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub.h"
#include <sodium.h>

#include <deque>

class LobbyRecordingWork : public LobbyWork {
 public:
  void Run(LobbyPasswordJob job, std::function<void(LobbyPasswordOutcome)> done) override {
    if (deferred) return held.push_back({std::move(job), std::move(done)});
    done(LobbyRunPasswordJob(job));
  }
  // Deferred, the work waits in `held` until Finish ends the oldest: checks
  // are then in flight together, as on a busy server.
  void Finish() {
    auto [job, done] = std::move(held.front());
    held.pop_front();
    done(LobbyRunPasswordJob(job));
  }
  bool deferred = false;
  std::deque<std::pair<LobbyPasswordJob, std::function<void(LobbyPasswordOutcome)>>> held;
  void After(std::chrono::milliseconds delay, std::function<void()> fn) override {
    delays.push_back(delay);
    fn();
  }
  std::vector<std::chrono::milliseconds> delays;
};

class LobbyRecordingLink : public LobbyLink {
 public:
  // `address` is only a text here: nothing is sent to it.
  explicit LobbyRecordingLink(uint16_t port, std::string address = "127.0.0.1")
      : port_(port), address_(std::move(address)) {}
  void Send(std::string_view bytes) override { stream += bytes; }
  void Close() override { closed = true; }
  LobbyAddressRecord Observed() const override { return LobbyAddressMake(0x7F000001, port_); }
  std::string Peer() const override { return address_ + ":" + std::to_string(port_); }
  std::string Address() const override { return address_; }

  std::string stream;   // everything sent, not yet taken
  bool closed = false;

 private:
  uint16_t port_;
  std::string address_;
};

// The requests of a game that greets, passes the version check (0 is taken
// by a server without a version set), creates account `id` with password
// "pass1" and enters the lobby.
inline std::string LobbyLoginStream(const std::string& id) {
  LobbyCreateAccountRequest account{};
  plat::SetFieldText(account.id, id);
  plat::SetFieldText(account.password, "pass1");
  account.unitType = 3;
  LobbyEnterRequest enter{};
  std::memcpy(enter.magic, "VORN", 4);
  return LobbyBuildCountry("Korea") + LobbyBuildAfterNotice() + LobbyBuildValue(kLobbyVersion, 0) +
         LobbyPacketBytes(account, kLobbyCreateAccount) + LobbyPacketBytes(enter, kLobbyEnter);
}

// Settings for in-process runs: the cheapest hashes and no request limits.
inline LobbyConfig LobbyQuickConfig() {
  LobbyConfig config;
  config.bind = "127.0.0.1";
  config.lobbyPort = config.addressPort = config.updatePort = 0;
  config.hashOps = crypto_pwhash_OPSLIMIT_MIN;
  config.hashMemory = crypto_pwhash_MEMLIMIT_MIN;
  config.requestsPerSecond = 1e7;
  config.chatPerSecond = 1e7;
  config.gameDrawSeconds = 0;   // games are decided at once
  return config;
}

// One avatar on offer: unit type 3, which the login stream chooses.
inline LobbyCatalogue LobbyTestCatalogue() {
  LobbyCatalogue catalogue;
  catalogue.units.push_back({3, 100, 50, 10, 7, 4});
  return catalogue;
}
