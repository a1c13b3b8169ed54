// The one way the tests start ddhost: a ddhost that has not ended by its deadline is killed, with
// all that its start made (a shell, its feeding command), and the test fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "tests/ddhost/child.h"

namespace child_test {

using namespace std::chrono_literals;

TEST(DdhostChild, OnePastItsDeadlineIsKilledWithItsGroupAndFailsTheTest) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  {
    // ddhost reads its script from a command that never ends: it waits for the script's end.
    auto ddhost = ddhost_child::Start(ddhost_child::Args::AsAShellTakes("run return_to_normal --script /dev/stdin",
                                                                        "sleep 600"),
                                      {.err = err[1], .closed = {err[0]}}, 300ms);
    close(err[1]);
    int status = 0;
    EXPECT_NONFATAL_FAILURE(status = ddhost.End(), "ddhost had not ended by its deadline: killed");
    EXPECT_EQ(status, -1);
  }
  // Every process that held standard error has ended: the shell, ddhost and the feeding command.
  char one = 0;
  EXPECT_TRUE(ddhost_child::Readable(err[0], ddhost_child::Clock::now() + ddhost_child::kPatience) &&
              read(err[0], &one, 1) == 0)
      << "standard error is still held";
  close(err[0]);
}

}  // namespace child_test
