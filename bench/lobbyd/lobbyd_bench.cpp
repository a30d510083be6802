// Requests through lobbyd on loopback: a batch of user-list requests (18, each
// answered by 19) and chat lines (42, relayed to a second member), sent in one
// write and read back. vs_ref = the same batch through an Asio echo server
// that cuts the same framing and sends each packet back / ours, both measured
// in this run.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "multiplayer/net/lobby_chat.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
constexpr int kPerKind = 50;   // requests of each kind a batch

// Echoes every framed request back as it arrives, on each connection.
class EchoServer {
 public:
  explicit EchoServer(asio::io_context& io) : acceptor_(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    Accept();
  }
  uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  struct Peer {
    explicit Peer(tcp::socket s) : socket(std::move(s)) {}
    tcp::socket socket;
    std::array<uint8_t, 16384> buffer{};
    std::string waiting;
  };
  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket s) {
      if (ec) return;
      s.set_option(tcp::no_delay(true));
      peers_.push_back(std::make_unique<Peer>(std::move(s)));
      Read(*peers_.back());
      Accept();
    });
  }
  void Read(Peer& p) {
    p.socket.async_read_some(asio::buffer(p.buffer), [this, &p](const asio::error_code& ec, size_t n) {
      if (ec) return;
      p.waiting.append(reinterpret_cast<const char*>(p.buffer.data()), n);
      std::string out;
      for (;;) {
        LobbyCut c = LobbyCutRequest({reinterpret_cast<const uint8_t*>(p.waiting.data()), p.waiting.size()});
        if (c.status != LobbyCut::kPacket) break;
        out += p.waiting.substr(0, c.size);
        p.waiting.erase(0, c.size);
      }
      if (!out.empty()) asio::write(p.socket, asio::buffer(out));
      Read(p);
    });
  }
  tcp::acceptor acceptor_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

// Reads until `count` packets have come, cut as the game cuts replies (or,
// from the echo server, as the server cuts requests).
void ReadPackets(tcp::socket& s, int count, std::string& waiting, bool echoed = false) {
  std::array<char, 16384> buffer;
  while (count > 0) {
    std::span<const uint8_t> w(reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size());
    LobbyCut c = echoed ? LobbyCutRequest(w) : LobbyCutReceived(w);
    if (c.status == LobbyCut::kBad) std::abort();
    if (c.status == LobbyCut::kPacket) {
      waiting.erase(0, c.size);
      --count;
      continue;
    }
    size_t n = s.read_some(asio::buffer(buffer));
    waiting.append(buffer.data(), n);
  }
}

tcp::socket Connect(asio::io_context& io, uint16_t port) {
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  s.set_option(tcp::no_delay(true));
  return s;
}

void BM_LobbyPackets(benchmark::State& state) {
  if (!LobbyPasswordsInit()) return state.SkipWithError("libsodium cannot start");
  LobbyConfig config = LobbyQuickConfig();
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  auto store = LobbyOpenSqliteStore(":memory:", &error);
  asio::io_context serverIo;
  LobbyServer server(serverIo, config, *store, catalogue, [](const std::string&) {});
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  EchoServer echo(serverIo);
  std::thread serverThread([&] { serverIo.run(); });

  asio::io_context io;
  tcp::socket a = Connect(io, server.LobbyPort()), b = Connect(io, server.LobbyPort());
  std::string waitingA, waitingB;
  asio::write(a, asio::buffer(LobbyLoginStream("alpha")));
  ReadPackets(a, 6, waitingA);   // 32, 63, 44, 89, 4, 17
  asio::write(b, asio::buffer(LobbyLoginStream("bravo")));
  ReadPackets(b, 6, waitingB);
  ReadPackets(a, 1, waitingA);   // 7: bravo entered

  std::string batch;
  for (int i = 0; i < kPerKind; ++i)
    batch += LobbyBuildValue(kLobbyUserNext, i % 2) + LobbyBuildChatRequest({{}, "alpha> ", {}, "hello there"});

  Clock::duration ours{};
  for (auto _ : state) {
    auto start = Clock::now();
    asio::write(a, asio::buffer(batch));
    ReadPackets(a, kPerKind, waitingA);   // the 19s
    ReadPackets(b, kPerKind, waitingB);   // the relayed lines
    ours += Clock::now() - start;
  }

  tcp::socket e = Connect(io, echo.port());
  std::string waitingE;
  Clock::duration reference{};
  for (int64_t k = 0; k < state.iterations(); ++k) {
    auto start = Clock::now();
    asio::write(e, asio::buffer(batch));
    ReadPackets(e, 2 * kPerKind, waitingE, true);
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = std::chrono::duration<double>(reference).count() / std::chrono::duration<double>(ours).count();
  state.counters["packets_per_s"] =
      benchmark::Counter(2.0 * kPerKind * state.iterations() / std::chrono::duration<double>(ours).count());

  asio::post(serverIo, [&] { server.Stop("bye"); serverIo.stop(); });
  serverThread.join();
  server.Join();
}
BENCHMARK(BM_LobbyPackets)->Unit(benchmark::kMillisecond);

double P99(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// The latency of requests that hash nothing while every member is busy: each
// round, every client sends a user-list request (18 -> 19) and one member a
// chat line, and the times from each write to its reply, and from the chat
// line to each relayed copy, make the samples. vs_ref = the p99 of the same
// rounds through the echo server (every request back to its sender) / ours.
void BM_LobbyRequestP99(benchmark::State& state) {
  if (!LobbyPasswordsInit()) return state.SkipWithError("libsodium cannot start");
  const int clients = static_cast<int>(state.range(0));
  LobbyConfig config = LobbyQuickConfig();
  config.connectionsPerAddress = clients + 1;
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  auto store = LobbyOpenSqliteStore(":memory:", &error);
  asio::io_context serverIo;
  LobbyServer server(serverIo, config, *store, catalogue, [](const std::string&) {});
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  EchoServer echo(serverIo);
  std::thread serverThread([&] { serverIo.run(); });

  asio::io_context io;
  std::vector<tcp::socket> lobby, echoed;
  std::vector<std::string> waiting(clients), waitingEcho(clients);
  for (int i = 0; i < clients; ++i) {
    lobby.push_back(Connect(io, server.LobbyPort()));
    asio::write(lobby[i], asio::buffer(LobbyLoginStream("user" + std::to_string(1000 + i))));
    ReadPackets(lobby[i], 6, waiting[i]);   // 32, 63, 44, 89, 4, 17
    for (int j = 0; j < i; ++j) ReadPackets(lobby[j], 1, waiting[j]);   // 7: the newcomer
    echoed.push_back(Connect(io, echo.port()));
  }
  const std::string ask = LobbyBuildValue(kLobbyUserNext, 0);
  const std::string chat = LobbyBuildChatRequest({{}, "user1000> ", {}, "hello there"});

  // One round: requests written in turn; replies read in the same order.
  auto round = [&](std::vector<tcp::socket>& sockets, std::vector<std::string>& buffers, bool isEcho,
                   std::vector<double>& samples) {
    std::vector<Clock::time_point> sent(clients);
    auto chatAt = Clock::now();
    asio::write(sockets[0], asio::buffer(chat));
    for (int i = 0; i < clients; ++i) {
      sent[i] = Clock::now();
      asio::write(sockets[i], asio::buffer(ask));
    }
    for (int i = 0; i < clients; ++i) {
      // The echo sends the chat line back to its sender; lobbyd to every other member.
      bool chatHere = isEcho ? i == 0 : i != 0;
      if (chatHere) {
        ReadPackets(sockets[i], 1, buffers[i], isEcho);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - chatAt).count());
      }
      ReadPackets(sockets[i], 1, buffers[i], isEcho);
      samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent[i]).count());
    }
  };
  std::vector<double> ours, reference;
  for (auto _ : state) round(lobby, waiting, false, ours);
  for (int64_t k = 0; k < state.iterations(); ++k) round(echoed, waitingEcho, true, reference);
  double p99 = P99(ours), p99Reference = P99(reference);
  state.counters["p99_ms"] = p99;
  state.counters["vs_ref"] = p99Reference / p99;

  asio::post(serverIo, [&] { server.Stop("bye"); serverIo.stop(); });
  serverThread.join();
  server.Join();
}
BENCHMARK(BM_LobbyRequestP99)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
