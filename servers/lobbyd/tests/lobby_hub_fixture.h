// A hub on an in-memory store with scripted clients: each client's link keeps
// what the hub sent it, and slow work runs at once on the calling thread.
#pragma once

#include <gtest/gtest.h>

#include <sodium.h>

#include <cstring>
#include <deque>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "servers/lobbyd/tests/postgres_cluster.h"

class LobbyScriptedClient : public LobbyRecordingLink {
 public:
  using LobbyRecordingLink::LobbyRecordingLink;
  // The packets received since the last call, cut as the game cuts them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (;;) {
      LobbyCut c = LobbyCutReceived({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()});
      if (c.status != LobbyCut::kPacket) break;
      out.push_back(stream.substr(0, c.size));
      stream.erase(0, c.size);
    }
    EXPECT_TRUE(stream.empty()) << "a packet the game could not cut";
    return out;
  }
};

inline uint32_t LobbyTypeOf(const std::string& p) { return plat::ReadLE<uint32_t>(p.data() + 4); }
inline uint32_t LobbyWordAt(const std::string& p, size_t at) { return plat::ReadLE<uint32_t>(p.data() + at); }
inline std::span<const uint8_t> LobbyBytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Runs on each store backend; PostgreSQL is skipped, saying why, without its programs.
class LobbyHubTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    EXPECT_TRUE(LobbyPasswordsInit());
    config_.requestsPerSecond = 200;
    config_.chatPerSecond = 4;
    config_.gameVersion = 7;
    config_.notice = "Welcome";
    config_.updateAddress = "update.example";
    catalogue_.startingGold = 500;
    std::string error;
    std::string skip;
    store_ = LobbyOpenTestStore(GetParam(), ":memory:", &skip, &error);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(store_) << error;
    hub_ = std::make_unique<LobbyHub>(config_, *store_, work_, catalogue_, [this](const std::string& l) { log_.push_back(l); });
  }

  struct Client {
    std::unique_ptr<LobbyScriptedClient> link;
    uint64_t id = 0;
  };
  // Each connection comes from a port of its own.
  Client& Connect(const std::string& address = "127.0.0.1") {
    clients_.push_back(
        {std::make_unique<LobbyScriptedClient>(static_cast<uint16_t>(40000 + clients_.size()), address), 0});
    clients_.back().id = hub_->Open(clients_.back().link.get());
    return clients_.back();
  }
  void Say(Client& c, const std::string& bytes) { hub_->Receive(c.id, LobbyBytesOf(bytes)); }
  std::vector<std::string> Ask(Client& c, const std::string& bytes) {
    Say(c, bytes);
    return c.link->Take();
  }
  // Greeted, version accepted.
  Client& Greeted(const std::string& address = "127.0.0.1") {
    Client& c = Connect(address);
    Say(c, LobbyBuildCountry("Korea"));
    Say(c, LobbyBuildAfterNotice());
    Say(c, LobbyBuildValue(kLobbyVersion, 7));
    c.link->Take();
    return c;
  }
  static std::string NewAccount(const std::string& id, const std::string& password, int32_t unit = 3) {
    LobbyCreateAccountRequest r{};
    plat::SetFieldText(r.id, id);
    plat::SetFieldText(r.password, password);
    r.unitType = unit;
    r.maxHitPoints = 99999;   // the server takes its own stats
    return LobbyPacketBytes(r, kLobbyCreateAccount);
  }
  static std::string EnterRequest() {
    LobbyEnterRequest r{};
    std::memcpy(r.magic, "VORN", 4);
    r.version = 7;
    return LobbyPacketBytes(r, kLobbyEnter);
  }
  // A client logged in to a new account and standing in the lobby.
  Client& InLobby(const std::string& id) {
    Client& c = Greeted();
    auto got = Ask(c, NewAccount(id, "pass1"));
    EXPECT_EQ(got.size(), 2u);
    Say(c, EnterRequest());
    c.link->Take();
    for (Client& other : clients_) other.link->Take();
    return c;
  }

  LobbyConfig config_ = LobbyQuickConfig();
  LobbyCatalogue catalogue_ = LobbyTestCatalogue();
  LobbyRecordingWork work_;
  std::unique_ptr<LobbyStore> store_;
  std::unique_ptr<LobbyHub> hub_;
  std::deque<Client> clients_;
  std::vector<std::string> log_;
};
