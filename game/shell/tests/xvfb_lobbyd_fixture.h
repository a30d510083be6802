// A network walk's fixture `Base` with lobbyd in the test's own process on
// the loopback as its lobby server, and the account "player" (password
// "pass1") made on it beforehand as a game makes it. Include it after the
// window system's headers (Asio's system headers come later).
#pragma once

#include <string>

#include "servers/lobbyd/tests/lobbyd_on_loopback.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"

namespace xvfbnet {

template <class Base>
class WithLobbyd : public Base {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(lobbyd_.Start(&error)) << error;
    const std::string refused = LobbyMakeAccount(lobbyd_.LobbyPort(), "player");
    ASSERT_TRUE(refused.empty()) << refused;
    Base::SetUp();
  }
  uint16_t LobbyPort() const override { return lobbyd_.LobbyPort(); }

  LobbydOnLoopback lobbyd_;
};

}  // namespace xvfbnet
