#include "servers/lobbyd/lobby_hash_processes.h"

#include <asio.hpp>
#include <sodium.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

extern char** environ;

namespace {

// The descriptor a worker finds its channel on.
constexpr int kWorkerChannelFd = 3;

// Frames on a child's channel: a 4-byte length, then the body. Passwords and
// hashes are short; anything longer is a broken channel.
constexpr uint32_t kFrameMax = 4096;

void PutWord(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutText(std::string& out, const std::string& s) {
  PutWord(out, s.size(), 4);
  out += s;
}

// Reads a frame's body field by field; false once it runs short.
struct FrameReader {
  std::string_view rest;
  bool Word(uint64_t* v, int bytes) {
    if (rest.size() < static_cast<size_t>(bytes)) return false;
    *v = 0;
    for (int i = 0; i < bytes; ++i) *v |= uint64_t{static_cast<uint8_t>(rest[i])} << (8 * i);
    rest.remove_prefix(bytes);
    return true;
  }
  bool Text(std::string* s) {
    uint64_t n = 0;
    if (!Word(&n, 4) || rest.size() < n) return false;
    s->assign(rest.substr(0, n));
    rest.remove_prefix(n);
    return true;
  }
};

std::string Framed(const std::string& body) {
  std::string out;
  PutWord(out, body.size(), 4);
  return out + body;
}

std::string EncodeJob(const LobbyPasswordJob& job) {
  std::string body;
  PutWord(body, job.kind, 1);
  PutWord(body, job.costs.ops, 8);
  PutWord(body, job.costs.memory, 8);
  PutText(body, job.hash);
  PutText(body, job.password);
  PutText(body, job.next);
  return Framed(body);
}

std::optional<LobbyPasswordJob> DecodeJob(std::string_view body) {
  FrameReader r{body};
  LobbyPasswordJob job;
  uint64_t kind = 0;
  if (!r.Word(&kind, 1) || kind > LobbyPasswordJob::kCheckAndReplace || !r.Word(&job.costs.ops, 8) ||
      !r.Word(&job.costs.memory, 8) || !r.Text(&job.hash) || !r.Text(&job.password) || !r.Text(&job.next) ||
      !r.rest.empty())
    return std::nullopt;
  job.kind = static_cast<LobbyPasswordJob::Kind>(kind);
  return job;
}

std::string EncodeOutcome(const LobbyPasswordOutcome& out) {
  std::string body;
  PutWord(body, (out.ok ? 1 : 0) | (out.failed ? 2 : 0), 1);
  PutText(body, out.newHash);
  return Framed(body);
}

std::optional<LobbyPasswordOutcome> DecodeOutcome(std::string_view body) {
  FrameReader r{body};
  LobbyPasswordOutcome out;
  uint64_t flags = 0;
  if (!r.Word(&flags, 1) || flags > 3 || !r.Text(&out.newHash) || !r.rest.empty()) return std::nullopt;
  out.ok = flags & 1;
  out.failed = flags & 2;
  return out;
}

bool ReadFully(int fd, char* at, size_t n) {
  while (n > 0) {
    ssize_t got = ::read(fd, at, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteFully(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// How a hash takes its turns on a core. First at the idle policy: the
// scheduler counts a core that runs only such work as free, so a server thread
// that wakes takes it at once. (A worker at the weakest ordinary priority
// held its core for whole seconds of a login burst while the server's I/O
// thread queued with other threads on the rest: a woken thread goes to a free
// core, or stays with the core it last ran on, and a core busy with even the
// lowest ordinary priority is not free.) On a machine busy with other work an
// idle-policy thread may get no turn for seconds, so a hash not done within
// the patience also starts at the weakest ordinary priority, which still gets
// a share of every scheduling period, and the first outcome answers.
enum class Turn { kIdle, kLowered };
void TakeTurn(Turn turn) {
  sched_param none{};
  if (turn == Turn::kIdle && sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
  // Lowering one's own priority needs no right; where it fails the hash runs as it is.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

// Idle-policy hashes of this process whose job was answered without them and
// that still run: while there is one, the machine is too busy for that
// policy, and a job starts at the weakest ordinary priority at once.
std::atomic<int> gStragglers{0};

}  // namespace

LobbyPasswordOutcome LobbyRunPasswordJobYielding(const LobbyPasswordJob& job, std::chrono::milliseconds patience) {
  struct Race {
    std::mutex m;
    std::condition_variable done;
    std::optional<LobbyPasswordOutcome> out;
    bool idleEnded = false;
    bool idleStraggles = false;   // answered without the idle attempt, which still runs
  };
  auto race = std::make_shared<Race>();
  // Each attempt works on a copy of the job, wiped at its end, and is left to
  // finish on its own: a hash cannot be cut short.
  auto attempt = [&](Turn turn) {
    std::thread([race, job = LobbyPasswordJob(job), turn]() mutable {
      TakeTurn(turn);
      LobbyPasswordOutcome out = LobbyRunPasswordJob(job);
      sodium_memzero(job.password.data(), job.password.size());
      sodium_memzero(job.next.data(), job.next.size());
      std::lock_guard lock(race->m);
      if (!race->out) race->out = std::move(out);
      if (turn == Turn::kIdle) {
        race->idleEnded = true;
        if (race->idleStraggles) --gStragglers;
      }
      race->done.notify_all();
    }).detach();
  };
  std::unique_lock lock(race->m);
  bool idle = gStragglers == 0;
  if (idle) {
    attempt(Turn::kIdle);
    if (race->done.wait_for(lock, patience, [&] { return race->out.has_value(); })) return *race->out;
  }
  attempt(Turn::kLowered);
  race->done.wait(lock, [&] { return race->out.has_value(); });
  if (idle && !race->idleEnded) {
    race->idleStraggles = true;
    ++gStragglers;
  }
  return *race->out;
}

// A worker's life: one job at a time from the channel, its outcome back; it
// ends when the server closes the channel or the server itself ends.
int LobbyHashWorkerMain(int fd) {
  // The server ends a worker by closing its channel.
  signal(SIGTERM, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  prctl(PR_SET_NAME, "lobbyd-hash");
  // Nothing of the server stays open here: a listening socket held by a
  // worker would go on taking connections after the server closed it.
  if (fd > 3) close_range(3, static_cast<unsigned>(fd) - 1, 0);
  close_range(static_cast<unsigned>(fd) + 1, ~0u, 0);
  if (!LobbyPasswordsInit()) return 1;
  std::string body;
  for (;;) {
    std::array<char, 4> head;
    if (!ReadFully(fd, head.data(), head.size())) return 0;
    uint32_t n = 0;
    std::memcpy(&n, head.data(), 4);
    if (n > kFrameMax) return 1;
    body.assign(n, '\0');
    if (!ReadFully(fd, body.data(), n)) return 0;
    std::optional<LobbyPasswordJob> job = DecodeJob(body);
    LobbyPasswordOutcome out;
    out.failed = true;
    if (job) out = LobbyRunPasswordJobYielding(*job);
    sodium_memzero(body.data(), body.size());
    if (job) {
      sodium_memzero(job->password.data(), job->password.size());
      sodium_memzero(job->next.data(), job->next.size());
    }
    if (!WriteFully(fd, EncodeOutcome(out))) return 0;
  }
}

uint32_t LobbyHashProcessBound(uint32_t wanted) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                          : static_cast<int>(std::thread::hardware_concurrency());
  uint32_t most = cores > 2 ? static_cast<uint32_t>(cores - 1) : 1u;
  return std::clamp(wanted, 1u, most);
}

struct LobbyHashProcesses::Child {
  explicit Child(asio::io_context& io) : channel(io) {}
  asio::local::stream_protocol::socket channel;
  int pid = -1;
  std::function<void(LobbyPasswordOutcome)> done;   // the job running, if any
  std::string out;
  std::array<char, 4> head{};
  std::string body;
  bool Busy() const { return static_cast<bool>(done); }
  bool Alive() const { return pid > 0; }
};

// Where no worker program is given (a server run inside another program, as
// tests do), the same work runs on threads of this process, hashing as the
// children do.
struct LobbyHashProcesses::Threads {
  asio::io_context pool;
  asio::executor_work_guard<asio::io_context::executor_type> idle{asio::make_work_guard(pool)};
  std::vector<std::thread> threads;
  std::atomic<bool> stopped{false};
};

LobbyHashProcesses::LobbyHashProcesses(asio::io_context& io, uint32_t wanted, std::string program,
                                       std::function<void(const std::string&)> log)
    : io_(io), program_(std::move(program)), log_(std::move(log)) {
  uint32_t count = LobbyHashProcessBound(wanted);
  if (program_.empty()) {
    threads_ = std::make_unique<Threads>();
    for (uint32_t i = 0; i < count; ++i)
      threads_->threads.emplace_back([t = threads_.get()] { t->pool.run(); });
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    children_.push_back(std::make_unique<Child>(io_));
    Spawn(*children_.back());
  }
}

LobbyHashProcesses::~LobbyHashProcesses() { Join(); }

size_t LobbyHashProcesses::Processes() const { return threads_ ? threads_->threads.size() : children_.size(); }

// A worker is the worker program started at once by posix_spawn: a fork's
// child in a server of several threads could wait forever on a lock (the
// allocator's, say) that another thread held at the fork. Only the channel
// passes to it. It starts a process group of its own, away from the
// terminal's signals, but stays in the server's session: where the kernel
// groups sessions for scheduling, the server and its workers then share one
// group, inside which the workers' low priority yields to the server's threads
// (in a session of their own they would weigh as much as the server's whole
// group, whatever their priority).
bool LobbyHashProcesses::Spawn(Child& c) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    log_(std::string("password worker: no channel: ") + std::strerror(errno));
    return false;
  }
  // The channel moves to its fixed place by dup2, which clears close-on-exec
  // only when the two descriptors differ.
  int err = 0;
  if (fds[1] == kWorkerChannelFd) {
    int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, kWorkerChannelFd + 1);
    if (moved < 0) err = errno;
    ::close(fds[1]);
    fds[1] = moved;
  }
  pid_t pid = -1;
  if (err == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kWorkerChannelFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kWorkerChannelFd + 1);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string fdText = std::to_string(kWorkerChannelFd);
    char* argv[] = {program_.data(), const_cast<char*>("--hash-worker"), fdText.data(), nullptr};
    err = posix_spawn(&pid, program_.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
  }
  if (err != 0) {
    log_("password worker: cannot start " + program_ + ": " + std::strerror(err));
    ::close(fds[0]);
    return false;
  }
  asio::error_code ec;
  c.channel.assign(asio::local::stream_protocol(), fds[0], ec);
  c.pid = pid;
  return true;
}

void LobbyHashProcesses::Run(LobbyPasswordJob job, std::function<void(LobbyPasswordOutcome)> done) {
  if (stopped_) return;
  if (threads_) {
    // The guard keeps the I/O thread's loop running until the outcome is back.
    asio::post(threads_->pool, [this, job = std::move(job), done = std::move(done),
                                busy = asio::make_work_guard(io_)]() mutable {
      if (threads_->stopped) return;
      LobbyPasswordOutcome out = LobbyRunPasswordJobYielding(job);
      sodium_memzero(job.password.data(), job.password.size());
      sodium_memzero(job.next.data(), job.next.size());
      asio::post(io_, [done = std::move(done), out = std::move(out)]() mutable { done(std::move(out)); });
    });
    return;
  }
  queue_.emplace_back(std::move(job), std::move(done));
  Dispatch();
}

void LobbyHashProcesses::After(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto timer = std::make_shared<asio::steady_timer>(io_, delay);
  timer->async_wait([timer, fn = std::move(fn)](const asio::error_code&) { fn(); });
}

void LobbyHashProcesses::Dispatch() {
  // With no child left, what waits fails at once rather than never.
  if (std::none_of(children_.begin(), children_.end(), [](auto& c) { return c->Alive(); })) {
    auto waiting = std::move(queue_);
    queue_.clear();
    for (auto& [job, done] : waiting) done(LobbyPasswordOutcome{false, true, {}});
    return;
  }
  for (auto& child : children_) {
    if (queue_.empty()) return;
    Child& c = *child;
    if (!c.Alive() || c.Busy()) continue;
    auto [job, done] = std::move(queue_.front());
    queue_.pop_front();
    c.done = std::move(done);
    c.out = EncodeJob(job);
    sodium_memzero(job.password.data(), job.password.size());
    sodium_memzero(job.next.data(), job.next.size());
    // A handler that finds its child gone was cancelled by `Join`.
    asio::async_write(c.channel, asio::buffer(c.out), [this, &c](const asio::error_code& ec, size_t) {
      sodium_memzero(c.out.data(), c.out.size());
      if (!c.Alive()) return;
      if (ec) return Lost(c, ec.message());
      asio::async_read(c.channel, asio::buffer(c.head), [this, &c](const asio::error_code& ec, size_t) {
        if (!c.Alive()) return;
        if (ec) return Lost(c, ec.message());
        uint32_t n = 0;
        std::memcpy(&n, c.head.data(), 4);
        if (n > kFrameMax) return Lost(c, "an answer of " + std::to_string(n) + " bytes");
        c.body.assign(n, '\0');
        asio::async_read(c.channel, asio::buffer(c.body), [this, &c](const asio::error_code& ec, size_t) {
          if (!c.Alive()) return;
          if (ec) return Lost(c, ec.message());
          std::optional<LobbyPasswordOutcome> out = DecodeOutcome(c.body);
          if (!out) return Lost(c, "an answer that does not read");
          auto done = std::move(c.done);
          c.done = nullptr;
          Dispatch();
          done(std::move(*out));
        });
      });
    });
  }
}

// A child that died or spoke wrongly: its job fails, and another takes its
// place unless the server is stopping.
void LobbyHashProcesses::Lost(Child& c, const std::string& why) {
  log_("password worker " + std::to_string(c.pid) + ": " + why + "; " + (stopped_ ? "ended" : "starting another"));
  asio::error_code ec;
  c.channel.close(ec);
  c.channel = asio::local::stream_protocol::socket(io_);
  if (waitpid(c.pid, nullptr, WNOHANG) != c.pid) exited_.push_back(c.pid);
  c.pid = -1;
  auto done = std::move(c.done);
  c.done = nullptr;
  if (!stopped_) Spawn(c);
  Dispatch();
  if (done) done(LobbyPasswordOutcome{false, true, {}});
}

void LobbyHashProcesses::Stop() {
  stopped_ = true;
  queue_.clear();
  if (threads_) threads_->stopped = true;
}

void LobbyHashProcesses::Join() {
  Stop();
  if (threads_) {
    threads_->idle.reset();
    for (std::thread& t : threads_->threads)
      if (t.joinable()) t.join();
  }
  for (auto& c : children_) {
    asio::error_code ec;
    c->channel.close(ec);
    if (c->Alive()) exited_.push_back(c->pid);
    c->pid = -1;
    c->done = nullptr;
  }
  for (int pid : exited_)
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  exited_.clear();
}
