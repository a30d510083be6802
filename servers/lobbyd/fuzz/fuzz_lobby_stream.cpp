// Untrusted streams through lobbyd's reader and dispatcher on an in-memory
// store. The first byte cuts the rest into pieces of that many bytes (0: one
// piece); a second client, logged in and in the lobby, receives what the
// first one's requests push. Everything the hub sends either client must be
// framed as the game cuts it: replies of 13..16,384 bytes, chat lines of
// 13..522. The tail after a 0xFF 0xFE 0xFD marker goes to the address and
// update readers.
#include <sodium.h>

#include <cstdlib>
#include <string>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"
#include "servers/lobbyd/lobby_hub.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckFramed(const std::string& stream) {
  std::span<const uint8_t> rest(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  while (!rest.empty()) {
    LobbyCut c = LobbyCutReceived(rest);
    Check(c.status == LobbyCut::kPacket);
    bool chat = plat::ReadLE<uint32_t>(rest.data()) == 0;
    Check(c.size >= 13 && c.size <= (chat ? kLobbyChatLineMax : kLobbyPacketMax));
    rest = rest.subspan(c.size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = LobbyPasswordsInit();
  Check(ready);
  if (size < 1) return 0;
  size_t piece = data[0];
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string tail;
  if (size_t marker = input.find("\xFF\xFE\xFD"); marker != std::string::npos) {
    tail = input.substr(marker + 3);
    input.resize(marker);
  }

  LobbyConfig config = LobbyQuickConfig();
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  auto store = LobbyOpenSqliteStore(":memory:", &error);
  Check(store != nullptr);
  LobbyRecordingWork work;
  LobbyHub hub(config, *store, work, catalogue, [](const std::string&) {});

  LobbyRecordingLink other(1), subject(2);
  uint64_t otherId = hub.Open(&other);
  std::string setup = LobbyLoginStream("bravo");
  hub.Receive(otherId, {reinterpret_cast<const uint8_t*>(setup.data()), setup.size()});

  uint64_t id = hub.Open(&subject);
  for (size_t at = 0; at < input.size() && !subject.closed;) {
    size_t n = piece ? std::min(piece, input.size() - at) : input.size() - at;
    hub.Receive(id, {reinterpret_cast<const uint8_t*>(input.data()) + at, n});
    at += n;
  }
  hub.Closed(id);
  CheckFramed(subject.stream);
  CheckFramed(other.stream);

  std::span<const uint8_t> t(reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  (void)LobbyReadAddressDatagram(t, true);
  (void)LobbyReadUpdateAck(t);
  return 0;
}
