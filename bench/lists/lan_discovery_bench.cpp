// Finding a local-network game.
//
// BM_LanDiscovery: a host opens its session on loopback with its player, and
// a fresh listing object lists sessions in the background until the host's
// session is a row of the game list (one listing pass, then the rows as the
// window builds them). vs_ref = one plain UDP request and answer on loopback /
// ours; the target is 0.02.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <thread>

#include "bench/common/best_times.h"
#include "bench/net/plain_udp.h"
#include "multiplayer/lists/lan_sessions.h"
#include "w95_lib/net/net_play.h"

namespace {

using namespace plat;

// Opens a session on loopback through the layer, as the room's host does;
// the instance identifier the list must show.
bool OpenHost(NetPlayState& host, GUID* instance) {
  const auto address = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  if (NetPlayInitConnection(address.data(), static_cast<uint32_t>(address.size()), &host) != DP_OK) return false;
  DPSESSIONDESC2 desc;
  desc.dwFlags = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE;
  desc.guidApplication = kGameApplicationGuid;
  desc.dwMaxPlayers = 4;
  desc.lpszSessionNameA = "bench room";
  desc.dwUser1 = 8;
  if (NetPlayHostSession(&desc, "host", "map", 3, 0, &host) != DP_OK) return false;
  DPSESSIONDESC2 now;
  if (!NetPlaySessionDesc(host, &now)) return false;
  *instance = now.guidInstance;
  return true;
}

// The time from the host's open session to its row: a fresh listing object
// on the host's discovery port, listing passes until the row shows; the
// host is opened before and closed after, outside the time.
double Discovery(NetPlayState& host, NetPlayState& lister, bool* failed) {
  using Clock = std::chrono::steady_clock;
  GUID instance;
  if (!OpenHost(host, &instance)) {
    *failed = true;
    return 0;
  }
  const auto t0 = Clock::now();
  const auto address = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", NetPlayObject(&host)->DiscoveryPort());
  if (NetPlayInitConnection(address.data(), static_cast<uint32_t>(address.size()), &lister) != DP_OK) *failed = true;
  const auto deadline = t0 + std::chrono::seconds(5);
  while (!*failed) {
    if (NetPlayEnumSessions(nullptr, &lister) == DP_OK && LanRowsFrom(gNetSessionList, instance).selected >= 0) break;
    if (Clock::now() > deadline) *failed = true;
    std::this_thread::yield();
  }
  const auto t1 = Clock::now();
  NetPlayRelease(&lister);
  NetPlayDestroyPlayer(&host);
  NetPlayRelease(&host);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_LanDiscovery(benchmark::State& state) {
  NetPlayState host, lister;
  netbench::PlainUdp asker, answerer;
  bool failed = false;
  double ours = 0, reference = 0;
  for (auto _ : state) {
    ours = reference = 1e30;
    for (int round = 0; round < 5; ++round) {
      reference = std::min(reference, bench::BestTimes([] {}, [&] {
        char buffer[64] = "sessions?";
        uint16_t from = 0;
        asker.SendTo(answerer.port(), buffer, 10);
        answerer.ReceiveWaiting(buffer, sizeof buffer, &from);
        answerer.SendTo(from, buffer, 48);
        asker.ReceiveWaiting(buffer, sizeof buffer, &from);
      }, 1).second);
      ours = std::min(ours, Discovery(host, lister, &failed));
    }
    state.SetIterationTime(ours);
  }
  state.counters["vs_ref"] = reference / ours;
  if (failed) state.SkipWithError("the host's session was not listed");
}
BENCHMARK(BM_LanDiscovery)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
