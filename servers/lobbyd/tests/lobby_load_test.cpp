// Two hundred clients log in at once, walk the user and game lists and chat.
// Every chat line must reach every other member once, in its sender's order;
// the round trips of requests that hash nothing are reported (their bound is
// checked by the benchmark's release build). The passwords hash at the least
// costs: at the default ones the crowd's logins take minutes of a busy
// machine's time, and how long is the hash workers' matter (their own tests
// and the benchmark's login storm), not the chat's.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <sodium.h>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <map>
#include <thread>

#include "multiplayer/net/lobby_chat.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_client_reads.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"
#include "servers/lobbyd/tests/lobbyd_program.h"
#include "testsupport/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 200;
constexpr int kLines = 3;
// A read gives up when its connection has been silent this long: far longer
// than a busy machine keeps a client waiting for the crowd ahead of it.
constexpr int kPatienceMs = 240000;

uint32_t Word(const std::string& s, size_t at) { return LobbyWordAt(s, at); }
std::optional<std::string> ReadPacket(testsupport::Socket& s) { return LobbyReadPacket(s, kPatienceMs); }

TEST(LobbyLoad, TwoHundredClientsLogInWalkAndChat) {
  LobbyConfig config;
  config.bind = "127.0.0.1";
  config.lobbyPort = config.addressPort = config.updatePort = 0;
  config.connectionsPerAddress = 1000;
  // Every client comes from loopback: the per-address bound on password
  // checks in flight would queue the whole crowd behind two checks.
  config.checksPerAddress = kClients;
  config.hashThreads = std::max(2u, std::thread::hardware_concurrency());
  config.hashOps = crypto_pwhash_OPSLIMIT_MIN;
  config.hashMemory = crypto_pwhash_MEMLIMIT_MIN;
  config.hashWorkerProgram = LobbydProgram();   // as lobbyd itself runs them
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  ASSERT_TRUE(LobbyPasswordsInit());
  auto store = LobbyOpenSqliteStore(":memory:", &error);
  asio::io_context io;
  LobbyServer server(io, config, *store, catalogue, [](const std::string&) {});
  ASSERT_TRUE(server.Start(&error)) << error;
  std::thread ioThread([&] { io.run(); });

  std::barrier inLobby(kClients);
  // Lines come only from the clients that reached the chat: one that gave up
  // on the way is reported as such, and the others wait for no lines of it.
  std::atomic<int> chatting{0};
  std::vector<std::vector<double>> roundTrips(kClients);
  std::vector<std::string> failures(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      auto fail = [&](const std::string& why) { failures[c] = "client " + std::to_string(c) + ": " + why; };
      auto s = testsupport::ConnectLoopback(server.LobbyPort());
      if (!s) return fail("no connection"), inLobby.arrive_and_drop();
      std::string me = "user" + std::to_string(c);
      s->SendAll(LobbyLoginStream(me));
      std::map<std::string, int> next;   // per sender, the next line expected
      int received = 0;
      auto take = [&](uint32_t wanted) -> std::optional<std::string> {
        for (;;) {
          auto p = ReadPacket(*s);
          if (!p) return std::nullopt;
          if (Word(*p, 0) == 0) {
            auto line = LobbyReadChatLine({reinterpret_cast<const uint8_t*>(p->data()), p->size()});
            if (!line) return std::nullopt;
            std::string sender = line->name.substr(0, line->name.size() - 2);
            if (line->text != std::to_string(next[sender]++)) fail("line out of order from " + sender);
            ++received;
            if (wanted == 0) return p;
            continue;
          }
          if (Word(*p, 4) == wanted) return p;
        }
      };
      if (!take(kLobbyUserListWalk)) return fail("never reached the lobby"), inLobby.arrive_and_drop();
      for (uint32_t i = 0;; ++i) {
        auto start = Clock::now();
        s->SendAll(LobbyBuildValue(kLobbyUserNext, i));
        auto entry = take(kLobbyUserEntry);
        if (!entry) return fail("user walk stopped"), inLobby.arrive_and_drop();
        roundTrips[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (static_cast<int32_t>(Word(*entry, 13)) < 0) break;
      }
      s->SendAll(LobbyBuildValue(kLobbyGameNext, 0));
      if (!take(kLobbyGameEntry)) return fail("game walk stopped"), inLobby.arrive_and_drop();
      ++chatting;
      inLobby.arrive_and_wait();
      for (int k = 0; k < kLines; ++k) s->SendAll(LobbyBuildChatRequest({{}, me + "> ", {}, std::to_string(k)}));
      while (received < (chatting - 1) * kLines)
        if (!take(0)) return fail("lines missing: " + std::to_string(received));
    });
  }
  for (auto& t : clients) t.join();
  asio::post(io, [&] { server.Stop("bye"); });
  ioThread.join();
  server.Join();
  for (const std::string& f : failures) EXPECT_TRUE(f.empty()) << f;
  std::vector<double> all;
  for (auto& r : roundTrips) all.insert(all.end(), r.begin(), r.end());
  std::sort(all.begin(), all.end());
  if (!all.empty()) std::printf("user walk round trips: %zu, p99 %.2f ms\n", all.size(), all[all.size() * 99 / 100]);
}

}  // namespace
