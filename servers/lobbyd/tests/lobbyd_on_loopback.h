// lobbyd in the test's own process on the loopback: an in-memory store, the
// quick settings and the test catalogue unless the test gives its own, and a
// thread of its own. The server and its Asio loop live in
// lobbyd_on_loopback.cpp, compiled once, so a test that includes this reads
// none of Asio's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

class LobbydOnLoopback {
 public:
  explicit LobbydOnLoopback(LobbyCatalogue catalogue = LobbyTestCatalogue(), LobbyConfig config = LobbyQuickConfig());
  ~LobbydOnLoopback();
  LobbydOnLoopback(const LobbydOnLoopback&) = delete;
  LobbydOnLoopback& operator=(const LobbydOnLoopback&) = delete;

  // Listens on a free port of 127.0.0.1; false with the reason otherwise.
  bool Start(std::string* error);
  // Ends lobbyd as its operator would, telling the users; every connection
  // is closed. Once is enough: later calls do nothing.
  void Stop();
  uint16_t LobbyPort() const;
  // The running server's store, for filling it before any client comes:
  // lobbyd's thread touches it only for their requests.
  LobbyStore& Store();

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};
