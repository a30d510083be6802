#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/win/run_program.h"
#include "platform/win/single_instance.h"
#include "testsupport/temp_game_dir.h"

namespace {

using plat::SingleInstanceLock;

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  const std::string name = "fenhold test lock \xC7\xD1 " + std::to_string(::getpid());
  SingleInstanceLock first;
  ASSERT_EQ(first.Acquire(name), SingleInstanceLock::Result::Held);
  SingleInstanceLock second;
  EXPECT_EQ(second.Acquire(name), SingleInstanceLock::Result::AlreadyRunning);
  SingleInstanceLock other;
  EXPECT_EQ(other.Acquire(name + " other"), SingleInstanceLock::Result::Held) << "names are told apart";
  first.Release();
  EXPECT_EQ(second.Acquire(name), SingleInstanceLock::Result::Held);
}

TEST(SingleInstance, ANameLongerThanTheAddressStillLocks) {
  const std::string name(300, 'x');
  SingleInstanceLock first, second;
  ASSERT_EQ(first.Acquire(name + std::to_string(::getpid())), SingleInstanceLock::Result::Held);
  EXPECT_EQ(second.Acquire(name + std::to_string(::getpid())), SingleInstanceLock::Result::AlreadyRunning);
}

TEST(RunProgram, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  testsupport::TempGameDir dir;
  // Every byte of these would mean something to a shell.
  const std::vector<std::string> names = {"a b", "x; touch pwned", "$(touch pwned2)", "`id`", "q'\"*"};
  for (const std::string& n : names) {
    std::filesystem::path target = dir.path() / n;
    pid_t pid = 0;
    std::string error;
    ASSERT_TRUE(plat::RunProgram({"/usr/bin/touch", target.string()}, &pid, &error)) << error;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(target)) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST(RunProgram, AMissingProgramIsReportedNotStarted) {
  std::string error;
  EXPECT_FALSE(plat::RunProgram({"/nonexistent/update.exe", "x"}, nullptr, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(plat::RunProgram({}, nullptr, &error));
}

}  // namespace
