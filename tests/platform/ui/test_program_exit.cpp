// The end of the program: workers the layer started are waited for before
// the program's loop function returns, so none outlives the statics.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"

TEST(ProgramExit, TheLoopFunctionReturnsOnlyAfterItsWorkersEnded) {
  // The helper's worker takes 200 ms to stop after the loop ended.
  orvo::test::ChildProcess program({ORVO_EXIT_WAIT_HELPER});
  ASSERT_TRUE(program.started());
  std::string line;
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "worker stopping");
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "worker ended");
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "program returned");
  EXPECT_EQ(program.Wait(), 0);
}
