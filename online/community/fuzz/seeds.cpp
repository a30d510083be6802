// Seeds of the community replies' fuzzer: the replies lobbyd sends the
// account, rank view, profile, memo and search windows, made by the packet
// builders the server uses.
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "testsupport/fuzz_seeds.h"

// Each seed joins several replies into one string, which the fuzz target cuts apart again, so one
// input passes through several readers.
testsupport::FuzzSeeds FuzzerSeeds() {
  LobbyRankPageReply page{};
  page.first = 16;
  // Six characters are copied without a terminator; the zeros from the empty initialiser end the
  // name.
  std::memcpy(page.rows[0].name, "player", 6);
  LobbyProfileReply profile{};
  std::memcpy(profile.name, "someone", 7);
  profile.rank2 = 7;
  const std::vector<LobbyMemoEntry> memos = {{7, "alice1", "2026-12-16", 0}};
  const std::vector<std::string> friends = {"bobby1"}, guild = {"carol2"};
  const std::vector<LobbySearchEntry> found = {{"eve", 1, 1990, 2}};
  const std::string account = LobbyBuildTextReply(kLobbyAccountText, "Welcome") +
                              LobbyPacketBytes(LobbyAvatarRecordReply{}, kLobbyAvatarRecord) +
                              LobbyBuildValue(kLobbyAccountResult, 2);
  // The address has the plain web form that the site reply's reader looks for, giving mutations an
  // accepted case to start from.
  const std::string rank = LobbyPacketBytes(page, kLobbyRankPageReply) +
                           LobbyBuildTextReply(kLobbyRankSiteReply, "http://rank.example/top") +
                           LobbyPacketBytes(profile, kLobbyRankProfile);
  const std::string memo = LobbyBuildMemoBox(memos, friends, guild) + LobbyBuildTextReply(kLobbyMemoText, "hi");
  // The same profile record goes out here under a second packet type.
  const std::string search = LobbyBuildSearchPage(found) + LobbyPacketBytes(profile, kLobbyProfile);
  return {{"account", account}, {"rank", rank}, {"memo", memo}, {"search", search}};
}
