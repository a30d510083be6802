// Seeds of the login's fuzzers: an update stream and the replies of a login
// with guild marks, made by the packet builders.
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  const std::string file(200, 'u');
  const std::string update = LobbyUpdateBeginPacket(200) + LobbyUpdateChunkPacket(file.substr(0, 120)) +
                             LobbyUpdateChunkPacket("") + LobbyUpdateChunkPacket(file.substr(120)) +
                             LobbyUpdateEndPacket();
  const std::string login = LobbyBuildTextReply(kLobbyNotice, "welcome") +
                            LobbyBuildGuildMarkList(std::vector<uint32_t>{4, 5, 6}) + *LobbyBuildGuildMark(0, "BMx") +
                            *LobbyBuildGuildMark(1, "BM") + *LobbyBuildGuildMark(2, "BMxxx") +
                            LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyLoginResult);
  return {
      {"update_whole", std::string(1, '\0') + update},
      {"update_split", std::string(1, '\x05') + update},
      {"login_marks", login},
  };
}
