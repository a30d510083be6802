// The rank view's page round trip.
//
// BM_RankPageRoundTrip: Down and Up in the rank view on the null display
// with the sample content set, over the game's lobby connection to lobbyd on
// loopback TCP: request 47 goes out, the connection's read event comes
// through the window system's messages as in the game, reply 48 is cut from
// the stream, read into the page and the list is drawn. The ranking holds
// ten pages of players, walked down to the last and back up, so that every
// page drawn is full as a player meets it; 50 pages a round. vs_ref = the
// same 47/48 exchanges on a plain blocking socket to the same server, the
// reply read by its known size and not looked into / ours; the target is 0.8.
// lobbyd's threads run on other cores than the game's (when there are two),
// as the lobby server runs on a machine of its own: sharing the game's core,
// its work on each request would take turns with the window's and cool its
// caches, which no player meets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/server_cores.h"
#include "bench/online/plain_rank_client.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/community/community_kit.h"
#include "online/community/rank_page.h"
#include "online/community/rank_view.h"
#include "platform/display/display_device.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/controls.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/desktop.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
// lobbyd, with Asio, after the window system's headers
#include "online/community/tests/community_lobbyd.h"

namespace {

using namespace plat;
constexpr int kPages = 50;
constexpr uint32_t kRankedPlayers = 10 * kRankRows;

// Players with names in both scripts and game counts that differ line by
// line, as a live ranking has them.
void RankFillStore(LobbyStore& store) {
  for (uint32_t i = 0; i < kRankedPlayers; ++i) {
    LobbyAccount a;
    char id[16];
    std::snprintf(id, sizeof id, i % 2 ? "\xB1\xE8%03u" : "ranker%03u", i);
    a.id = id;
    a.passwordHash = "-";
    store.CreateAccount(a);
    for (uint32_t g = 0; g < i % 23 + i % 5; ++g) store.AddResult(a.id, g % 4 == 3 ? 1 : g % 7 == 6 ? 2 : 0);
  }
}

// The first rank of the page after `first` on a walk down to the last page
// and back up to the first; `down` turns at either end.
uint32_t RankWalk(uint32_t first, bool& down) {
  if (down && first + kRankRows >= kRankedPlayers) down = false;
  if (!down && first == 0) down = true;
  return down ? first + kRankRows : first - kRankRows;
}

std::filesystem::path RankContentDir() {
  const char* dir = std::getenv("FEN_CONTENT_DIR");
  return dir && *dir ? dir : "build/content";
}

std::string RankAccount(const std::string& id) {
  LobbyCreateAccountRequest r{};
  std::memcpy(r.id, id.data(), id.size());
  std::memcpy(r.password, "pass1", 5);
  r.unitType = 3;
  return LobbyPacketBytes(r, kLobbyCreateAccount);
}

// Takes every whole packet waiting on the game's connection to the window.
void RankDeliver(HWND window) {
  LobbyLinkReceive();
  for (;;) {
    const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
    if (cut.status != LobbyCut::kPacket) return;
    SendMessage(window, kCommunityLobbyMessage, 0, MAKELPARAM(FD_READ, 0));
    LobbyLinkConsume(cut.size);
  }
}

// The rank view the lobby connection's events go to, as the game's main
// window hands them on.
HWND gRankBenchView = 0;
LRESULT RankBenchMainProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == kCommunityLobbyMessage && gRankBenchView != 0) {
    RankDeliver(gRankBenchView);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Runs the window system's messages, waiting for each as the game does,
// until `done` holds.
template <class F>
void RankPumpUntil(F done) {
  MSG msg;
  while (!done() && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

// Each round times the reference's pages and then ours, back to back, so
// that a busy moment of the machine weighs on both sides of one round. An
// iteration's time is our median round; vs_ref is the median of the rounds'
// ratios over all iterations, steadier than a single best on a shared machine.
template <typename Ours, typename Ref>
void RankTimedRounds(benchmark::State& state, Ours ours, Ref ref) {
  constexpr int kRounds = 15;
  using Clock = std::chrono::steady_clock;
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
      const auto t0 = Clock::now();
      ref();
      const auto t1 = Clock::now();
      ours();
      const auto t2 = Clock::now();
      const double ourTime = std::chrono::duration<double>(t2 - t1).count();
      times.push_back(ourTime);
      ratios.push_back(std::chrono::duration<double>(t1 - t0).count() / ourTime);
    }
    state.SetIterationTime(median(times));
  }
  state.counters["vs_ref"] = median(ratios);
}

void BM_RankPageRoundTrip(benchmark::State& state) {
  if (!std::filesystem::is_regular_file(RankContentDir() / content::kUiArchive)) {
    state.SkipWithError("no content set: run make content, or set FEN_CONTENT_DIR");
    return;
  }
  const bench::ServerCores cores;
  LobbydOnLoopback lobbyd{CommunityLobbydCatalogue(), CommunityLobbydConfig()};
  std::string error;
  if (!lobbyd.Start(&error)) return state.SkipWithError(error.c_str());
  cores.Client();
  RankFillStore(lobbyd.Store());
  ScopedGameFolder folder(std::filesystem::absolute(RankContentDir()));
  NullBackend backend;
  WindowSystemInit(backend);
  RegisterStandardControls();
  WSADATA data;
  WSAStartup(0x0002, &data);
  MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember);
  WNDCLASS wc;
  wc.lpfnWndProc = RankBenchMainProc;
  wc.lpszClassName = "RankBenchMain";
  RegisterClass(wc);
  const HWND main = CreateWindowEx(0, "RankBenchMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  gAppContext.mainWindow = main;
  {
    const uint16_t port = lobbyd.LobbyPort();
    uint8_t started = 0;
    gLobbyConnection.Connect(main, kCommunityLobbyMessage, "127.0.0.1", port, &started);
    for (int i = 0; i < 200 && !LobbyLinkSend(LobbyBuildValue(kLobbyVersion, 0)); ++i) std::this_thread::yield();
    LobbyLinkSend(RankAccount("bencher1"));
    const PlainRankClient plain(port);
    plain.Send(LobbyBuildValue(kLobbyVersion, 0));
    plain.Send(RankAccount("bencher2"));
    ViewRankCreate(main, 0, nullptr);
    const HWND window = ViewRankWindow();
    const HWND list = GetDlgItem(window, kRankList);
    gRankBenchView = window;
    // The account's replies and the first page.
    for (int i = 0; i < 2000 && !(RankFirst() == 0 && LobbyLinkPeek().empty()); ++i) RankDeliver(window);
    // The plain client's login replies are read away before timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    plain.Drain();
    uint32_t plainFirst = 0;
    bool down = true, plainDown = true;
    RankTimedRounds(
        state,
        [&] {
          for (int p = 0; p < kPages; ++p) {
            const uint32_t want = RankWalk(RankFirst(), down);
            SendMessage(window, WM_COMMAND, down ? kRankDown : kRankUp, 0);
            RankPumpUntil([&] { return RankFirst() == want; });
            UpdateWindow(list);
          }
        },
        [&] {
          for (int p = 0; p < kPages; ++p) {
            plainFirst = RankWalk(plainFirst, plainDown);
            plain.Exchange(RankBuildPageRequest(plainFirst, 0), sizeof(LobbyRankPageReply));
          }
        });
    gRankBenchView = 0;
    DestroyWindow(window);
    LobbyLinkClose();
    // The connection's own start-up of the sockets ends too, so that a
    // repetition starts them again under its window system, not under the
    // poll thread that takes over when this one ends.
    while (gLobbyConnection.Startups() > 0) gLobbyConnection.Cleanup();
  }
  DestroyWindow(main);
  gAppContext.mainWindow = 0;
  MenuTextTableFree();
  WSACleanup();
  WindowSystemShutdown();
}
BENCHMARK(BM_RankPageRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
