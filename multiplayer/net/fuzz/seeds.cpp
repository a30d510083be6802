// Seeds of the lobby packet fuzzer: streams of the packets both sides write,
// so that inputs reach past the framing into every reader.
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string piece(1, '\0');
  std::string split(1, '\x07');
  std::string requests = LobbyBuildLogin("kim", "pass") + LobbyBuildChatRequest({{}, "kim> ", {}, "hi"}) +
                         LobbyBuildValue(kLobbyUserNext, 1) + LobbyBuildCountry("Korea");
  std::string replies = LobbyBuildTextReply(kLobbyNotice, "welcome") + LobbyBuildGuildMarkList(std::vector<uint32_t>{1, 2}) +
                        *LobbyBuildGuildMark(1, "BMxxxx") + LobbyBuildChatLine({{}, "a", {}, "b"}) +
                        LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, "host");
  std::string update = LobbyUpdateBeginPacket(3) + LobbyUpdateChunkPacket("abc") + LobbyUpdateEndPacket();
  return {
      {"requests", piece + requests},
      {"requests_split", split + requests},
      {"replies", piece + replies},
      {"replies_split", split + replies},
      {"update", split + update},
      {"address", piece + LobbyAddressDatagram(LobbyAddressMake(0x7F000001, 6112))},
  };
}
