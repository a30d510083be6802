// Walking the internet game list.
//
// BM_GameListWalk: the Join Game list's walk through a scripted lobby server
// on loopback TCP: ask entry 29 for index i, read reply 30, cut it from the
// stream, read its game into the list and ask the next index, until the
// reply with a negative index ends the list. vs_ref = the same requests and
// replies of the same sizes on plain sockets, read by their known size and
// not looked into / ours; the target is 0.3.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/best_times.h"
#include "multiplayer/lists/game_list.h"
#include "multiplayer/net/lobby_packet.h"

namespace {

constexpr int32_t kListedGames = 40;
constexpr size_t kAskSize = 17;

std::string Listing(int32_t index) {
  MapInfo map{};
  map.gameType = static_cast<uint32_t>(index % 3);
  map.head.width = map.head.height = 64;
  std::memcpy(map.head.title, "Ridge", 6);
  std::memcpy(map.hostName, "host", 5);
  const std::string mapBytes(reinterpret_cast<const char*>(&map), sizeof map);
  std::string address(16, '\0');
  address[0] = 2;
  address[4] = 127;
  address[7] = 1;
  return LobbyPacketWriter(kGameListEntry)
      .Field(index < kListedGames ? "game " + std::to_string(index) : "", 128)
      .Bytes(address)
      .Bytes(address)
      .I32(index < kListedGames ? index : -1)
      .U32(static_cast<uint32_t>(1000 + index))
      .U32(0)
      .Bytes(mapBytes)
      .Finish();
}

bool ReadAll(int fd, void* data, size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// A connected loopback pair with delays off, as the lobby link sets them.
bool Connected(int* client, int* server) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (listener >= 0) ::close(listener);
    return false;
  }
  *client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool ok = ::connect(*client, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  (*server = ::accept(listener, nullptr, nullptr)) >= 0;
  ::close(listener);
  const int one = 1;
  ::setsockopt(*client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (ok) ::setsockopt(*server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return ok;
}

// The scripted lobby server: answers each 17-byte request with the listing
// of the index it asks (the end of the list past the last game); `checked`
// reads the request's index, the reference's server answers in turn.
void Serve(int fd, const std::vector<std::string>* replies, bool checked) {
  char ask[kAskSize];
  int32_t turn = 0;
  while (ReadAll(fd, ask, sizeof ask)) {
    int32_t index = turn++;
    if (checked) std::memcpy(&index, ask + 13, 4);
    const std::string& reply = (*replies)[static_cast<size_t>(std::min(index, kListedGames))];
    if (!WriteAll(fd, reply.data(), reply.size())) return;
    if (turn > kListedGames) turn = 0;
  }
}

void BM_GameListWalk(benchmark::State& state) {
  std::vector<std::string> replies;
  for (int32_t i = 0; i <= kListedGames; ++i) replies.push_back(Listing(i));
  int ourClient = -1, ourServer = -1, refClient = -1, refServer = -1;
  if (!Connected(&ourClient, &ourServer) || !Connected(&refClient, &refServer)) {
    state.SkipWithError("no loopback connection");
    return;
  }
  std::thread ourLobby(Serve, ourServer, &replies, true);
  std::thread refLobby(Serve, refServer, &replies, false);

  std::vector<uint8_t> waiting;
  GameList list;
  PlayerRecord header{};
  bool failed = false;
  const auto ours = [&] {
    list.Clear();
    waiting.clear();
    int32_t next = 0;
    std::string ask = GameListRequestEntry(next);
    if (!WriteAll(ourClient, ask.data(), ask.size())) failed = true;
    uint8_t chunk[4096];
    while (!failed) {
      const LobbyCut cut = LobbyCutReceived(waiting);
      if (cut.status == LobbyCut::kBad) failed = true;
      if (cut.status != LobbyCut::kPacket) {
        const ssize_t got = ::recv(ourClient, chunk, sizeof chunk, 0);
        if (got <= 0) failed = true;
        else waiting.insert(waiting.end(), chunk, chunk + got);
        continue;
      }
      const GameListReply reply = GameListReplyRead({waiting.data(), cut.size}, header);
      waiting.erase(waiting.begin(), waiting.begin() + cut.size);
      if (reply.kind != GameListReply::kListed || !reply.listing) {
        failed = true;
        break;
      }
      if (reply.listing->index < 0) break;
      list.Add(*reply.listing);
      ask = GameListRequestEntry(++next);
      if (!WriteAll(ourClient, ask.data(), ask.size())) failed = true;
    }
  };
  std::string refAsk(kAskSize, '\x1d');
  std::vector<char> refReply(replies.front().size());
  size_t refListed = 0;
  const auto reference = [&] {
    refListed = 0;
    for (int32_t i = 0; i <= kListedGames; ++i) {
      if (!WriteAll(refClient, refAsk.data(), refAsk.size()) ||
          !ReadAll(refClient, refReply.data(), replies[static_cast<size_t>(i)].size())) {
        failed = true;
        return;
      }
      if (i < kListedGames) ++refListed;
    }
  };
  bench::ManualBestTimes(state, ours, reference, 10);
  ::shutdown(ourClient, SHUT_RDWR);
  ::shutdown(refClient, SHUT_RDWR);
  ourLobby.join();
  refLobby.join();
  for (int fd : {ourClient, ourServer, refClient, refServer}) ::close(fd);
  if (failed || list.Count() != refListed) state.SkipWithError("the walk did not list every game");
}
BENCHMARK(BM_GameListWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
