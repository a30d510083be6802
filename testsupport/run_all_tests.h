// How a test program ends: GoogleTest's result, except that a run whose every
// selected case was skipped ends with kAllSkipped, which ctest reports as a
// skipped entry (a run of a whole suite holds cases that pass and cases that
// skip, and only when none ran is the entry skipped).
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr int kAllSkipped = 77;

// Runs the selected tests; InitGoogleTest has been called.
inline int RunAllTestsReportingSkips() {
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (result == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count()) {
    return kAllSkipped;
  }
  return result;
}

}  // namespace testsupport
