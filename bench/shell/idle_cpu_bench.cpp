// The processor time fenhold takes while a player does nothing: on the main
// menu, and in a quiet match (the first campaign stage just started), each
// over a few seconds, fenhold running on a private Xvfb display from the
// content set FEN_CONTENT_DIR names. Reported as the share of one core
// (core_share) and against a reference measured in the same run: a thread
// that keeps one core busy for a second (vs_ref = its share / ours, so 20
// means a twentieth of a core). Skips, saying why, without Xvfb, xdotool,
// fenhold beside this program or the content set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/bench_folder.h"
#include "bench/common/game_boot.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/services/game_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kMeasured = seconds(4);

std::optional<fs::path> OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream parts(path ? path : "");
  for (std::string dir; std::getline(parts, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return fs::path(dir) / name;
  return std::nullopt;
}

// A child process with its own environment additions; ended when destroyed.
class Child {
 public:
  Child(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
        const std::vector<std::string>& extraEnv, int stdoutFd = -1) {
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string key = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& extra : extraEnv) replaced |= extra.compare(0, key.size() + 1, key + "=") == 0;
      if (!replaced) envStore.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// The processor time of process `pid` (all its threads), in seconds.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::stringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core that `pid` used over `span` from now.
double CoreShare(pid_t pid, std::chrono::steady_clock::duration span) {
  const double before = ProcessCpuSeconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (ProcessCpuSeconds(pid) - before) / wall;
}

// The reference: the share of a core a spinning thread gets over a second.
double SpinningShare() {
  double share = 0;
  std::thread spin([&] {
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const auto start = std::chrono::steady_clock::now();
    volatile uint64_t turns = 0;
    while (std::chrono::steady_clock::now() - start < seconds(1)) turns = turns + 1;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
    share = cpu / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  spin.join();
  return share;
}

template <class F>
bool WaitFor(F done, std::chrono::steady_clock::duration limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return true;
}

size_t Lines(const fs::path& file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

void IdleProcessorUse(benchmark::State& state) {
  const auto xvfb = OnPath("Xvfb"), xdotool = OnPath("xdotool");
  if (!xvfb || !xdotool) return state.SkipWithError("Xvfb or xdotool is not installed (scripts/install-deps.sh)");
  const fs::path fenhold = fs::read_symlink("/proc/self/exe").parent_path() / "fenhold";
  if (!fs::exists(fenhold)) return state.SkipWithError("no fenhold beside the benchmark (make bench builds it)");
  const fs::path content = bench::BenchContentDir();
  if (!fs::is_regular_file(content / "VK7_01.QVC"))
    return state.SkipWithError("no content set: run make content, or set FEN_CONTENT_DIR");

  for (auto _ : state) {
    bench::BenchFolder folder;
    for (const auto& entry : fs::directory_iterator(content))
      if (entry.path().extension() == ".QVC" || entry.path().filename() == "Maps")
        fs::create_symlink(entry.path(), folder.path() / entry.path().filename());
    // Not the first start: no opening movies.
    SetupDataReset();
    gSetupData.runCount = 3;
    if (!SetupDataWrite()) return state.SkipWithError("the setup file could not be written");
    const fs::path home = folder.path() / "home";
    fs::create_directories(home / "config");

    // Xvfb tells its display number on its standard output, a pipe here.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return state.SkipWithError("no pipe");
    Child server(*xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset", "-r"},
                 folder.path(), {}, pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    {
      pollfd readable{pipeFds[0], POLLIN, 0};
      char c = 0;
      while (number.find('\n') == std::string::npos && poll(&readable, 1, 60000) > 0 && read(pipeFds[0], &c, 1) == 1)
        number += c;
      close(pipeFds[0]);
    }
    if (number.find('\n') == std::string::npos) return state.SkipWithError("Xvfb could not start a display");
    const std::string display = ":" + number.substr(0, number.find('\n'));

    const fs::path ticks = folder.path() / "ticks.log";
    Child game(fenhold, {}, folder.path(),
               {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + home.string(),
                "XDG_CONFIG_HOME=" + (home / "config").string(), "SDL_AUDIODRIVER=dummy",
                "FEN_TICK_LOG=" + ticks.string()});
    const auto xdo = [&](const std::vector<std::string>& args) {
      Child run(*xdotool, args, folder.path(), {"DISPLAY=" + display});
      int status = 0;
      if (run.pid() > 0) waitpid(run.pid(), &status, 0);
    };

    // The main menu: boot has run its steps (the run counter counted) and
    // the menu has had time to come up; then nothing happens.
    const bool booted = WaitFor(
        [&] {
          ScopedGameFolder in(folder.path());
          return (SetupDataRead() && gSetupData.runCount > 3) || !game.Running();
        },
        seconds(120));
    if (!booted || !game.Running()) return state.SkipWithError("fenhold did not boot");
    std::this_thread::sleep_for(seconds(8));
    xdo({"mousemove", "799", "599"});
    std::this_thread::sleep_for(seconds(1));
    const double menu = CoreShare(game.pid(), kMeasured);

    // The first campaign stage from the single-player page, started from its
    // briefing; once its ticks run, the player does nothing.
    xdo({"key", "s"});
    std::this_thread::sleep_for(seconds(3));
    xdo({"mousemove", "200", "401", "click", "1"});
    std::this_thread::sleep_for(seconds(8));
    xdo({"key", "s"});
    if (!WaitFor([&] { return Lines(ticks) > 100 || !game.Running(); }, seconds(120)) || !game.Running())
      return state.SkipWithError("no campaign stage ran");
    xdo({"mousemove", "600", "460"});
    std::this_thread::sleep_for(seconds(2));
    const double match = CoreShare(game.pid(), kMeasured);

    const double reference = SpinningShare();
    state.SetIterationTime(std::chrono::duration<double>(kMeasured).count() * 2);
    state.counters["menu_core_share"] = menu;
    state.counters["match_core_share"] = match;
    state.counters["menu_vs_ref"] = reference / std::max(menu, 1e-6);
    state.counters["vs_ref"] = reference / std::max(match, 1e-6);
    std::printf("idle processor use: main menu %.1f %% of a core, quiet match %.1f %% (a spinning thread %.1f %%)\n",
                menu * 100, match * 100, reference * 100);
  }
}

}  // namespace

BENCHMARK(IdleProcessorUse)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
