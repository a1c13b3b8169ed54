#include "tools/ddhost/unwaiting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace ddhost {

namespace {

// Whether the file may be opened again as a description of its own: a pipe, or a terminal (not
// the master side of a pseudo-terminal, whose opening makes a new one). Other devices are left
// as they are: opening one may do more than give a way to it.
bool OpensAgain(int fd, const struct stat& file) {
  if (S_ISFIFO(file.st_mode)) return true;
  unsigned int number = 0;
  return S_ISCHR(file.st_mode) && isatty(fd) != 0 && ioctl(fd, TIOCGPTN, &number) != 0;
}

// The descriptor moved above the three standard ones, where it took the place of one that is
// closed (the lowest free): standing there, it would be used as that file. -1 if it cannot be.
int AboveTheStandardOnes(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

// The call, with the signals let in: should it wait after all (another reader or writer came
// first), one that comes then still ends it.
template <class Call>
ssize_t LettingIn(const HeldSignals& held, Call call) {
  sigset_t heldNow;
  pthread_sigmask(SIG_SETMASK, &held.LetIn(), &heldNow);
  const ssize_t n = call();
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &heldNow, nullptr);
  errno = error;
  return n;
}

}  // namespace

Unwaiting::Unwaiting(int fd, int access) : fd_(fd) {
  struct stat file {};
  const int flags = fcntl(fd, F_GETFL);
  const int other = access == O_RDONLY ? O_WRONLY : O_RDONLY;
  // A file ddhost cannot use so: the call tells why.
  if (flags < 0 || (flags & O_ACCMODE) == other || fstat(fd, &file) != 0) return;
  if (S_ISSOCK(file.st_mode)) {
    way_ = Way::Socket;
  } else if ((flags & O_NONBLOCK) != 0) {
    // Made non-blocking by whoever shares it: used as it is, and waited for.
    own_ = fd;
    way_ = Way::Own;
  } else if (OpensAgain(fd, file)) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    own_ = AboveTheStandardOnes(open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    way_ = own_ >= 0 ? Way::Own : Way::AfterReady;
  } else if (S_ISCHR(file.st_mode)) {
    way_ = Way::AfterReady;
  }
}

Unwaiting::~Unwaiting() {
  if (own_ >= 0 && own_ != fd_) close(own_);
}

ssize_t Unwaiting::Write(std::string_view text, const HeldSignals& held) const {
  switch (way_) {
    case Way::Own: return ::write(own_, text.data(), text.size());
    case Way::Socket: return ::send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    case Way::AsItIs: return ::write(fd_, text.data(), text.size());
    case Way::AfterReady: break;
  }
  return LettingIn(held, [&] { return ::write(fd_, text.data(), text.size()); });
}

ssize_t Unwaiting::Read(std::span<char> into, const HeldSignals& held) const {
  switch (way_) {
    case Way::Own: return ::read(own_, into.data(), into.size());
    case Way::Socket: return ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
    case Way::AsItIs: return ::read(fd_, into.data(), into.size());
    case Way::AfterReady: break;
  }
  return LettingIn(held, [&] { return ::read(fd_, into.data(), into.size()); });
}

}  // namespace ddhost
