// The in-process lobbyd's server, store and Asio loop.
#include "servers/lobbyd/tests/lobbyd_on_loopback.h"

#include <thread>
#include <utility>

#include <asio.hpp>

#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"

// Members are destroyed in reverse order, so the server goes before the store, catalogue, config
// and io_context it was built on. Keep it declared after them.
struct LobbydOnLoopback::Running {
  asio::io_context io;
  LobbyConfig config;
  LobbyCatalogue catalogue;
  std::unique_ptr<LobbyStore> store;
  std::unique_ptr<LobbyServer> server;
  std::thread thread;
};

LobbydOnLoopback::LobbydOnLoopback(LobbyCatalogue catalogue, LobbyConfig config) : running_(std::make_unique<Running>()) {
  running_->config = std::move(config);
  running_->catalogue = std::move(catalogue);
}

LobbydOnLoopback::~LobbydOnLoopback() { Stop(); }

bool LobbydOnLoopback::Start(std::string* error) {
  if (!LobbyPasswordsInit()) {
    *error = "the password hashing would not start";
    return false;
  }
  Running& r = *running_;
  r.store = LobbyOpenSqliteStore(":memory:", error);
  if (!r.store) return false;
  r.server = std::make_unique<LobbyServer>(r.io, r.config, *r.store, r.catalogue, [](const std::string&) {});
  if (!r.server->Start(error)) return false;
  // Started last, so a Start that fails at an earlier step leaves no thread behind.
  r.thread = std::thread([&r] { r.io.run(); });
  return true;
}

void LobbydOnLoopback::Stop() {
  Running& r = *running_;
  // Not joinable covers a server never started, a failed Start and a second call, so the
  // destructor can call this after a test already has.
  if (!r.thread.joinable()) return;
  // Posted so that the server is stopped on the loop's own thread. The join then waits for run()
  // to return before Join is called from here.
  asio::post(r.io, [&r] { r.server->Stop("bye"); });
  r.thread.join();
  r.server->Join();
}

uint16_t LobbydOnLoopback::LobbyPort() const { return running_->server->LobbyPort(); }

LobbyStore& LobbydOnLoopback::Store() { return *running_->store; }
