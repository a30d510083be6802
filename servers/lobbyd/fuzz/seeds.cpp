// Seeds of the lobby stream fuzzer: a login followed by every request the
// game writes, whole and split, so that inputs reach every exchange.
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  uint8_t map[kLobbyMapInfoBytes] = {};
  uint32_t tribes[8] = {};
  LobbyCreateLobbyRequest lobby{};
  plat::SetFieldText(lobby.name, "second");
  LobbyEnterLobbyRequest enterLobby{};
  enterLobby.key = 1;
  LobbyMemoSendRequest memo{};
  plat::SetFieldText(memo.recipient, "bravo");
  plat::SetFieldText(memo.text, "hello");
  LobbySaveProfileRequest profile{};
  std::string requests =
      LobbyBuildValue(kLobbyUserNext, 0) + LobbyBuildValue(kLobbyUserNext, 1) + LobbyBuildEmpty(kLobbyUserListAgain) +
      LobbyBuildValue(kLobbyLobbyNext, 0) + LobbyPacketBytes(lobby, kLobbyCreateLobby) +
      LobbyPacketBytes(enterLobby, kLobbyEnterLobby) + LobbyBuildChatRequest({{}, "alpha> ", {}, "hi"}) +
      LobbyBuildChatRequest({{}, "alpha> ", {}, "/w bravo psst"}) + LobbyBuildChatRequest({{}, "", {}, "/stats bravo"}) +
      LobbyBuildChatRequest({{}, "", {}, "/invite bravo"}) + LobbyBuildName(kLobbyProfileAsk, "bravo") +
      LobbyPacketBytes(profile, kLobbySaveProfile) + LobbyBuildName(kLobbyFriendAdd, "bravo") +
      LobbyBuildEmpty(kLobbyFriends) + LobbyPacketBytes(memo, kLobbyMemoSend) + LobbyBuildEmpty(kLobbyMemoBox) +
      LobbyBuildValue(kLobbyMemoRead, 1) + LobbyBuildValue(kLobbyMemoDelete, 1) +
      LobbyBuildName(kLobbyFriendRemove, "bravo") + LobbyBuildName(kLobbyCountersA, "alpha") +
      LobbyBuildId64(kLobbyCountersRank, "alpha") + LobbyBuildId64(kLobbyCountersB, "") +
      LobbyBuildValue(kLobbyGameNext, 0) + LobbyBuildCreateGame("room", "", LobbyAddressMake(0x7F000001, 6200), map) +
      LobbyBuildGameStarted(tribes, 2) + LobbyBuildGameResult(0, "Korea") + LobbyBuildLeaveRoom("Korea") +
      LobbyPacketBytes(LobbyCatalogueRequest{}, kLobbyCatalogueAsk) + LobbyBuildEmpty(kLobbyGuildMembers);
  std::string login = LobbyLoginStream("alpha");
  std::string tail = std::string("\xFF\xFE\xFD") + LobbyAddressDatagram(LobbyAddressMake(0x7F000001, 1));
  return {
      {"session", std::string(1, '\0') + login + requests},
      {"session_split", std::string(1, '\x05') + login + requests},
      {"before_login", std::string(1, '\0') + requests},
      {"login_and_password", std::string(1, '\0') + LobbyBuildCountry("K") + LobbyBuildValue(kLobbyVersion, 0) +
                                 LobbyBuildLogin("bravo", "pass1") + LobbyBuildChangePassword("bravo", "pass1", "pass2")},
      {"address_tail", std::string(1, '\0') + login + tail},
      {"update_tail", std::string(1, '\0') + std::string("\xFF\xFE\xFD") + LobbyUpdateAckPacket(0)},
  };
}
