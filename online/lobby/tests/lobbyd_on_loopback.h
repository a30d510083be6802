// lobbyd in the test's own process on the loopback: the quick settings, an
// in-memory store, the test catalogue, and a thread of its own. Include it
// after the window system's headers (Asio's system headers come later).
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <asio.hpp>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

class LobbydOnLoopback {
 public:
  LobbydOnLoopback() = default;
  // With the avatars and items of `catalogue` on offer instead.
  explicit LobbydOnLoopback(LobbyCatalogue catalogue) : catalogue_(std::move(catalogue)) {}
  ~LobbydOnLoopback() { Stop(); }
  bool Start(std::string* error) {
    if (!LobbyPasswordsInit()) {
      *error = "the password hashing would not start";
      return false;
    }
    store_ = LobbyOpenSqliteStore(":memory:", error);
    if (!store_) return false;
    server_ = std::make_unique<LobbyServer>(io_, config_, *store_, catalogue_, [](const std::string&) {});
    if (!server_->Start(error)) return false;
    thread_ = std::thread([this] { io_.run(); });
    return true;
  }
  // Ends lobbyd as its operator would, telling the users.
  void Stop() {
    if (!thread_.joinable()) return;
    asio::post(io_, [this] { server_->Stop("bye"); });
    thread_.join();
    server_->Join();
  }
  uint16_t LobbyPort() const { return server_->LobbyPort(); }

 private:
  asio::io_context io_;
  LobbyConfig config_ = LobbyQuickConfig();
  LobbyCatalogue catalogue_ = LobbyTestCatalogue();
  std::unique_ptr<LobbyStore> store_;
  std::unique_ptr<LobbyServer> server_;
  std::thread thread_;
};
