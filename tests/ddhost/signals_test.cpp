// The session's end and the run: a SIGTERM or SIGHUP the run took ends ddhost with its status
// once the run is over; one that comes after the run's end is not the run's, and ends ddhost at
// once, by the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/ddhost/child.h"
#include "tools/ddhost/signals.h"

namespace signals_test {

TEST(DdhostSignals, ASignalAfterTheRunsEndEndsDdhostAtOnce) {
  struct Row {
    const char* name;
    bool during;  // a SIGTERM before the run is over
    bool named;   // the run's end names it
    bool after;   // a SIGTERM once the run is over
    int signal;   // that ends ddhost; 0: it goes on to its end
  };
  const Row rows[] = {
      {"taken by the run", true, true, false, 0},
      {"come after the run last looked", true, false, false, SIGTERM},
      {"once the run is over", false, false, true, SIGTERM},
      {"a second, once the run is over", true, true, true, SIGTERM},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ddhost_child::Child child([&row] {
      ddhost::RunSignals signals;
      if (row.during) raise(SIGTERM);
      signals.RunOver(row.named);
      if (row.after) raise(SIGTERM);
      return ddhost::SessionEndedBy() == (row.during ? SIGTERM : 0) ? 0 : 1;
    });
    int signal = 0;
    const int exit = child.End(&signal);
    EXPECT_EQ(signal, row.signal);
    EXPECT_EQ(exit, row.signal == 0 ? 0 : -1);
  }
}

}  // namespace signals_test
