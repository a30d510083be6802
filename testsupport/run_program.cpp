#include "testsupport/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The streams go to files (no pipe can fill up while the test waits); their
// names are returned in `outName` and `errName`. The child's pid, or -1.
// The child is started by posix_spawn, which shares the test's memory until
// the program runs instead of copying its page tables as fork() would: a
// test under the address sanitizer maps hundreds of megabytes, and a
// display test starts its tools a few hundred times.
pid_t Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& folder, const ProgramEnvironment& environment, std::string& outName,
            std::string& errName) {
  char outTemplate[] = "/tmp/fen_run_out_XXXXXX";
  char errTemplate[] = "/tmp/fen_run_err_XXXXXX";
  // Close-on-exec: only the child's copies on 1 and 2 reach the program,
  // and no other program started meanwhile holds them.
  const int out = mkostemp(outTemplate, O_CLOEXEC);
  const int err = mkostemp(errTemplate, O_CLOEXEC);
  if (out >= 0) outName = outTemplate;
  if (err >= 0) errName = errTemplate;
  if (out < 0 || err < 0) {
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    return -1;
  }

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    if (environment.count(name) == 0) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) {
    if (value) env.push_back(name + "=" + *value);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::fflush(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out);
  close(err);
  return pid;
}

// The status a shell gives a program it cannot run.
constexpr int kCannotRun = 127;

int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Collects the streams and removes their files.
void Collect(ProgramRun& run, const std::string& outName, const std::string& errName) {
  if (!outName.empty()) {
    run.out = ReadAll(outName);
    unlink(outName.c_str());
  }
  if (!errName.empty()) {
    run.err = ReadAll(errName);
    unlink(errName.c_str());
  }
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const ProgramEnvironment& environment) {
  ProgramRun run;
  std::string outName, errName;
  const pid_t pid = Start(program, arguments, folder, environment, outName, errName);
  int status = 0;
  if (pid < 0) run.status = kCannotRun;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) run.status = StatusOf(status);
  Collect(run, outName, errName);
  return run;
}

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& folder, const ProgramEnvironment& environment) {
  pid_ = Start(program, arguments, folder, environment, outName_, errName_);
  if (pid_ < 0) status_ = kCannotRun;
}

BackgroundProgram::~BackgroundProgram() { Stop(); }

bool BackgroundProgram::Running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = StatusOf(status);
  return false;
}

std::string BackgroundProgram::OutputSoFar() const { return outName_.empty() ? std::string() : ReadAll(outName_); }

ProgramRun BackgroundProgram::Stop(int signal) {
  ProgramRun run;
  if (pid_ > 0 && Running()) {
    kill(pid_, signal);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) status_ = StatusOf(status);
  }
  if (status_) run.status = *status_;
  Collect(run, outName_, errName_);
  outName_.clear();
  errName_.clear();
  return run;
}

std::filesystem::path FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace testsupport
