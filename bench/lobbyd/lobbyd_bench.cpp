// Requests through lobbyd on loopback: a batch of user-list requests (18, each
// answered by 19) and chat lines (42, relayed to a second member), sent in one
// write and read back. vs_ref = the same batch through an Asio echo server
// that cuts the same framing and sends each packet back / ours, both measured
// in this run.
#include <benchmark/benchmark.h>
#include <sodium.h>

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

// Echoes every framed request back as it arrives.
class EchoServer {
 public:
  explicit EchoServer(asio::io_context& io) : acceptor_(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket s) {
      if (!ec) {
        socket_ = std::make_unique<tcp::socket>(std::move(s));
        socket_->set_option(tcp::no_delay(true));
        Read();
      }
    });
  }
  uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  void Read() {
    socket_->async_read_some(asio::buffer(buffer_), [this](const asio::error_code& ec, size_t n) {
      if (ec) return;
      waiting_.append(reinterpret_cast<const char*>(buffer_.data()), n);
      std::string out;
      for (;;) {
        LobbyCut c = LobbyCutRequest({reinterpret_cast<const uint8_t*>(waiting_.data()), waiting_.size()});
        if (c.status != LobbyCut::kPacket) break;
        out += waiting_.substr(0, c.size);
        waiting_.erase(0, c.size);
      }
      if (!out.empty()) asio::write(*socket_, asio::buffer(out));
      Read();
    });
  }
  tcp::acceptor acceptor_;
  std::unique_ptr<tcp::socket> socket_;
  std::array<uint8_t, 16384> buffer_{};
  std::string waiting_;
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

}  // namespace
