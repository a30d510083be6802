// A network walk's fixture `Base` with lobbyd in the test's own process on
// the loopback as its lobby server, and the account "player" (password
// "pass1") made on it beforehand as a game makes it.
#pragma once

#include <optional>
#include <string>

#include "game/shell/tests/xvfb_net_fixture.h"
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

  // From the main menu, which is kept in `menu` as it showed, through
  // Connect to lobbyd's login window, greeted.
  ::testing::AssertionResult ToTheLogin(std::optional<RgbImage>& menu) {
    if (::testing::AssertionResult shown = this->MainMenu(menu); !shown) return shown;
    this->Xdo({"key", "n"});
    if (::testing::AssertionResult connect = this->Reaches("connect", kConnectWindow); !connect) return connect;
    // The lobby server's button chosen, then OK (a loaded display server may
    // stretch a double click into two clicks).
    this->Click(115, 44);
    this->Click(160, 360);
    return this->Reaches("lobbyd_login_greeted", kLoginWindow);
  }

  LobbydOnLoopback lobbyd_;
};

}  // namespace xvfbnet
