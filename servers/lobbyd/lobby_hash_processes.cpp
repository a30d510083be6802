#include "servers/lobbyd/lobby_hash_processes.h"

#include <asio.hpp>
#include <sodium.h>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// How much lower than the I/O thread the children run: a burst of logins
// fills every child for seconds, and the requests that hash nothing must not
// wait behind it for a turn on a core.
constexpr int kHashChildNice = 10;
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

// A child's life: one job at a time from the channel, its outcome back; it
// ends when the server closes the channel or the server itself ends.
[[noreturn]] void ServeChannel(int fd) {
  // The server's own signal handlers write to descriptors closed below; the
  // server ends a child by closing its channel.
  signal(SIGTERM, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  prctl(PR_SET_NAME, "lobbyd-hash");
  // A session of its own: where the scheduler shares the processors between
  // sessions first, a storm of hashes then spends the children's share, not
  // the server's, and the I/O thread keeps its turn.
  setsid();
  setpriority(PRIO_PROCESS, 0, kHashChildNice);
  // Nothing of the server stays open here: a listening socket held by a child
  // would go on taking connections after the server closed it.
  if (fd > 3) close_range(3, static_cast<unsigned>(fd) - 1, 0);
  close_range(static_cast<unsigned>(fd) + 1, ~0u, 0);
  std::string body;
  for (;;) {
    std::array<char, 4> head;
    if (!ReadFully(fd, head.data(), head.size())) _exit(0);
    uint32_t n = 0;
    std::memcpy(&n, head.data(), 4);
    if (n > kFrameMax) _exit(1);
    body.assign(n, '\0');
    if (!ReadFully(fd, body.data(), n)) _exit(0);
    std::optional<LobbyPasswordJob> job = DecodeJob(body);
    LobbyPasswordOutcome out;
    out.failed = true;
    if (job) out = LobbyRunPasswordJob(*job);
    sodium_memzero(body.data(), body.size());
    if (job) {
      sodium_memzero(job->password.data(), job->password.size());
      sodium_memzero(job->next.data(), job->next.size());
    }
    if (!WriteFully(fd, EncodeOutcome(out))) _exit(0);
  }
}

}  // namespace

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

LobbyHashProcesses::LobbyHashProcesses(asio::io_context& io, uint32_t wanted,
                                       std::function<void(const std::string&)> log)
    : io_(io), log_(std::move(log)) {
  for (uint32_t i = 0; i < LobbyHashProcessBound(wanted); ++i) {
    children_.push_back(std::make_unique<Child>(io_));
    Spawn(*children_.back());
  }
}

LobbyHashProcesses::~LobbyHashProcesses() { Join(); }

bool LobbyHashProcesses::Spawn(Child& c) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    log_(std::string("password worker: no channel: ") + std::strerror(errno));
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) ServeChannel(fds[1]);
  ::close(fds[1]);
  if (pid < 0) {
    log_(std::string("password worker: cannot start: ") + std::strerror(errno));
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
}

void LobbyHashProcesses::Join() {
  stopped_ = true;
  queue_.clear();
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
