// The main of every test program without a main of its own.
#include <gtest/gtest.h>

#include "testsupport/run_all_tests.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return testsupport::RunAllTestsReportingSkips();
}
