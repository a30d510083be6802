// Round trips of one 36-byte command record over loopback UDP: sent through
// the game's UDP endpoint to an echoing peer and polled back as the game
// polls each frame. vs_ref = the same round trips on plain sockets / ours,
// both measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/net/plain_udp.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/udp_endpoint.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTripsPerIteration = 1000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The peer answers every datagram to its sender.
void Echo(netbench::PlainUdp& echo) {
  uint8_t buffer[64];
  uint16_t from = 0;
  long n = echo.ReceiveWaiting(buffer, sizeof buffer, &from);
  if (n != 36 || !echo.SendTo(from, buffer, 36)) std::abort();
}

void BM_CommandRecordRoundTrip(benchmark::State& state) {
  netbench::PlainUdp echo, plain;
  if (!echo.ok() || !plain.ok() || !SockStartup(2, 0) || UdpOpen("127.0.0.1", 0) == plat::INVALID_SOCKET) {
    state.SkipWithError("no loopback sockets");
    return;
  }
  plat::sockaddr_in echoAddress;
  UdpMakeAddress(&echoAddress, "127.0.0.1", echo.port());
  uint8_t record[36] = {1, 0, 0, 0, 36};

  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kTripsPerIteration; ++i) {
      if (!UdpSendTo(sizeof record, record, &echoAddress)) std::abort();
      Echo(echo);
      int32_t n;
      while ((n = UdpReceive()) == 0) {
      }
      if (n != 36) std::abort();
      UdpConsume(36);
    }
    ours += Clock::now() - start;
  }

  Clock::duration reference{};
  uint8_t back[64];
  for (int64_t k = 0; k < state.iterations(); ++k) {
    const auto start = Clock::now();
    for (int i = 0; i < kTripsPerIteration; ++i) {
      if (!plain.SendTo(echo.port(), record, sizeof record)) std::abort();
      Echo(echo);
      long n;
      while ((n = plain.Receive(back, sizeof back)) < 0) {
      }
      if (n != 36) std::abort();
    }
    reference += Clock::now() - start;
  }
  UdpShutdown();
  SockCleanup();
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["round_trips_per_s"] = kTripsPerIteration * static_cast<double>(state.iterations()) / Seconds(ours);
}
BENCHMARK(BM_CommandRecordRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
