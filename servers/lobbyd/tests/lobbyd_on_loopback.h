// lobbyd in the test's own process on the loopback: an in-memory store, the
// quick settings and the test catalogue unless the test gives its own, and a
// thread of its own. Include it after the window system's headers (Asio's
// system headers come later).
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
  explicit LobbydOnLoopback(LobbyCatalogue catalogue = LobbyTestCatalogue(), LobbyConfig config = LobbyQuickConfig())
      : config_(std::move(config)), catalogue_(std::move(catalogue)) {}
  ~LobbydOnLoopback() { Stop(); }
  LobbydOnLoopback(const LobbydOnLoopback&) = delete;
  LobbydOnLoopback& operator=(const LobbydOnLoopback&) = delete;

  // Listens on a free port of 127.0.0.1; false with the reason otherwise.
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
  // Ends lobbyd as its operator would, telling the users; every connection
  // is closed. Once is enough: later calls do nothing.
  void Stop() {
    if (!thread_.joinable()) return;
    asio::post(io_, [this] { server_->Stop("bye"); });
    thread_.join();
    server_->Join();
  }
  uint16_t LobbyPort() const { return server_->LobbyPort(); }

 private:
  asio::io_context io_;
  LobbyConfig config_;
  LobbyCatalogue catalogue_;
  std::unique_ptr<LobbyStore> store_;
  std::unique_ptr<LobbyServer> server_;
  std::thread thread_;
};
