// Password work in lobbyd's child processes: every kind of job answered as
// the same work in this process answers it, a child that dies replaced, and
// nothing of the server held open by the children.
#include "servers/lobbyd/lobby_hash_processes.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <asio.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <sstream>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/tests/lobbyd_program.h"

namespace {

const LobbyHashCosts kQuick{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
const LobbyHashCosts kOther{crypto_pwhash_OPSLIMIT_MIN + 1, crypto_pwhash_MEMLIMIT_MIN};

// Runs `io` until `n` outcomes have come.
std::vector<LobbyPasswordOutcome> RunJobs(asio::io_context& io, LobbyHashProcesses& work,
                                          const std::vector<LobbyPasswordJob>& jobs) {
  std::vector<LobbyPasswordOutcome> outcomes(jobs.size());
  size_t left = jobs.size();
  for (size_t i = 0; i < jobs.size(); ++i)
    work.Run(jobs[i], [&, i](LobbyPasswordOutcome out) {
      outcomes[i] = std::move(out);
      if (--left == 0) io.stop();
    });
  io.restart();
  io.run_for(std::chrono::seconds(60));
  EXPECT_EQ(left, 0u);
  return outcomes;
}

// The children of this thread, as the kernel lists them.
std::vector<pid_t> Children() {
  std::ifstream in("/proc/self/task/" + std::to_string(gettid()) + "/children");
  std::vector<pid_t> pids;
  for (pid_t p; in >> p;) pids.push_back(p);
  return pids;
}

// What /proc/PID/task/TID/stat says of a task's grouping and scheduling.
struct TaskStat {
  pid_t group = 0, session = 0;
  int policy = -1;
  int nice = 0;
};
// A task that ends between the listing and the read (its file then fails
// with "no such process") reads as one with no policy.
TaskStat ReadTaskStat(const std::string& path) {
  TaskStat t;
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    char chunk[1024];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
  }
  // The name, in brackets, may hold blanks: fields are counted after it.
  const size_t name = text.rfind(')');
  if (name == std::string::npos || name + 2 > text.size()) return t;
  std::istringstream fields(text.substr(name + 2));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
  if (f.size() < 39) return t;
  t.group = std::stoi(f[2]);
  t.session = std::stoi(f[3]);
  t.nice = std::stoi(f[16]);
  t.policy = std::stoi(f[38]);
  return t;
}

TEST(LobbyHashProcesses, AnswersEveryKindOfJobAsTheWorkItself) {
  ASSERT_TRUE(LobbyPasswordsInit());
  std::string stored = LobbyHashPassword("secret", kQuick);
  std::string otherCosts = LobbyHashPassword("secret", kOther);
  struct Case {
    const char* what;
    LobbyPasswordJob job;
    bool ok;
    const char* verifies;   // the new hash checks against this; null: no new hash
  };
  const Case cases[] = {
      {"make", {LobbyPasswordJob::kMake, {}, "fresh", {}, kQuick}, true, "fresh"},
      {"check, right", {LobbyPasswordJob::kCheck, stored, "secret", {}, kQuick}, true, nullptr},
      {"check, wrong", {LobbyPasswordJob::kCheck, stored, "guess", {}, kQuick}, false, nullptr},
      {"check, no hash", {LobbyPasswordJob::kCheck, {}, "secret", {}, kQuick}, false, nullptr},
      {"renew, same costs", {LobbyPasswordJob::kCheckAndRenew, stored, "secret", {}, kQuick}, true, nullptr},
      {"renew, other costs", {LobbyPasswordJob::kCheckAndRenew, otherCosts, "secret", {}, kQuick}, true, "secret"},
      {"renew, wrong", {LobbyPasswordJob::kCheckAndRenew, otherCosts, "guess", {}, kQuick}, false, nullptr},
      {"replace, right", {LobbyPasswordJob::kCheckAndReplace, stored, "secret", "newer", kQuick}, true, "newer"},
      {"replace, wrong", {LobbyPasswordJob::kCheckAndReplace, stored, "guess", "newer", kQuick}, false, nullptr},
  };
  std::vector<LobbyPasswordJob> jobs;
  for (const Case& c : cases) jobs.push_back(c.job);
  // The worker program, and the threads that stand in where none is given.
  for (const std::string& program : {LobbydProgram(), std::string()}) {
    SCOPED_TRACE(!program.empty() ? "worker processes" : "threads");
    asio::io_context io;
    LobbyHashProcesses work(io, 2, program, [](const std::string&) {});
    EXPECT_EQ(Children().size(), !program.empty() ? work.Processes() : 0u);
    std::vector<LobbyPasswordOutcome> outcomes = RunJobs(io, work, jobs);
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].what);
      EXPECT_EQ(outcomes[i].ok, cases[i].ok);
      EXPECT_FALSE(outcomes[i].failed);
      EXPECT_EQ(outcomes[i].newHash.empty(), cases[i].verifies == nullptr);
      if (cases[i].verifies) {
        EXPECT_TRUE(LobbyCheckPassword(outcomes[i].newHash, cases[i].verifies));
        EXPECT_FALSE(LobbyHashNeedsRenewal(outcomes[i].newHash, kQuick));
      }
      // The same work here gives the same verdict.
      EXPECT_EQ(LobbyRunPasswordJob(cases[i].job).ok, cases[i].ok);
    }
  }
}

TEST(LobbyHashProcesses, AChildThatDiesFailsItsJobAndIsReplaced) {
  ASSERT_TRUE(LobbyPasswordsInit());
  asio::io_context io;
  std::vector<std::string> log;
  LobbyHashProcesses work(io, 1, LobbydProgram(), [&](const std::string& line) { log.push_back(line); });
  std::vector<pid_t> before = Children();
  ASSERT_EQ(before.size(), 1u);
  // The child runs the worker program afresh, not a copy of this process
  // that could wait on a lock another thread held when it was made.
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(before[0]) + "/exe"),
            std::filesystem::canonical(LobbydProgram()));
  // A job slow enough to be running when its child is killed.
  LobbyPasswordJob slow{LobbyPasswordJob::kMake, {}, "slow", {}, {crypto_pwhash_OPSLIMIT_MAX / 8, kQuick.memory}};
  std::optional<LobbyPasswordOutcome> killed;
  work.Run(slow, [&](LobbyPasswordOutcome out) { killed = out; });
  ::kill(before[0], SIGKILL);
  io.run_for(std::chrono::seconds(30));
  ASSERT_TRUE(killed);
  EXPECT_TRUE(killed->failed);
  EXPECT_FALSE(killed->ok);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log[0].find("starting another"), std::string::npos) << log[0];
  std::vector<LobbyPasswordOutcome> after = RunJobs(io, work, {{LobbyPasswordJob::kMake, {}, "again", {}, kQuick}});
  EXPECT_TRUE(after[0].ok);
  EXPECT_NE(Children(), before);
}

TEST(LobbyHashProcesses, ChildrenHoldNoListeningSocketOfTheServer) {
  ASSERT_TRUE(LobbyPasswordsInit());
  asio::io_context io;
  asio::ip::tcp::acceptor listening(io, {asio::ip::make_address("127.0.0.1"), 0});
  uint16_t port = listening.local_endpoint().port();
  LobbyHashProcesses work(io, 1, LobbydProgram(), [](const std::string&) {});
  // A child that answers has closed what it copied from the server.
  EXPECT_TRUE(RunJobs(io, work, {{LobbyPasswordJob::kMake, {}, "pw", {}, kQuick}})[0].ok);
  listening.close();
  asio::ip::tcp::socket probe(io);
  asio::error_code ec;
  probe.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
  EXPECT_EQ(ec, asio::error::connection_refused);
}

TEST(LobbyHashProcesses, StoppedWorkDropsWhatWaitsAndEndsItsChildren) {
  ASSERT_TRUE(LobbyPasswordsInit());
  asio::io_context io;
  int answered = 0;
  {
    LobbyHashProcesses work(io, 1, LobbydProgram(), [](const std::string&) {});
    for (int i = 0; i < 3; ++i) work.Run({LobbyPasswordJob::kMake, {}, "pw", {}, kQuick}, [&](auto) { ++answered; });
    work.Stop();
    work.Run({LobbyPasswordJob::kMake, {}, "late", {}, kQuick}, [&](auto) { ++answered; });
    io.run_for(std::chrono::seconds(30));   // runs dry once the job begun is answered
    work.Join();
    EXPECT_TRUE(Children().empty());
  }
  EXPECT_EQ(answered, 1);
}

// The tasks of process `pid`.
std::vector<TaskStat> Tasks(pid_t pid) {
  std::vector<TaskStat> tasks;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
    tasks.push_back(ReadTaskStat(task.path() / "stat"));
  return tasks;
}

bool AnyTask(const std::vector<pid_t>& pids, const std::function<bool(const TaskStat&)>& wanted) {
  for (pid_t pid : pids)
    for (const TaskStat& t : Tasks(pid))
      if (wanted(t)) return true;
  return false;
}

bool IdlePolicy(const TaskStat& t) { return t.policy == SCHED_IDLE; }
bool LowestOrdinary(const TaskStat& t) { return t.policy == SCHED_OTHER && t.nice == 19; }

// A job that hashes for a good part of a second.
const LobbyPasswordJob kSlowJob{LobbyPasswordJob::kMake, {}, "slow", {}, {200000, crypto_pwhash_MEMLIMIT_MIN}};

// A hash runs at the idle policy, so that the core it keeps busy counts as
// free for the server's threads; the server itself keeps its priority.
// Children stay in the server's session (where sessions are grouped for
// scheduling, one of their own would weigh as much as the server's) but lead
// process groups of their own, away from the terminal's signals.
TEST(LobbyHashProcesses, HashesTakeOnlyCoresNothingElseWants) {
  ASSERT_TRUE(LobbyPasswordsInit());
  for (const std::string& program : {LobbydProgram(), std::string()}) {
    SCOPED_TRACE(!program.empty() ? "worker processes" : "threads");
    asio::io_context io;
    LobbyHashProcesses work(io, 1, program, [](const std::string&) {});
    std::vector<pid_t> hashing = !program.empty() ? Children() : std::vector<pid_t>{getpid()};
    std::optional<LobbyPasswordOutcome> out;
    work.Run(kSlowJob, [&](LobbyPasswordOutcome o) { out = std::move(o); });
    bool idle = false;
    while (!out && !idle) {
      idle = AnyTask(hashing, IdlePolicy);
      io.run_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(idle);
    for (int i = 0; !out && i < 600; ++i) io.run_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(out);
    EXPECT_TRUE(LobbyCheckPassword(out->newHash, "slow"));
    if (!program.empty()) {
      TaskStat t = ReadTaskStat("/proc/" + std::to_string(hashing[0]) + "/stat");
      EXPECT_EQ(t.group, hashing[0]);
      EXPECT_EQ(t.session, getsid(0));
    }
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    EXPECT_LT(getpriority(PRIO_PROCESS, 0), 19);
  }
}

// A hash the idle policy leaves without a turn past the patience (here none)
// also runs at the lowest ordinary priority, which gets a share of every
// scheduling period; the first to end answers.
TEST(LobbyHashProcesses, AHashPastItsPatienceAlsoRunsAtTheLowestOrdinaryPriority) {
  ASSERT_TRUE(LobbyPasswordsInit());
  std::atomic<bool> done{false};
  LobbyPasswordOutcome out;
  std::thread caller([&] {
    out = LobbyRunPasswordJobYielding(kSlowJob, std::chrono::milliseconds(0));
    done = true;
  });
  bool idle = false, lowest = false;
  while (!done && !(idle && lowest)) {
    idle = idle || AnyTask({getpid()}, IdlePolicy);
    lowest = lowest || AnyTask({getpid()}, LowestOrdinary);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  caller.join();
  EXPECT_TRUE(idle);
  EXPECT_TRUE(lowest);
  EXPECT_TRUE(out.ok);
  EXPECT_TRUE(LobbyCheckPassword(out.newHash, "slow"));
  // The attempt that lost ends on its own.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       (AnyTask({getpid()}, IdlePolicy) || AnyTask({getpid()}, LowestOrdinary)) && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(AnyTask({getpid()}, IdlePolicy));
}

TEST(LobbyHashProcesses, CountIsBoundedByTheCoresLessOne) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  uint32_t cores = static_cast<uint32_t>(CPU_COUNT(&set));
  EXPECT_EQ(LobbyHashProcessBound(0), 1u);
  EXPECT_EQ(LobbyHashProcessBound(1), 1u);
  EXPECT_EQ(LobbyHashProcessBound(1000), cores > 2 ? cores - 1 : 1u);
}

}  // namespace
