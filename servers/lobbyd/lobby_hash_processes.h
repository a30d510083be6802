// Password work in child processes of lower priority, answered on the I/O
// thread. Processes rather than threads: argon2id maps and unmaps tens of
// megabytes for every hash, and in threads of the server those calls hold the
// address space's map lock, on which the I/O thread's own allocations then
// wait behind a worker the scheduler keeps waiting. A child has an address
// space, and so a map lock, of its own. Each child is the worker program
// (lobbyd in its worker mode) started afresh, never a bare fork of the server.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "servers/lobbyd/lobby_passwords.h"

namespace asio {
class io_context;
}

class LobbyHashProcesses final : public LobbyWork {
 public:
  // Starts the children at once: `program --hash-worker FD` each. With no
  // program, the work runs on as many threads of this process instead.
  // `wanted` is bounded by `LobbyHashProcessBound`.
  LobbyHashProcesses(asio::io_context& io, uint32_t wanted, std::string program,
                     std::function<void(const std::string&)> log);
  ~LobbyHashProcesses() override;
  LobbyHashProcesses(const LobbyHashProcesses&) = delete;
  LobbyHashProcesses& operator=(const LobbyHashProcesses&) = delete;

  // On the I/O thread; `done` runs there too. Jobs start in the order given,
  // each on the first idle child.
  void Run(LobbyPasswordJob job, std::function<void(LobbyPasswordOutcome)> done) override;
  void After(std::chrono::milliseconds delay, std::function<void()> fn) override;
  // Jobs not begun are dropped, and later ones too; those running finish.
  void Stop();
  // Ends the children once their current job is done; waits for them.
  void Join();
  // The children, or the threads where no program was given.
  size_t Processes() const;

 private:
  struct Child;
  struct Threads;
  bool Spawn(Child& c);
  void Dispatch();
  void Lost(Child& c, const std::string& why);

  asio::io_context& io_;
  std::string program_;
  std::unique_ptr<Threads> threads_;
  std::function<void(const std::string&)> log_;
  std::vector<std::unique_ptr<Child>> children_;
  std::deque<std::pair<LobbyPasswordJob, std::function<void(LobbyPasswordOutcome)>>> queue_;
  std::vector<int> exited_;   // children whose channel broke, not yet reaped
  bool stopped_ = false;
};

// The children a server may run: `wanted`, at most the usable cores less one
// (the I/O thread's), at least one.
uint32_t LobbyHashProcessBound(uint32_t wanted);

// Runs `job` as the workers run it: on a thread of the idle policy, and when
// that has not answered within `patience`, on one more at the weakest ordinary
// priority; the first outcome is returned. A login hash takes 0.1-0.2 s on a
// free core.
LobbyPasswordOutcome LobbyRunPasswordJobYielding(const LobbyPasswordJob& job,
                                                 std::chrono::milliseconds patience = std::chrono::seconds(2));

// The worker program's main: serves jobs on channel `fd` until it closes.
int LobbyHashWorkerMain(int fd);
