// A run's writes to a file that takes nothing more: the end of the session gives such a write up,
// even when the signal that brings it comes right after the write looked whether it had come.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/ddhost/child.h"
#include "tools/ddhost/output.h"

namespace output_test {

volatile sig_atomic_t ended = 0;
volatile sig_atomic_t came = 0;

extern "C" void OnEnd(int /*signal*/) { ended = 1; }

int NoPresses() { return 0; }

// The session's end comes just after the first look, which still says it has not.
bool EndsJustAfterTheFirstLook() {
  const bool seen = ended != 0;
  if (came == 0) {
    came = 1;
    raise(SIGTERM);
  }
  return seen;
}

constexpr int kEnding[] = {SIGTERM};

// Fills the file at `fd` until it takes nothing more.
void Fill(int fd) {
  const std::string block(4096, '.');
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  fcntl(fd, F_SETFL, flags);
}

TEST(DdhostOutput, TheEndOfTheSessionComeJustAfterAWriteLookedStillGivesItUp) {
  for (const bool socket : {false, true}) {
    SCOPED_TRACE(socket ? "a socket" : "a pipe");
    int ends[2] = {-1, -1};
    ASSERT_EQ(socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends), 0);
    const int out = ends[1];
    Fill(out);
    ddhost_child::Child child([out] {
      struct sigaction end {};
      end.sa_handler = OnEnd;
      sigemptyset(&end.sa_mask);
      sigaction(SIGTERM, &end, nullptr);
      const ddhost::WriteStops stops{&NoPresses, &EndsJustAfterTheFirstLook, kEnding};
      const int error = ddhost::Outlet(out).Write("more", stops);
      return error == EINTR && ended != 0 ? 0 : 1;
    });
    close(out);
    EXPECT_EQ(child.End(), 0) << "given up, once the signal came";
    close(ends[0]);
  }
}

}  // namespace output_test
