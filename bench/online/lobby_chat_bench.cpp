// A chat line from one user through lobbyd on the loopback into another
// user's chat view: the line is cut from the stream as the game cuts it and
// added to an owner-drawn chat view on the window system's null backend
// (measured, wrapped, kept). vs_ref = the same request bytes through a
// plain loopback echo, read back whole / ours, both measured in this run.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

#include "bench/common/server_cores.h"
#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/lobby/chat_view.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/gdi_text.h"

// Asio's system headers come after the window system's own names.
#include <asio.hpp>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
constexpr int kLines = 100;   // lines a batch

// Reads one whole packet (as the game cuts the server's stream) into `out`.
void ReadPacket(tcp::socket& s, std::string& waiting, std::string& out, bool request = false) {
  std::array<char, 16384> buffer;
  for (;;) {
    const std::span<const uint8_t> w(reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size());
    const LobbyCut c = request ? LobbyCutRequest(w) : LobbyCutReceived(w);
    if (c.status == LobbyCut::kBad) std::abort();
    if (c.status == LobbyCut::kPacket) {
      out.assign(waiting, 0, c.size);
      waiting.erase(0, c.size);
      return;
    }
    waiting.append(buffer.data(), s.read_some(asio::buffer(buffer)));
  }
}

void AwaitType(tcp::socket& s, std::string& waiting, uint32_t type) {
  std::string p;
  do ReadPacket(s, waiting, p);
  while (plat::ReadLE<uint32_t>(p.data()) == 0 || plat::ReadLE<uint32_t>(p.data() + 4) != type);
}

tcp::socket Login(asio::io_context& io, uint16_t port, const std::string& id, std::string& waiting) {
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  s.set_option(tcp::no_delay(true));
  asio::write(s, asio::buffer(LobbyLoginStream(id)));
  AwaitType(s, waiting, kLobbyUserListWalk);
  return s;
}

void BM_LobbyChatToView(benchmark::State& state) {
  if (!LobbyPasswordsInit()) std::abort();
  plat::NullBackend backend;
  plat::WindowSystemInit(backend);
  plat::RegisterStandardControls();
  GdiFontsCreate();
  plat::WNDCLASS wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = "BenchOwner";
  plat::RegisterClass(wc);
  const plat::HWND owner =
      plat::CreateWindowEx(0, "BenchOwner", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  const plat::HWND view = plat::CreateWindowEx(0, "listbox", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::LBS_OWNERDRAWFIXED,
                                               20, 60, 540, 400, owner, 3003, 0, nullptr);
  ChatListSettings.width = 540;

  asio::io_context serverIo;
  LobbyConfig config = LobbyQuickConfig();
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  auto store = LobbyOpenSqliteStore(":memory:", &error);
  LobbyServer lobbyd(serverIo, config, *store, catalogue, [](const std::string&) {});
  if (!lobbyd.Start(&error)) std::abort();
  // lobbyd and the reference's echo run off the client's core, as servers do.
  const bench::ServerCores cores;
  std::thread serverThread([&] { serverIo.run(); });

  asio::io_context io;
  std::string waitingA, waitingB, packet;
  tcp::socket a = Login(io, lobbyd.LobbyPort(), "alpha", waitingA);
  tcp::socket b = Login(io, lobbyd.LobbyPort(), "bravo", waitingB);
  const std::string line = LobbyBuildChatRequest({{0, 200, 200}, "alpha> ", {200, 200, 200},
                                                  "a line of chat with (a) an emoticon and enough words to wrap once "
                                                  "it meets the edge of the chat view"});
  // Lines of the walk and the entering user that came before the first chat.
  auto awaitChat = [&] {
    do ReadPacket(b, waitingB, packet);
    while (plat::ReadLE<uint32_t>(packet.data()) != 0);
  };

  // The reference: a thread echoes the same bytes over a plain loopback pair.
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  tcp::socket echoOut(io);
  echoOut.connect(acceptor.local_endpoint());
  echoOut.set_option(tcp::no_delay(true));
  tcp::socket echoIn = acceptor.accept();
  echoIn.set_option(tcp::no_delay(true));
  std::thread echo([&] {
    std::array<char, 16384> buffer;
    asio::error_code ec;
    for (;;) {
      const size_t n = echoIn.read_some(asio::buffer(buffer), ec);
      if (ec) return;
      asio::write(echoIn, asio::buffer(buffer.data(), n), ec);
    }
  });
  cores.Client();
  std::string echoWaiting;

  Clock::duration ours{}, reference{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kLines; ++i) {
      asio::write(a, asio::buffer(line));
      awaitChat();
      ChatListAddLine(owner, view, nullptr, {reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kLines; ++i) {
      asio::write(echoOut, asio::buffer(line));
      ReadPacket(echoOut, echoWaiting, packet, true);
    }
    auto t2 = Clock::now();
    ours += t1 - t0;
    reference += t2 - t1;
  }
  state.counters["vs_ref"] = std::chrono::duration<double>(reference).count() / std::chrono::duration<double>(ours).count();
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);

  echoOut.close();
  echo.join();
  ChatListFreeLines(view);
  asio::post(serverIo, [&] { lobbyd.Stop("bye"); });
  serverThread.join();
  lobbyd.Join();
  plat::WindowSystemShutdown();
}
BENCHMARK(BM_LobbyChatToView)->Unit(benchmark::kMillisecond);

}  // namespace
