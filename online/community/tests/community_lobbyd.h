// lobbyd as the community windows' tests and benchmark meet it: the texts the
// windows show and the four starting avatars of the sample set's account
// window.
#pragma once

#include <cstdint>

#include "servers/lobbyd/tests/lobbyd_on_loopback.h"

inline constexpr const char* kCommunityAccountText = "Welcome to the Fenhold net";
inline constexpr const char* kCommunityRankSite = "http://rank.example/top";

inline LobbyConfig CommunityLobbydConfig() {
  LobbyConfig c = LobbyQuickConfig();
  c.accountText = kCommunityAccountText;
  c.rankSite = kCommunityRankSite;
  return c;
}

inline LobbyCatalogue CommunityLobbydCatalogue() {
  LobbyCatalogue catalogue;
  for (int32_t type : {0, 2, 3, 16}) catalogue.units.push_back({type, 100, 60 + type, 10, 7, 4});
  return catalogue;
}
