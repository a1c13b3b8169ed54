#include "tools/ddhost/output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace ddhost {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

bool promptLineOpen = false;  // standard error's last line: a prompt's, waiting for its answer
std::optional<WriteStops> messageStops;

// Whether the file may be opened again as a description of its own: a pipe, or a terminal (not
// the master side of a pseudo-terminal, whose opening makes a new one). Other devices are left
// as they are: opening one may do more than give a way to it.
bool OpensAgain(int fd, const struct stat& file) {
  if (S_ISFIFO(file.st_mode)) return true;
  unsigned int number = 0;
  return S_ISCHR(file.st_mode) && isatty(fd) != 0 && ioctl(fd, TIOCGPTN, &number) != 0;
}

// The descriptor moved above the three standard ones, where it took the place of one that is
// closed (the lowest free): standing there, it would be written as that file. -1 if it cannot be.
int AboveTheStandardOnes(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

}  // namespace

Outlet::Outlet(int fd) : fd_(fd) {
  struct stat file {};
  const int flags = fcntl(fd, F_GETFL);
  // A file ddhost cannot write as it is: the write tells why.
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(fd, &file) != 0) return;
  if (S_ISSOCK(file.st_mode)) {
    way_ = Way::Socket;
  } else if ((flags & O_NONBLOCK) != 0) {
    // Made non-blocking by whoever shares it: written as it is, and waited for.
    own_ = fd;
    way_ = Way::Own;
  } else if (OpensAgain(fd, file)) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    own_ = AboveTheStandardOnes(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    way_ = own_ >= 0 ? Way::Own : Way::AfterRoom;
  } else if (S_ISCHR(file.st_mode)) {
    way_ = Way::AfterRoom;
  }
}

Outlet::~Outlet() {
  if (own_ >= 0 && own_ != fd_) close(own_);
}

ssize_t Outlet::Try(std::string_view text, const HeldSignals& held, bool last) const {
  switch (way_) {
    case Way::Own: return ::write(own_, text.data(), text.size());
    case Way::Socket: return ::send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    case Way::AsItIs: return ::write(fd_, text.data(), text.size());
    case Way::AfterRoom: break;
  }
  if (!held.Wait(fd_, POLLOUT, last)) {
    errno = last ? EAGAIN : EINTR;
    return -1;
  }
  // The room poll tells of is at least a pipe's atomic piece (or, at a terminal, what its driver
  // holds back): a piece no larger goes without waiting. It is written with the signals let in, so
  // that should it wait after all (another writer came first), one that comes then still ends it.
  sigset_t heldNow;
  pthread_sigmask(SIG_SETMASK, &held.LetIn(), &heldNow);
  const ssize_t n = ::write(fd_, text.data(), std::min<std::size_t>(text.size(), PIPE_BUF));
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &heldNow, nullptr);
  errno = error;
  return n;
}

int Outlet::Write(std::string_view text, const WriteStops& stops) const {
  // The signals held from the first look at the stops: one that comes after a look is let in by
  // the wait that follows, which it ends, and is seen by the next look.
  const HeldSignals held(stops.signals);
  const int pressed = stops.presses();
  while (!text.empty()) {
    // Given up: the file takes what it takes now, and the rest is dropped.
    const bool last = stops.presses() - pressed >= 2 || stops.ending();
    const ssize_t n = Try(text, held, last);
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // Nothing taken and no error: asking again would only spin.
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (last) return EINTR;
    // A full pipe that nobody reads, a terminal paused: a Ctrl-C lets the write go on.
    (void)held.Wait(way_ == Way::Own ? own_ : fd_, POLLOUT);
  }
  return 0;
}

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void Print(std::string_view text) {
  if (const int error = WriteAll(STDOUT_FILENO, text); error != 0) {
    throw OutputError("cannot write the output: " + Reason(error));
  }
}

void Say(std::string_view message) {
  std::string line = promptLineOpen ? "\nddhost: " : "ddhost: ";
  promptLineOpen = false;
  line.append(message).push_back('\n');
  // Nowhere left to tell a failure.
  if (messageStops) {
    (void)Outlet(STDERR_FILENO).Write(line, *messageStops);
  } else {
    (void)WriteAll(STDERR_FILENO, line);
  }
}

void PromptLineOpen(bool open) { promptLineOpen = open; }

void MessagesStopAt(const WriteStops& stops) { messageStops = stops; }

bool FdStream::Buffer::Put(std::string_view text) const { return outlet_.Write(text, stops_) == 0; }

std::streamsize FdStream::Buffer::xsputn(const char* text, std::streamsize size) {
  const std::string_view piece(text, static_cast<std::size_t>(size));
  if (kept) kept->append(piece);
  return Put(piece) ? size : 0;
}

FdStream::Buffer::int_type FdStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

bool FdStream::WriteKeptAgain() { return !buffer_.kept || buffer_.Put(*buffer_.kept); }

void Transcript::Line(std::string_view line, std::string_view indent) {
  if (Failed()) return;
  buffer_.assign(indent);
  buffer_.append(line);
  buffer_.push_back('\n');
  error_ = outlet_.Write(buffer_, stops_);
}

std::string Transcript::Failure() const {
  if (error_ == EINTR) return "cannot write the transcript: given up while it waited for its reader";
  return "cannot write the transcript: " + Reason(error_);
}

}  // namespace ddhost
