#include "tools/ddhost/echo.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace ddhost {

namespace {

// The terminal's settings to put back, and where, while a secret is typed with its echo off; and
// the settings it is typed with.
volatile std::sig_atomic_t unechoedFd = -1;
termios echoed{};
termios unechoed{};

}  // namespace

extern "C" void RestoreEchoAndEnd(int signal) {
  if (unechoedFd >= 0) tcsetattr(unechoedFd, TCSANOW, &echoed);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  sigset_t now;
  sigemptyset(&now);
  sigaddset(&now, signal);
  sigprocmask(SIG_UNBLOCK, &now, nullptr);
}

namespace {

// Ctrl-Z while a secret is typed: the echo back while ddhost is stopped, and off again once it
// goes on.
extern "C" void StopEchoed(int /*signal*/) {
  const int saved = errno;
  tcsetattr(unechoedFd, TCSANOW, &echoed);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &stop, &own);
  std::raise(SIGTSTP);
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &pending, nullptr);  // ddhost stops here, and goes on from here
  sigaction(SIGTSTP, &own, nullptr);
  tcsetattr(unechoedFd, TCSANOW, &unechoed);
  errno = saved;
}

}  // namespace

Unechoed::Unechoed(int fd) {
  if (!isatty(fd) || tcgetattr(fd, &echoed) != 0) return;
  unechoed = echoed;
  unechoed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
  unechoed.c_lflag |= ECHONL;
  unechoedFd = fd;
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = kHandled[i] == SIGTSTP ? StopEchoed : RestoreEchoAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(kHandled[i], &action, &previous_[i]);
  }
  if (tcsetattr(fd, TCSANOW, &unechoed) != 0) Restore();
}

void Unechoed::Restore() {
  if (unechoedFd < 0) return;
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &previous_[i], nullptr);
  tcsetattr(unechoedFd, TCSANOW, &echoed);
  unechoedFd = -1;
}

}  // namespace ddhost
