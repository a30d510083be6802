// Requests through lobbyd on loopback: a batch of user-list requests (18, each
// answered by 19) and chat lines (42, relayed to a second member), sent in one
// write and read back. vs_ref = the same batch through an Asio echo server
// that cuts the same framing and sends each packet back / ours, both measured
// in this run.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <atomic>
#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "multiplayer/net/lobby_chat.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_hash_processes.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

namespace {

// The lobbyd program of this build, in the bin/ beside this program's: the
// compile command names it relative to the build folder.
std::string LobbydProgram() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / LOBBYD_PROGRAM).string();
}

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;
constexpr int kPerKind = 50;   // requests of each kind a batch

// Echoes every framed request back as it arrives, on each connection. A
// relaying one sends a chat request to every other connection instead, as a
// lobby relays a line to its other members.
class EchoServer {
 public:
  explicit EchoServer(asio::io_context& io, bool relayChat = false)
      : acceptor_(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), relayChat_(relayChat) {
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
        const std::span<const uint8_t> w(reinterpret_cast<const uint8_t*>(p.waiting.data()), p.waiting.size());
        LobbyCut c = LobbyCutRequest(w);
        if (c.status != LobbyCut::kPacket) break;
        if (relayChat_ && plat::ReadLE<uint32_t>(w.data() + 4) == kLobbyChatRequestType) {
          for (const auto& other : peers_)
            if (other.get() != &p) asio::write(other->socket, asio::buffer(p.waiting.data(), c.size));
        } else {
          out += p.waiting.substr(0, c.size);
        }
        p.waiting.erase(0, c.size);
      }
      if (!out.empty()) asio::write(p.socket, asio::buffer(out));
      Read(p);
    });
  }
  tcp::acceptor acceptor_;
  bool relayChat_;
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

// A store file in a folder of its own, removed at the end.
struct StoreFolder {
  StoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lobbyd-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~StoreFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// lobbyd and the echo server, each served by a thread of its own until the
// end of the benchmark, so that neither's work delays the other's. The store
// is in memory unless a file is named (lobbyd's default store is a file,
// whose commits take their time on the disk).
struct BenchServers {
  explicit BenchServers(LobbyConfig settings, const std::string& storePath = ":memory:") : config(std::move(settings)) {
    store = LobbyOpenSqliteStore(storePath, &error);
    if (!store) return;
    server = std::make_unique<LobbyServer>(serverIo, config, *store, catalogue, [](const std::string&) {});
    started = server->Start(&error);
    // Named for profiles of the run.
    thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "lobbyd-io");
      serverIo.run();
    });
    echoThread = std::thread([this] { echoIo.run(); });
  }
  ~BenchServers() {
    if (!server) return;
    asio::post(serverIo, [this] { server->Stop("bye"); serverIo.stop(); });
    thread.join();
    server->Join();
    echoIo.stop();
    echoThread.join();
  }
  LobbyConfig config;
  LobbyCatalogue catalogue = LobbyTestCatalogue();
  std::string error;
  std::unique_ptr<LobbyStore> store;
  asio::io_context serverIo, echoIo;
  std::unique_ptr<LobbyServer> server;
  EchoServer echo{echoIo}, relayingEcho{echoIo, true};
  bool started = false;
  std::thread thread, echoThread;
};

void BM_LobbyPackets(benchmark::State& state) {
  if (!LobbyPasswordsInit()) return state.SkipWithError("libsodium cannot start");
  BenchServers servers(LobbyQuickConfig());
  if (!servers.started) return state.SkipWithError(servers.error.c_str());
  LobbyServer& server = *servers.server;
  EchoServer& echo = servers.echo;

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
}
BENCHMARK(BM_LobbyPackets)->Unit(benchmark::kMillisecond);

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// The clock the kernel stamps received segments with.
int64_t RealNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

// Asks the kernel to stamp what `socket` receives with the time it came.
void StampArrivals(tcp::socket& socket) {
  const int on = 1;
  if (setsockopt(socket.native_handle(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0) std::abort();
}

// Reads what `fd` holds without waiting. `*at` is the time the last segment
// read came (RealNanoseconds), or 0 where the kernel gave none.
ssize_t ReadStamped(int fd, std::array<char, 16384>& chunk, int64_t* at) {
  iovec part{chunk.data(), chunk.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
  msghdr m{};
  m.msg_iov = &part;
  m.msg_iovlen = 1;
  m.msg_control = control;
  m.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(fd, &m, MSG_DONTWAIT);
  for (cmsghdr* c = n > 0 ? CMSG_FIRSTHDR(&m) : nullptr; c; c = CMSG_NXTHDR(&m, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
      timespec t{};
      std::memcpy(&t, CMSG_DATA(c), sizeof t);
      *at = Nanoseconds(t);
    }
  return n;
}

// One side's clients, watched for arrivals as the kernel keeps readiness
// (level-triggered): a ready socket costs its reader one read, with no
// re-arming, so that one thread keeps up with a round's arrivals. A socket
// the reader reaches late holds two arrivals, which the kernel has by then
// joined under the later one's time.
class Arrivals {
 public:
  explicit Arrivals(std::vector<tcp::socket>& sockets) : fd_(epoll_create1(EPOLL_CLOEXEC)) {
    if (fd_ < 0) std::abort();
    for (size_t i = 0; i < sockets.size(); ++i) {
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.u32 = static_cast<uint32_t>(i);
      if (epoll_ctl(fd_, EPOLL_CTL_ADD, sockets[i].native_handle(), &e) != 0) std::abort();
    }
  }
  ~Arrivals() { close(fd_); }
  Arrivals(const Arrivals&) = delete;
  Arrivals& operator=(const Arrivals&) = delete;
  // The clients with bytes to read (each event's data is its index), once
  // some have come.
  std::span<const epoll_event> Wait() {
    int n = -1;
    while (n < 0) {
      n = epoll_wait(fd_, events_.data(), static_cast<int>(events_.size()), 30000);
      if (n < 0 && errno != EINTR) std::abort();
    }
    if (n == 0) std::abort();   // an answer that never came
    return {events_.data(), static_cast<size_t>(n)};
  }

 private:
  int fd_;
  std::array<epoll_event, 256> events_;
};

uint32_t LobbyTypeOfBytes(std::span<const uint8_t> p) { return plat::ReadLE<uint32_t>(p.data() + 4); }

double P99(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

constexpr int kStormLogins = 200;

// The reference's share of a login storm: as many hashes at the same costs,
// made as lobbyd makes them (its worker processes, as many, as low in
// priority), answered on a thread of their own.
class HashStorm {
 public:
  HashStorm(int hashes, uint32_t processes) : work_(io_, processes, LobbydProgram(), [](const std::string&) {}) {
    for (int i = 0; i < hashes; ++i) work_.Run({LobbyPasswordJob::kMake, {}, "pass1", {}, {}}, [](auto) {});
    thread_ = std::thread([this] { io_.run(); });
  }
  ~HashStorm() {
    asio::post(io_, [this] { work_.Join(); });
    idle_.reset();
    thread_.join();
  }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> idle_ = asio::make_work_guard(io_);
  LobbyHashProcesses work_;
  std::thread thread_;
};

// Reads until `socket` has had its account result and the user list's start
// (4, then 17): its login, hash included, is done.
void AwaitLogin(tcp::socket& socket, std::string& waiting) {
  std::array<char, 16384> buffer;
  for (bool account = false;;) {
    std::span<const uint8_t> w(reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size());
    LobbyCut c = LobbyCutReceived(w);
    if (c.status == LobbyCut::kBad) std::abort();
    if (c.status == LobbyCut::kPacket) {
      bool chatLine = plat::ReadLE<uint32_t>(w.data()) == 0;
      uint32_t type = chatLine ? 0 : plat::ReadLE<uint32_t>(w.data() + 4);
      waiting.erase(0, c.size);
      if (type == kLobbyAccountResult) account = true;
      if (account && type == kLobbyUserListWalk) return;
      continue;
    }
    waiting.append(buffer.data(), socket.read_some(asio::buffer(buffer)));
  }
}

// The latency of requests that hash nothing while every member is busy: each
// round, every client asks for the first entries of the user and game lists
// (18 -> 19, 29 -> 30) and one member sends a chat line, and the times from
// each write to its reply, and from the chat line to each relayed copy, make
// the samples. vs_ref = the p99 of the same rounds through the echo server
// (every request back to its sender) / ours; vs_relaying_ref the same through
// an echo that relays the chat line to every other client as lobbyd does,
// which sends each client two arrivals a round where the plain echo sends
// one. The measured clients are logged in before the rounds, so no sample
// waits behind its own connection's login.
// A sample ends when the kernel receives the answer, by the time it stamps on
// the segment, not when the one reading thread gets to it: that thread
// stands for every client machine at once, and its queue, which grows with
// the arrivals each client reads, was once the larger part of both sides'
// p99. The stamp holds only while the thread keeps up: the kernel joins a
// second segment to an unread first under the second's time, so the thread
// reads each ready socket once, with no re-arming (see Arrivals). When it
// re-armed each socket and read it until empty, three system calls an
// arrival, it fell behind lobbyd's two arrivals a client, and lobbyd's
// relayed lines counted as late as the replies that followed them (a typical
// round's sixth-slowest sample 1.75 ms, against 0.97 ms since).
// lobbyd's store is a file, as by default: each account made and each login
// commits to it. With a storm (second argument 1), the hashes run at the default costs and
// 200 more clients make accounts and enter the lobby while the rounds go on,
// each hash on lobbyd's worker processes (storm_s: the time until the last
// of them is in the lobby); the storm is over before the echo's
// rounds, which run beside as many hashes on as many worker processes. (The
// echo server once shared lobbyd's thread, and its rounds met the end of
// lobbyd's storm as well as their own hashes.)
void BM_LobbyRequestP99(benchmark::State& state) {
  if (!LobbyPasswordsInit()) return state.SkipWithError("libsodium cannot start");
  const int clients = static_cast<int>(state.range(0));
  const bool storm = state.range(1) != 0;
  LobbyConfig config = LobbyQuickConfig();
  // Every client here comes from one address: it may hold them all, and
  // check all their passwords at once, as many addresses would.
  config.connectionsPerAddress = clients + kStormLogins + 1;
  config.checksPerAddress = clients + kStormLogins;
  if (storm) {
    config.hashOps = config.hashMemory = 0;   // the default costs
    config.hashThreads = LobbyHashProcessBound(std::thread::hardware_concurrency());
    config.hashWorkerProgram = LobbydProgram();   // as lobbyd itself runs them
  }
  StoreFolder folder;
  if (folder.path.empty()) return state.SkipWithError("no folder for the store");
  BenchServers servers(config, folder.path + "/lobby.sqlite");
  if (!servers.started) return state.SkipWithError(servers.error.c_str());
  LobbyServer& server = *servers.server;
  EchoServer& echo = servers.echo;

  asio::io_context io;
  std::vector<tcp::socket> lobby, echoed, relayed;
  std::vector<std::string> waiting(clients), waitingEcho(clients), waitingRelayed(clients);
  for (int i = 0; i < clients; ++i) {
    lobby.push_back(Connect(io, server.LobbyPort()));
    asio::write(lobby[i], asio::buffer(LobbyLoginStream("user" + std::to_string(1000 + i))));
    echoed.push_back(Connect(io, echo.port()));
    relayed.push_back(Connect(io, servers.relayingEcho.port()));
    for (tcp::socket* s : {&lobby[i], &echoed[i], &relayed[i]}) StampArrivals(*s);
  }
  // Each sees 32, 63, 44, 89, 4, 17, then a 7 for each later newcomer,
  // which the rounds pass over.
  for (int i = 0; i < clients; ++i) ReadPackets(lobby[i], 6, waiting[i]);
  // The user list's first entry and the game list's, in one write.
  const std::string ask = LobbyBuildValue(kLobbyUserNext, 0) + LobbyBuildValue(kLobbyGameNext, 0);
  const std::string chat = LobbyBuildChatRequest({{}, "user1000> ", {}, "hello there"});

  // One round: the chat line and every request written in turn from this
  // thread, through the plain descriptors, while a reading thread takes
  // every reply with its time of arrival. Other packets (the storm's
  // newcomers) are passed over. The read buffers serve every round: made
  // afresh, their pages would be faulted in while the replies wait.
  std::vector<std::array<char, 16384>> chunks(clients);
  bool unstamped = false;   // a read came without the kernel's time
  enum class Side { kLobbyd, kEcho, kRelayingEcho };
  auto round = [&](std::vector<tcp::socket>& sockets, Arrivals& arrivals, std::vector<std::string>& buffers,
                   Side side, std::vector<double>& samples) {
    const bool isEcho = side != Side::kLobbyd;
    std::vector<std::atomic<int64_t>> sent(clients);
    std::atomic<int64_t> chatAt{0};
    std::vector<int> expected(clients);
    // The echo sends the chat line back to its sender; lobbyd and the
    // relaying echo to every other member.
    for (int i = 0; i < clients; ++i) expected[i] = 2 + ((side == Side::kEcho ? i == 0 : i != 0) ? 1 : 0);
    // The answers cut from what client `i` has read, each a sample from its
    // request (or the chat line) to `at`.
    auto takeAnswers = [&](int i, int64_t at) {
      for (;;) {
        std::span<const uint8_t> w(reinterpret_cast<const uint8_t*>(buffers[i].data()), buffers[i].size());
        LobbyCut c = isEcho ? LobbyCutRequest(w) : LobbyCutReceived(w);
        if (c.status == LobbyCut::kBad) std::abort();
        if (c.status != LobbyCut::kPacket) break;
        bool chatLine = isEcho ? LobbyTypeOfBytes(w) == kLobbyChatRequestType : plat::ReadLE<uint32_t>(w.data()) == 0;
        bool answer = isEcho || chatLine || LobbyTypeOfBytes(w) == kLobbyUserEntry || LobbyTypeOfBytes(w) == kLobbyGameEntry;
        if (answer) {
          int64_t from = chatLine ? chatAt.load() : sent[i].load();
          samples.push_back(static_cast<double>(at - from) / 1e6);
          --expected[i];
        }
        buffers[i].erase(0, c.size);
      }
    };
    std::thread reader([&] {
      pthread_setname_np(pthread_self(), "bench-reader");
      for (int left = clients; left > 0;) {
        for (const epoll_event& e : arrivals.Wait()) {
          const int i = static_cast<int>(e.data.u32);
          int64_t at = 0;
          const ssize_t got = ReadStamped(sockets[i].native_handle(), chunks[i], &at);
          if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
          if (got <= 0) std::abort();
          if (at == 0) unstamped = true;
          buffers[i].append(chunks[i].data(), got);
          const bool open = expected[i] > 0;
          takeAnswers(i, at);
          if (open && expected[i] == 0) --left;
        }
      }
    });
    auto put = [](tcp::socket& socket, const std::string& bytes) {
      if (::send(socket.native_handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    };
    chatAt = RealNanoseconds();
    put(sockets[0], chat);
    for (int i = 0; i < clients; ++i) {
      sent[i] = RealNanoseconds();
      put(sockets[i], ask);
    }
    reader.join();
  };
  std::vector<double> ours, reference, relaying, warmUp;
  // One round on each side before its measured ones, so that no sample waits
  // for the client's first reads (its descriptors joined to the reader's
  // loop, its buffers faulted in); the storm begins after it.
  Arrivals lobbyArrivals(lobby), echoArrivals(echoed), relayedArrivals(relayed);
  round(lobby, lobbyArrivals, waiting, Side::kLobbyd, warmUp);
  round(echoed, echoArrivals, waitingEcho, Side::kEcho, warmUp);
  round(relayed, relayedArrivals, waitingRelayed, Side::kRelayingEcho, warmUp);
  {
    // The storm's clients write their logins at once; their replies wait
    // unread until the rounds are over.
    std::vector<tcp::socket> stormers;
    std::vector<std::string> stormWaiting(storm ? kStormLogins : 0);
    auto stormStart = Clock::now();
    if (storm)
      for (int i = 0; i < kStormLogins; ++i) {
        stormers.push_back(Connect(io, server.LobbyPort()));
        asio::write(stormers.back(), asio::buffer(LobbyLoginStream("storm" + std::to_string(1000 + i))));
      }
    for (auto _ : state) round(lobby, lobbyArrivals, waiting, Side::kLobbyd, ours);
    for (size_t i = 0; i < stormers.size(); ++i) AwaitLogin(stormers[i], stormWaiting[i]);
    if (storm) state.counters["storm_s"] = std::chrono::duration<double>(Clock::now() - stormStart).count();
  }
  {
    std::optional<HashStorm> hashing;
    if (storm) hashing.emplace(kStormLogins, config.hashThreads);
    for (int64_t k = 0; k < state.iterations(); ++k) round(echoed, echoArrivals, waitingEcho, Side::kEcho, reference);
    for (int64_t k = 0; k < state.iterations(); ++k)
      round(relayed, relayedArrivals, waitingRelayed, Side::kRelayingEcho, relaying);
  }
  if (unstamped) return state.SkipWithError("the kernel gave no time of arrival");
  double p99 = P99(ours), p99Reference = P99(reference), p99Relaying = P99(relaying);
  state.counters["p99_ms"] = p99;
  state.counters["p99_ref_ms"] = p99Reference;
  state.counters["vs_ref"] = p99Reference / p99;
  // Beside the reference: the same rounds through an echo that relays the
  // chat line to every other client, as lobbyd must (two arrivals a client).
  state.counters["p99_relaying_ref_ms"] = p99Relaying;
  state.counters["vs_relaying_ref"] = p99Relaying / p99;
}
// The slowest hundredth of the samples comes from the few rounds in which the
// machine holds a thread back: in a run of half a second (some 400 rounds)
// either side's p99 moves by a fifth from run to run. Three seconds' worth
// narrows that.
BENCHMARK(BM_LobbyRequestP99)->Args({200, 0})->MinTime(3)->Unit(benchmark::kMillisecond);
// Ten times the members: each round's chat line goes to 2,000 of them.
BENCHMARK(BM_LobbyRequestP99)->Args({2000, 0})->Iterations(60)->Unit(benchmark::kMillisecond);
// Fewer rounds than a login storm lasts, so that every round meets it.
BENCHMARK(BM_LobbyRequestP99)->Args({200, 1})->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
