/*
 * Runs whole pack lists from disk through RunPackList and checks what is reported and which
 * outputs exist. Failures carry the list's name and a line number counted from 1.
 */
#include "tools/qvz/core/pack_list_run.h"

#include <gtest/gtest.h>

#include "tools/qvz/core/tests/qvz_test_support.h"

namespace {

class PackListRunTest : public qvztest::QvzFolderTest {};

TEST_F(PackListRunTest, ReportsWhatFailed) {
  Write("a.bin", "aaa");
  Write("good.qvl", "/zip out.qvc\r\na.bin\r\n/wrtnow\r\n");
  Write("bad.qvl", "/qvz out.qvz\r\na.bin\r\nnone.spz\r\n/wrtnow\r\n");
  Write("asks.qvl", "a.bin\r\n/qvc\r\n");

  const PackListRun good = RunPackList("good.qvl");
  EXPECT_TRUE(good.Succeeded());
  EXPECT_EQ(qvztest::HeaderOf(Read("out.qvc")).usedCount, 1u);

  const PackListRun bad = RunPackList("bad.qvl");
  EXPECT_TRUE(bad.opened);
  EXPECT_EQ(bad.failures, (std::vector<std::string>{"bad.qvl:2: a.bin: Read Error ! (shorter than its sprite header says)",
                                       "bad.qvl:3: none.spz: Open Error ! (No such file or directory)",
                                       "bad.qvl:4: out.qvz: not written, 2 of the rows failed"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.qvz"));

  // Three ways to fail: a pack command that names no output, a list that is not there, and a path
  // that is no pack list. The last one uses the archive written by the first run.
  EXPECT_FALSE(RunPackList("asks.qvl").Succeeded());
  EXPECT_FALSE(RunPackList("missing.qvl").opened);
  EXPECT_FALSE(RunPackList("out.qvc").Succeeded());
}

}  // namespace
