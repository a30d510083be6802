/*
 * Starts, holds and ends the single game thread around one shared state record. The entry installs
 * the suspension gate, runs the program and reports its end through `finished` and the condition
 * variable. At exit the window thread requests a stop through the gate, waits a bounded time for
 * that report and only then joins.
 */
#include "game/shell/game_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "game/media/music_control.h"
#include "platform/clock/wait_gate.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/services/window_requests.h"

namespace {

struct GameThreadState {
  std::thread thread;
  std::unique_ptr<plat::SuspensionGate> gate;
  std::thread::id id;
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
};

GameThreadState gState;
GameThreadProgram gTestProgram = nullptr;
GameThreadProgram gOwnProgram = nullptr;

void GameThreadEntry(plat::SuspensionGate* gate) {
  plat::ScopedWaitGate install(gate);
  try {
    GameThread();
  } catch (const GameThreadStop&) {
    // The one way out from any depth.
  }
  // Reached after a normal return as well as after a stop, so the flag drops on both paths.
  gAppContext.gameThreadRunning.store(false, std::memory_order_release);
  std::lock_guard lock(gState.mutex);
  gState.finished = true;
  gState.changed.notify_all();
}

}  // namespace

void SetGameThreadProgram(GameThreadProgram program) { gTestProgram = program; }

bool StartGameThread(GameThreadProgram own) {
  // A thread that has finished but is not yet joined still counts as joinable, so a new start
  // fails until GameThreadTerminateAtExit has succeeded.
  if (gState.thread.joinable()) return false;
  gOwnProgram = own;
  gState.gate = std::make_unique<plat::SuspensionGate>();
  {
    std::lock_guard lock(gState.mutex);
    gState.finished = false;
  }
  // Set before the thread exists: a program that ends at once clears the flag itself, and setting
  // it afterwards would leave it true with nothing running.
  gAppContext.gameThreadRunning.store(true, std::memory_order_release);
  try {
    gState.thread = std::thread(GameThreadEntry, gState.gate.get());
  } catch (const std::system_error&) {
    gAppContext.gameThreadRunning.store(false, std::memory_order_release);
    gState.gate.reset();
    return false;
  }
  gState.id = gState.thread.get_id();
  return true;
}

void GameThread() {
  // Written before the thread started, read only on it.
  if (GameThreadProgram program = gTestProgram ? gTestProgram : gOwnProgram) program();
  MusicControllerShutdown();
  MainWindowClose();
}

void GameThreadExit() {
  gAppContext.gameThreadRunning.store(false, std::memory_order_release);
  throw GameThreadStop{};
}

void GameThreadAbort() {
  MusicControllerShutdown();
  MainWindowClose();
  GameThreadExit();
}

void GameThreadSuspend() {
  if (gState.gate) gState.gate->Suspend();
}

void GameThreadResume() {
  if (gState.gate) gState.gate->Resume();
}

bool GameThreadTerminateAtExit(std::chrono::milliseconds bound) {
  if (!gState.thread.joinable()) return true;
  gState.gate->RequestStop();
  {
    std::unique_lock lock(gState.mutex);
    // The predicate covers a thread that finished before the wait began. On a timeout the thread
    // and its gate stay in place, so the call can be repeated.
    if (!gState.changed.wait_for(lock, bound, [] { return gState.finished; })) return false;
  }
  gState.thread.join();
  gState.gate.reset();
  gState.id = std::thread::id();
  gAppContext.gameThreadRunning.store(false, std::memory_order_release);
  return true;
}

bool GameThreadExists() { return gState.thread.joinable(); }

bool OnGameThread() { return gState.thread.joinable() && std::this_thread::get_id() == gState.id; }

plat::SuspensionGate* GameThreadGate() { return gState.gate.get(); }
