#include "tools/ddhost/output.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ddhost {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

bool promptLineOpen = false;  // standard error's last line: a prompt's, waiting for its answer
std::optional<WriteStops> messageStops;

}  // namespace

ssize_t Outlet::Try(std::string_view text, const HeldSignals& held, bool last) const {
  if (!file_.WaitsFirst()) return file_.Write(text, held);
  if (!held.Wait(file_.Waited(), POLLOUT, last)) {
    errno = last ? EAGAIN : EINTR;
    return -1;
  }
  // The room poll tells of is at least a pipe's atomic piece (or, at a terminal, what its driver
  // holds back): a piece no larger goes without waiting.
  return file_.Write(text.substr(0, PIPE_BUF), held);
}

int Outlet::Write(std::string_view text, const WriteStops& stops) const {
  // The signals held from the first look at the stops: one that comes after a look is let in by
  // the wait that follows, which it ends, and is seen by the next look.
  const HeldSignals held(stops.signals);
  const int pressed = stops.presses();
  while (!text.empty()) {
    // Given up: the file takes what it takes now, and the rest is dropped.
    const bool givenUp = stops.presses() - pressed >= 2;
    const bool last = givenUp || stops.ending();
    const ssize_t n = Try(text, held, last);
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // Nothing taken and no error: asking again would only spin.
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (last) {
      if (givenUp && stops.givenUp != nullptr) stops.givenUp();
      return EINTR;
    }
    // A full pipe that nobody reads, a terminal paused: a Ctrl-C lets the write go on.
    (void)held.Wait(file_.Waited(), POLLOUT);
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
