/*
 * Tests three independent services: a lock by name that lets one holder in at a time, starting a
 * program directly from a list of arguments, and fitting the desktop picture into a window. The
 * first two work on real system resources, so they use the process id or a temporary directory to
 * keep runs apart. The letterbox tests are pure arithmetic, checking the fitted rectangle first
 * and then the mapping of points through it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/win/run_program.h"
#include "platform/win/single_instance.h"
#include "testsupport/temp_game_dir.h"

namespace {

using plat::SingleInstanceLock;

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  // The process id keeps test runs going on at the same time from refusing each other. The name
  // also holds spaces and bytes outside ASCII.
  const std::string name = "fenhold test lock \xC7\xD1 " + std::to_string(::getpid());
  SingleInstanceLock first;
  ASSERT_EQ(first.Acquire(name), SingleInstanceLock::Result::Held);
  SingleInstanceLock second;
  EXPECT_EQ(second.Acquire(name), SingleInstanceLock::Result::AlreadyRunning);
  SingleInstanceLock other;
  EXPECT_EQ(other.Acquire(name + " other"), SingleInstanceLock::Result::Held) << "names are told apart";
  first.Release();
  // The same object that was refused can try again, and gets the lock once the first has let go.
  EXPECT_EQ(second.Acquire(name), SingleInstanceLock::Result::Held);
}

TEST(SingleInstance, ANameLongerThanTheAddressStillLocks) {
  const std::string name(300, 'x');
  SingleInstanceLock first, second;
  ASSERT_EQ(first.Acquire(name + std::to_string(::getpid())), SingleInstanceLock::Result::Held);
  // However a long name is made to fit, equal names must still end up at the same lock.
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
    // RunProgram hands back a process id, not a result, so the file can be expected only after the
    // program has exited. The wait also reaps the child.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(target)) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  // A relative name, so this looks in the working directory, where a shell expanding $(touch
  // pwned2) would have left the file.
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST(RunProgram, AMissingProgramIsReportedNotStarted) {
  std::string error;
  // The failure to start comes back from the call itself, with a text in `error`. An empty
  // argument list is refused as well.
  EXPECT_FALSE(plat::RunProgram({"/nonexistent/update.exe", "x"}, nullptr, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(plat::RunProgram({}, nullptr, &error));
}

}  // namespace

#include "platform/win/letterbox.h"

namespace {

TEST(Letterbox, AWholeFactorWhenTheWindowHoldsOneElseTheLargestCentredRectangleOfItsShape) {
  struct Case {
    int ww, wh, dw, dh;
    plat::Rect target;
    int factor;  // 0: scaled smoothly
  };
  // A factor of 1 appears only for an exact fit; between 1 and 2 the picture is scaled smoothly.
  // For 1920 x 1080 the height limits the scale to 1080 / 600 = 1.8, so the width is 1440 and 240
  // is left on each side. For 2560 x 1440 the scale could be 2.4, so factor 2 is used: 1600 x 1200
  // with margins of 480 and 120.
  const Case cases[] = {
      {800, 600, 800, 600, {0, 0, 800, 600}, 1},          {1920, 1080, 800, 600, {240, 0, 1680, 1080}, 0},
      {1024, 1280, 800, 600, {0, 256, 1024, 1024}, 0},    {1024, 768, 800, 600, {0, 0, 1024, 768}, 0},
      {1366, 768, 800, 600, {171, 0, 1195, 768}, 0},      {1600, 1200, 800, 600, {0, 0, 1600, 1200}, 2},
      {1600, 1200, 640, 480, {160, 120, 1440, 1080}, 2},  {2560, 1440, 800, 600, {480, 120, 2080, 1320}, 2},
      {640, 480, 800, 600, {0, 0, 640, 480}, 0},
  };
  for (const Case& c : cases) {
    plat::Letterbox box = plat::Letterbox::Fit(c.ww, c.wh, c.dw, c.dh);
    EXPECT_EQ(box.factor, c.factor) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.target.left, c.target.left) << c.ww << "x" << c.wh;
    EXPECT_EQ(box.target.top, c.target.top);
    EXPECT_EQ(box.target.right, c.target.right);
    EXPECT_EQ(box.target.bottom, c.target.bottom);
  }
}

TEST(Letterbox, PointerPositionsMapBackToDesktopPixels) {
  plat::Letterbox box = plat::Letterbox::Fit(1920, 1080, 800, 600);  // 1.8 window pixels a desktop pixel
  struct Case {
    plat::Point window, desktop;
  };
  // Positions are taken from the picture's left edge at 240 and rounded down: 242 gives 2 / 1.8 =
  // 1.1, so 1, and 500 gives 277. Points in the margins or outside the window go to the nearest
  // edge, as 1919 does to 799 and -5 to 0.
  const Case cases[] = {
      {{240, 0}, {0, 0}},       {{241, 1}, {0, 0}},      {{242, 2}, {1, 1}},   {{1679, 1079}, {799, 599}},
      {{0, 500}, {0, 277}},     {{1919, -5}, {799, 0}},  {{960, 540}, {400, 300}},
  };
  for (const Case& c : cases) {
    plat::Point p = box.ToDesktop(c.window);
    EXPECT_EQ(p.x, c.desktop.x) << c.window.x << "," << c.window.y;
    EXPECT_EQ(p.y, c.desktop.y) << c.window.x << "," << c.window.y;
  }
  for (plat::Point d : {plat::Point{0, 0}, plat::Point{400, 300}, plat::Point{799, 599}}) {
    // The way back must hit the same pixel. 799 * 1.8 is 1438.2; cut to 1438 it would return as
    // 798, so ToWindow has to give a position inside the desktop pixel, such as 1439.
    plat::Point back = box.ToDesktop(box.ToWindow(d));
    EXPECT_EQ(back.x, d.x);
    EXPECT_EQ(back.y, d.y);
  }
}

}  // namespace
