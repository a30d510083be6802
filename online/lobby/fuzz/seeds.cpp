// Seeds of the lobby windows' fuzzer: the replies lobbyd sends the lobby and
// the Change Lobby window, back to back, with chat lines between them.
#include <string>
#include <vector>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "platform/records/packed.h"
#include "testsupport/fuzz_seeds.h"

// Builds three inputs in which later packets act on what earlier ones left behind in the windows.
testsupport::FuzzSeeds FuzzerSeeds() {
  LobbyUserEntryReply entry{};
  plat::SetFieldText(entry.name, "alpha");
  entry.levelMark = 3;
  entry.markSlot = 31;
  LobbyUserEntryReply end{};
  // A negative index ends the walk through the user list, and the name is then the lobby's, not a
  // user's.
  end.index = -1;
  plat::SetFieldText(end.name, "Plaza");
  LobbyUserEnteredReply entered{};
  plat::SetFieldText(entered.name, "bravo");
  // The kLobbyUserLeft packet further on carries the same id 2, so it finds this user and removes
  // it.
  entered.userId = 2;
  LobbyLobbyEntryReply lobby{};
  plat::SetFieldText(lobby.name, "Den");
  lobby.users = 3;
  LobbyLobbyCreatedReply created{};
  plat::SetFieldText(created.name, "Fresh");
  created.key = 5;
  // The states 0, 1 and 2 reach each of the three lines that the people list can print.
  const std::vector<LobbyPersonEntry> people = {{"ann", 0, ""}, {"bo", 1, "Plaza"}, {"cy", 2, "Duel"}};
  // The invalid-list packet stands last because it empties the user list that the others fill.
  const std::string lobbyStream =
      LobbyBuildEmpty(kLobbyUserListWalk) + LobbyPacketBytes(entry, kLobbyUserEntry) +
      LobbyPacketBytes(end, kLobbyUserEntry) + LobbyPacketBytes(entered, kLobbyUserEntered) +
      LobbyBuildChatLine({{0, 200, 200}, "bravo> ", {200, 200, 200}, "hi (a) and (f) " + std::string(120, 'w')}) +
      LobbyBuildPeople(kLobbyFriendsReply, 3, people) + LobbyBuildValue(kLobbyFriendAddResult, 0) +
      LobbyBuildTextReply(kLobbyInvitation, "bravo", 31) + LobbyBuildValue(kLobbyUserLeft, 2) +
      LobbyBuildEmpty(kLobbyLobbyNotice2) + LobbyBuildEmpty(kLobbyUserListInvalid);
  const std::string changeStream = LobbyPacketBytes(lobby, kLobbyLobbyEntry) +
                                   LobbyPacketBytes(created, kLobbyLobbyCreated) +
                                   LobbyBuildValue(kLobbyLobbyClosed, 5) +
                                   LobbyBuildChatLine({{}, "x> ", {}, "while changing"}) +
                                   LobbyBuildValue(kLobbyCreateLobbyResult, 0);
  // The first byte routes the packets by its lowest bit and rotates right after each: 0 sends them
  // to the lobby, 0xFF to the Change Lobby window while it is open, and 0x55 alternates, starting
  // with Change Lobby.
  return {{"lobby replies", std::string(1, '\0') + lobbyStream},
          {"change lobby replies", std::string(1, '\xFF') + changeStream},
          {"mixed", std::string(1, '\x55') + lobbyStream + changeStream}};
}
