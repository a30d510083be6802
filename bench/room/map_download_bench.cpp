// The room's map download over loopback TCP.
//
// BM_MapDownload: a joiner downloads a map file of the Octagon sample map's
// size (245,760 bytes) from its host, 1,024 bytes a step: the joiner's
// request and progress, the host's chunk read from its file, the joiner's
// append, each through the room's messages and checks. vs_ref = the same
// 1,024-byte request and answer steps on the same plain sockets and files,
// without the room / ours; the target is 0.3.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "bench/common/bench_data.h"
#include "bench/common/bench_folder.h"
#include "bench/common/best_times.h"
#include "multiplayer/room/map_download.h"
#include "multiplayer/room/room_quiet_view.h"

namespace {

constexpr size_t kMapSize = 240 * 1024;

// A connected pair of loopback TCP sockets.
struct Loopback {
  int a = -1, b = -1;
  Loopback() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
    a = socket(AF_INET, SOCK_STREAM, 0);
    connect(a, reinterpret_cast<sockaddr*>(&at), sizeof at);
    b = accept(listener, nullptr, nullptr);
    close(listener);
    const int one = 1;
    setsockopt(a, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(b, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Loopback() {
    close(a);
    close(b);
  }
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// One room message from the socket: its 12-byte header, then the rest.
bool ReadMessage(int fd, std::vector<uint8_t>& out) {
  out.resize(12);
  if (!ReadAll(fd, out.data(), 12)) return false;
  uint32_t total;
  std::memcpy(&total, out.data() + 8, 4);
  if (total < 12 || total > 16384) return false;
  out.resize(total);
  return ReadAll(fd, out.data() + 12, total - 12);
}

// One end of the room: its carrier writes to its socket.
struct End : RoomQuietView, RoomCarrier {
  explicit End(int fd) : fd(fd) {}
  int32_t Send(uint32_t, uint32_t, const uint8_t* data, uint32_t size) override {
    return WriteAll(fd, data, size) ? static_cast<int32_t>(size) : -1;
  }
  void RowRefresh(uint32_t) override {}
  void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) override { download.OnChunk(offset, bytes, 0); }
  void MapProgress(uint32_t, uint32_t) override {}
  void MapNext(uint32_t slot, uint32_t offset) override { download.OnNext(slot, offset); }
  int fd;
  RoomModel room{*this, *this};
  MapDownload download{room};
};

void Seat(RoomModel& room, uint32_t own, uint32_t slot) {
  room.mode = 1;
  room.ownId = own;
  room.hostId = 100;
  room.ownSlot = slot;
  room.host = own == room.hostId;
  room.seated = true;
  room.info.slotCount = 2;
  room.players[0].record.connectionId = 100;
  room.players[1].record.connectionId = 101;
  room.map.fileSize = kMapSize;
  std::memcpy(room.map.path, "\\octagon.qvk", 13);
}

void BM_MapDownload(benchmark::State& state) {
  bench::BenchFolder folder;
  std::filesystem::create_directories(folder.path() / "Host");
  const std::string bytes = bench::GameLikeBytes(kMapSize, 7);
  std::ofstream(folder.path() / "Host" / "octagon.qvk", std::ios::binary) << bytes;
  Loopback wire;
  std::vector<uint8_t> message;
  bool same = true;

  const auto ours = [&] {
    End host(wire.a), joiner(wire.b);
    Seat(host.room, 100, 0);
    Seat(joiner.room, 101, 1);
    std::snprintf(host.room.settings.mapPath, sizeof host.room.settings.mapPath, "Host\\octagon.qvk");
    joiner.download.Begin(0);
    while (joiner.download.State() == MapDownloadState::kDownloading) {
      // The joiner's request and progress, then the host's chunk and relay.
      pollfd ready[2] = {{wire.a, POLLIN, 0}, {wire.b, POLLIN, 0}};
      if (poll(ready, 2, 1000) <= 0) break;
      if (ready[0].revents & POLLIN) {
        if (!ReadMessage(wire.a, message)) break;
        host.room.Dispatch(101, message);
      }
      if (ready[1].revents & POLLIN) {
        if (!ReadMessage(wire.b, message)) break;
        joiner.room.Dispatch(100, message);
      }
    }
    // The last notices.
    for (pollfd p{wire.a, POLLIN, 0}; poll(&p, 1, 0) > 0; p = {wire.a, POLLIN, 0}) ReadMessage(wire.a, message);
    for (pollfd p{wire.b, POLLIN, 0}; poll(&p, 1, 0) > 0; p = {wire.b, POLLIN, 0}) ReadMessage(wire.b, message);
    same = same && joiner.download.State() == MapDownloadState::kPresent;
    std::filesystem::remove(folder.path() / "Maps" / "DownLoad" / "octagon.qvk");
  };
  const auto reference = [&] {
    std::ifstream in(folder.path() / "Host" / "octagon.qvk", std::ios::binary);
    std::filesystem::create_directories(folder.path() / "Ref");
    std::vector<uint8_t> chunk(20 + 1024);
    for (uint32_t offset = 0; offset < kMapSize;) {
      const uint32_t ask[5] = {2, 24, 20, 1, offset};
      WriteAll(wire.b, reinterpret_cast<const uint8_t*>(ask), sizeof ask);
      ReadAll(wire.a, chunk.data(), 20);
      in.seekg(offset);
      in.read(reinterpret_cast<char*>(chunk.data() + 20), 1024);
      WriteAll(wire.a, chunk.data(), chunk.size());
      ReadAll(wire.b, chunk.data(), chunk.size());
      std::ofstream(folder.path() / "Ref" / "octagon.qvk", std::ios::binary | std::ios::app)
          .write(reinterpret_cast<const char*>(chunk.data() + 20), 1024);
      offset += 1024;
    }
    std::filesystem::remove(folder.path() / "Ref" / "octagon.qvk");
  };
  bench::ManualBestTimes(state, ours, reference, 5);
  if (!same) state.SkipWithError("the download did not complete");
}
BENCHMARK(BM_MapDownload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
