// Untrusted bytes through every reader of the lobby packets. The first byte
// cuts the input into pieces of that many bytes (0: one piece), so a stream
// arrives split as a network splits it; each framed packet is then handed to
// every reader. Nothing may read outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_update.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadAll(std::span<const uint8_t> p) {
  LobbyPacketView v(p);
  Check(v.total() <= p.size());
  (void)LobbyReadText(p, 13);
  (void)LobbyReadText(p, 14);
  if (auto list = LobbyReadGuildMarkList(p)) Check(list->size() <= kLobbyGuildCount);
  if (auto mark = LobbyReadGuildMark(p)) Check(mark->bmp.data() >= p.data() && mark->bmp.data() + mark->bmp.size() <= p.data() + p.size());
  if (auto chat = LobbyReadChatRequest(p)) Check(chat->name.size() < 256 && chat->text.size() < 256);
  (void)LobbyReadChatLine(p);
  LobbyProfileReply profile;
  (void)LobbyPacketLoad(p, profile);
  LobbyGameEntryReply game;
  (void)LobbyPacketLoad(p, game);
  (void)LobbyReadAddressDatagram(p, false);
  (void)LobbyReadUpdateAck(p);
}

// Feeds `data` in pieces to a stream buffer and cuts with `cut` as it grows.
template <class Cut>
void Stream(const uint8_t* data, size_t size, size_t piece, Cut cut) {
  std::basic_string<uint8_t> waiting;
  for (size_t at = 0; at < size;) {
    size_t n = piece ? std::min(piece, size - at) : size - at;
    waiting.append(data + at, n);
    at += n;
    for (;;) {
      LobbyCut c = cut(std::span<const uint8_t>(waiting.data(), waiting.size()));
      if (c.status == LobbyCut::kBad) return;
      if (c.status == LobbyCut::kWait) break;
      Check(c.size >= 8 && c.size <= waiting.size() && c.size <= kLobbyPacketMax);
      ReadAll(std::span<const uint8_t>(waiting.data(), c.size));
      waiting.erase(0, c.size);
    }
    if (waiting.size() > kLobbyPacketMax) return;   // as a full receive buffer
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t piece = data[0];
  ++data;
  --size;
  Stream(data, size, piece, [](std::span<const uint8_t> w) { return LobbyCutReceived(w); });
  Stream(data, size, piece, [](std::span<const uint8_t> w) { return LobbyCutRequest(w); });
  Stream(data, size, piece, [](std::span<const uint8_t> w) { return LobbyCutUpdate(w, nullptr); });
  ReadAll({data, size});
  return 0;
}
