// Seeds of the lobby stream fuzzer: a login followed by every request the
// game writes, whole and split, so that inputs reach every exchange.
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "testsupport/fuzz_seeds.h"

// Builds each seed in the form the fuzz target takes apart: one byte for the piece size, then the
// client's stream, then an optional marker and tail. The seeds log in as "alpha", while the target
// keeps a second client logged in as "bravo". Requests that name "bravo" therefore concern a user
// who is present, and what they push has someone to receive it.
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
  // The order follows a session, because later requests build on earlier ones: the friend is added
  // before being removed, the memo is sent before one is read and deleted, and the room is created
  // before the game starts, reports its result and is left.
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
  // The shop, barter, rankings and search.
  LobbyBuyAvatarRequest buyAvatar{};
  buyAvatar.unitType = 3;
  LobbyBarterOfferRequest offer{};
  // Zero initialisation would leave 0 in these slots too. Setting them to -1 makes them differ
  // from slots[0], which keeps its 0.
  offer.slots[1] = offer.slots[2] = offer.slots[3] = -1;
  LobbyRankSearchRequest rankSearch{};
  plat::SetFieldText(rankSearch.name, "al");
  // Kept apart from the session requests, so that a failing input from one group stays shorter.
  // The barter is proposed before it is answered, filled with an offer and marked ready.
  std::string trade =
      LobbyBuildValue(kLobbyBuyItem, 2) + LobbyBuildValue(kLobbySellItem, 0) +
      LobbyPacketBytes(LobbyEquipRequest{}, kLobbyEquip) + LobbyPacketBytes(LobbyUnequipRequest{}, kLobbyUnequip) +
      LobbyPacketBytes(buyAvatar, kLobbyBuyAvatar) + LobbyBuildValue(kLobbyDeleteAvatar, 1) +
      LobbyPacketBytes(LobbyGrowthRequest{}, kLobbyGrowthSpent) + LobbyPacketBytes(LobbyAvatarItemsRequest{}, kLobbyAvatarItems) +
      LobbyBuildName(kLobbyBarterPropose, "bravo") + LobbyBuildValue(kLobbyBarterAnswer, 0) +
      LobbyPacketBytes(offer, kLobbyBarterOffer) + LobbyBuildValue(kLobbyBarterReady, 1) +
      LobbyBuildValue(kLobbyBarterAnswer, 2) + LobbyPacketBytes(LobbyRankPageRequest{}, kLobbyRankPage) +
      LobbyBuildEmpty(kLobbyRankSite) + LobbyPacketBytes(rankSearch, kLobbyRankSearch) +
      LobbyPacketBytes(LobbyUserSearchRequest{}, kLobbyUserSearch);
  // A string of its own, so that a seed can leave it out: "before_login" sends the same requests
  // from a client that has not logged in.
  std::string login = LobbyLoginStream("alpha");
  // The target cuts its input at these three bytes. What follows them bypasses the hub and goes to
  // the address and update readers.
  std::string tail = std::string("\xFF\xFE\xFD") + LobbyAddressDatagram(LobbyAddressMake(0x7F000001, 1));
  // The count-and-character constructor is needed for the first byte, since a "\0" literal would
  // convert to an empty string. Zero delivers the stream in one piece, while 5 and 7 deliver it in
  // pieces of that many bytes, so that packets arrive in parts. In "update_tail" the marker comes
  // at once, so the hub receives nothing from this client.
  return {
      {"session", std::string(1, '\0') + login + requests},
      {"session_split", std::string(1, '\x05') + login + requests},
      {"before_login", std::string(1, '\0') + requests},
      {"trade", std::string(1, '\0') + login + trade},
      {"trade_split", std::string(1, '\x07') + login + trade},
      {"login_and_password", std::string(1, '\0') + LobbyBuildCountry("K") + LobbyBuildValue(kLobbyVersion, 0) +
                                 LobbyBuildLogin("bravo", "pass1") + LobbyBuildChangePassword("bravo", "pass1", "pass2")},
      {"address_tail", std::string(1, '\0') + login + tail},
      {"update_tail", std::string(1, '\0') + std::string("\xFF\xFE\xFD") + LobbyUpdateAckPacket(0)},
  };
}
