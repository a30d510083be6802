// The lobby connection's stream cut into packets.
//
// BM_LobbyFraming: replies and chat lines as a lobby sends them, read into
// the connection's 16 KiB receive buffer 1,460 bytes at a time, cut by the
// shared framing, each handed on (its type read) and consumed from the
// buffer's head. vs_ref = a loop over the same stream reading only the
// lengths / ours; the target is 0.2.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/common/best_times.h"
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/tcp_socket.h"

namespace {

// A connection whose receive buffer is filled from memory instead of a socket.
struct RefilledSocket : TcpSocket {
  size_t Fill(const std::string& stream, size_t at, size_t n) {
    Compact();
    n = std::min({n, stream.size() - at, static_cast<size_t>(kTcpBufferBytes - receivedLength_)});
    std::memcpy(receiveBuffer_ + receivedLength_, stream.data() + at, n);
    receivedLength_ += static_cast<int32_t>(n);
    return n;
  }
};

std::string Stream() {
  std::string out;
  const std::string chat = LobbyBuildChatLine({{0, 200, 200}, "Ann> ", {200, 200, 200}, "a line of ordinary chat"});
  const std::string entry = LobbyPacketBytes(LobbyUserEntryReply{}, kLobbyUserEntry);
  const std::string notice = LobbyBuildTextReply(kLobbyLobbyNotice, std::string(300, 'n'));
  for (int i = 0; i < 3000; ++i) {
    out += chat;
    out += entry;
    if (i % 20 == 0) out += notice;
  }
  return out;
}

void BM_LobbyFraming(benchmark::State& state) {
  const std::string stream = Stream();
  RefilledSocket socket;
  uint64_t ours = 0, reference = 0, types = 0;
  const auto cut = [&] {
    socket.ResetCounters();
    for (size_t at = 0; at < stream.size();) {
      at += socket.Fill(stream, at, 1460);
      for (;;) {
        const LobbyCut c = LobbyCutReceived({socket.ReceiveBuffer(), static_cast<size_t>(socket.ReceivedLength())});
        if (c.status != LobbyCut::kPacket) break;
        types += LobbyPacketView({socket.ReceiveBuffer(), c.size}).type();
        socket.Consume(static_cast<int32_t>(c.size));
        ++ours;
      }
    }
    benchmark::DoNotOptimize(types);
  };
  const auto lengths = [&] {
    for (size_t at = 0; at + 12 <= stream.size();) {
      uint32_t kind, size;
      std::memcpy(&kind, stream.data() + at, 4);
      if (kind == 0) {
        const auto* p = reinterpret_cast<const uint8_t*>(stream.data() + at);
        size = 12u + p[7] + p[11 + p[7]];
      } else {
        std::memcpy(&size, stream.data() + at + 8, 4);
      }
      at += size;
      ++reference;
    }
  };
  bench::ManualBestTimes(state, cut, lengths, 15);
  if (ours != reference) state.SkipWithError("the two cut different pieces");
}
BENCHMARK(BM_LobbyFraming)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
