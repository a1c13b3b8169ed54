// ddhost at a terminal of its own (a pseudo-terminal): answers typed as it asks, Ctrl-C through the
// terminal's own line discipline, so that the signal reaches ddhost as a user's key press does.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/ddhost/child.h"

namespace terminal_test {

// How ddhost is started at the terminal: as the terminal's own process, or as a job of a shell
// there (in a process group of its own in the foreground, its parent in the same session), which
// the terminal's Ctrl-Z can stop.
enum class Start { Alone, AsAJob };

class Terminal {
 public:
  // ddhost run with these arguments; its standard output the terminal too, or `out` (the child
  // closes `notInChild`, the other end of a pipe the test holds), and so its standard error, or
  // `err`.
  explicit Terminal(std::vector<std::string> args, int out = -1, int notInChild = -1, Start start = Start::Alone,
                    int err = -1) {
    args.insert(args.begin(), "run");
    int job[2] = {-1, -1};  // the job's process id, from the shell
    if (start == Start::AsAJob && pipe(job) != 0) return;
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ddhost_child::Files files{.out = out, .err = err, .closed = {}};
      if (notInChild >= 0) files.closed.push_back(notInChild);
      files.Place();
      if (start == Start::AsAJob) RunAsAJob(job[1]);
      ddhost_child::Args(std::move(args)).Exec();
    }
    if (start == Start::AsAJob) {
      close(job[1]);
      shell_ = pid_;
      const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
      if (pid_ < 0 || !ddhost_child::Readable(job[0], deadline) || read(job[0], &pid_, sizeof pid_) != sizeof pid_) {
        pid_ = -1;
      }
      close(job[0]);
    }
    // Keys are typed without waiting: a terminal that takes no more fails the test instead.
    if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~Terminal() {
    if (pid_ > 0 && !exited_) kill(pid_, SIGKILL);
    if (shell_ > 0 && !exited_) kill(shell_, SIGKILL);
    if (Waited() > 0 && !exited_) waitpid(Waited(), nullptr, 0);
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool Started() const { return pid_ > 0; }

  // A signal to ddhost, as another process sends it.
  void Signal(int signal) const { kill(pid_, signal); }

  // Waits until ddhost is stopped (Ctrl-Z), or goes on again; false when it does not within the time.
  bool StoppedIs(bool stopped) const {
    return Within([this, stopped] {
      std::ifstream stat(Proc("stat"));
      std::string line;
      std::getline(stat, line);
      const auto state = line.rfind(") ");
      return state != std::string::npos && (line.substr(state + 2, 1) == "T") == stopped;
    });
  }

  // Waits until ddhost waits for a file to be ready (ppoll): for `events` POLLIN at a prompt, for
  // its keys; POLLOUT for output that cannot go on. A system that does not tell (the call it waits
  // in, the file it waits on, read from its memory) fails the test: what it would check goes unseen.
  ::testing::AssertionResult WaitsFor(short events) const {
    std::string last;
    bool told = true;
    const bool waits = Within([this, events, &last, &told] {
      std::ifstream syscall(Proc("syscall"));
      // "running", or the number of the call it waits in and its arguments.
      std::string fds;
      if (!(syscall >> last)) told = false;
      if (!told || last != std::to_string(SYS_ppoll) || !(syscall >> fds)) return !told;
      pollfd waited{};
      const int memory = open(Proc("mem").c_str(), O_RDONLY | O_CLOEXEC);
      const auto at = static_cast<off_t>(std::stoull(fds, nullptr, 16));
      told = memory >= 0 && pread(memory, &waited, sizeof waited, at) == static_cast<ssize_t>(sizeof waited);
      if (memory >= 0) close(memory);
      last += " for events " + std::to_string(waited.events);
      return !told || waited.events == events;
    });
    if (!told) return ::testing::AssertionFailure() << "cannot read " << Proc("syscall") << " or " << Proc("mem");
    if (!waits) return ::testing::AssertionFailure() << "not waiting for events " << events << " (last: " << last << ")";
    return ::testing::AssertionSuccess();
  }

  // Waits until ddhost has taken the signal: no longer pending, its handler run.
  ::testing::AssertionResult Took(int signal) const {
    bool read = true;
    const bool told = Within([this, signal, &read] {
      std::ifstream status(Proc("status"));
      int lines = 0;
      bool pending = false;
      for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("SigPnd:") && !line.starts_with("ShdPnd:")) continue;
        ++lines;
        pending = pending || ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U) != 0;
      }
      read = lines == 2;
      return !read || !pending;
    });
    if (!told) return ::testing::AssertionFailure() << "signal " << signal << " still pending";
    if (!read) return ::testing::AssertionFailure() << "cannot read the pending signals in " << Proc("status");
    return ::testing::AssertionSuccess();
  }

  // Reads what the terminal shows until `text` stands after what was waited for last (a line break
  // in it as the terminal shows one); false when it does not come within the time.
  bool WaitFor(const std::string& text) {
    std::string shown;
    for (const char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    for (;;) {
      if (const auto at = screen_.find(shown, seen_); at != std::string::npos) {
        seen_ = at + shown.size();
        return true;
      }
      if (!ReadSome(deadline)) return false;
    }
  }

  // Whether the terminal echoes what is typed, as its settings stand now.
  bool Echoing() const {
    termios settings{};
    return tcgetattr(fd_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }

  // The terminal's echo of a key about to be typed, dropped from what it shows once it comes:
  // where it lands in what ddhost writes meanwhile depends on how far that write has gone.
  void DropEcho(const std::string& echo) {
    echo_ = echo;
    echoFrom_ = screen_.size();
  }
  // Waits until that echo has come: the terminal has taken the key (a Ctrl-C sent its signal).
  bool Echoed() {
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    while (!echo_.empty()) {
      if (!ReadSome(deadline)) return false;
    }
    return true;
  }

  void Type(const std::string& keys) { ASSERT_EQ(write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // The exit status once ddhost has ended, all it showed read; -1 and a failure where it has not
  // ended in time (then it is killed). A signal that ended it goes to `signal`, if given.
  int Exit(int* signal = nullptr) {
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    while (ReadSome(deadline)) {
    }
    exited_ = true;
    return ddhost_child::EndOf(Waited(), deadline, signal);
  }

  // The line shown last, after the last line break: a prompt's keys, waiting for the answer.
  std::string LastLine() const {
    const auto end = screen_.rfind("\r\n");
    return end == std::string::npos ? screen_ : screen_.substr(end + 2);
  }

  // Everything shown, with the terminal's line ends as plain line breaks.
  std::string Screen() const {
    std::string plain;
    for (const char c : screen_) {
      if (c != '\r') plain += c;
    }
    return plain;
  }

 private:
  // Reads what comes by the deadline; false when nothing does.
  bool ReadSome(ddhost_child::Clock::time_point deadline) {
    if (!ddhost_child::Readable(fd_, deadline)) return false;
    char buf[4096];
    const auto n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;  // the terminal closed: ddhost has ended
    screen_.append(buf, static_cast<std::size_t>(n));
    if (const auto at = echo_.empty() ? std::string::npos : screen_.find(echo_, echoFrom_); at != std::string::npos) {
      screen_.erase(at, echo_.size());
      echo_.clear();
    }
    return true;
  }

  std::string Proc(const std::string& file) const { return "/proc/" + std::to_string(pid_) + "/" + file; }

  // The process the test waits for: ddhost, or the shell whose job it is.
  pid_t Waited() const { return shell_ > 0 ? shell_ : pid_; }

  // In the child at the terminal: a shell that starts ddhost as its foreground job, tells the
  // test which process it is, and ends with its status. Returns in the job, to start ddhost.
  static void RunAsAJob(int tell) {
    int go[2];
    if (pipe(go) != 0) _exit(127);
    const pid_t job = fork();
    if (job == 0) {
      close(go[1]);
      close(tell);
      setpgid(0, 0);
      char ready = 0;
      if (read(go[0], &ready, 1) != 1) _exit(127);  // in the foreground first, so that it may read
      close(go[0]);
      return;
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    if (write(go[1], "!", 1) != 1 || write(tell, &job, sizeof job) != sizeof job) _exit(127);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }

  template <class Condition>
  static bool Within(Condition condition) {
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    while (!condition()) {
      if (ddhost_child::Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  pid_t pid_ = -1;    // ddhost
  pid_t shell_ = -1;  // the shell whose job it is, if it is one
  int fd_ = -1;
  bool exited_ = false;
  std::string screen_;
  std::size_t seen_ = 0;
  std::string echo_;  // to drop once it comes, after echoFrom_
  std::size_t echoFrom_ = 0;
};

TEST(DdhostTerminal, AnswersThatDoNotFitAreAskedAgainAndCtrlCRunsTheAbortMethods) {
  Terminal t({"transmitter_loop_test", "--device", "none"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  // A choice not offered names the range; the prompt stays and takes the next answer.
  ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
  t.Type("9\n");
  ASSERT_TRUE(t.WaitFor("not offered: type a number from 1 to 5, or a to abort")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
  t.Type("4\n");
  // A value the variable cannot hold is refused with what it holds, and asked again. The host
  // holds no loop current (no device image): there is nothing to keep.
  const std::string entry = "Analog Output Value (loopCurrent) [no value; type a value in mA, a: abort] ";
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  t.Type("four\n");
  ASSERT_TRUE(t.WaitFor("does not fit: Analog Output Value (loopCurrent) takes a number, like 4.012\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  // A person enters a finite number: nan is no number to type, 1e999 one too large.
  t.Type("nan\n");
  ASSERT_TRUE(t.WaitFor("does not fit: Analog Output Value (loopCurrent) takes a number, like 4.012\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  t.Type("1e999\n");
  ASSERT_TRUE(t.WaitFor("does not fit: the number is too large for Analog Output Value (loopCurrent), which takes a "
                        "number within the range of a single (up to 3.4028235e38 either side)\n"))
      << t.Screen();
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  // Ctrl-C at the prompt is the user's abort: the loop is put back by the abort method on the list.
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("user aborted")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("method return_to_normal")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 130) << "interrupted, as the shell has it: " << t.Screen();
  const auto screen = t.Screen();
  EXPECT_NE(screen.find("SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] -> "
                        "not offered, asked again\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> \"four\" does not fit, asked again\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> \"nan\" does not fit, asked again\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("send 40"), std::string::npos) << "nothing was fixed: " << screen;
  EXPECT_EQ(screen.find("in quotes enters the letter a"), std::string::npos) << "a number's prompt: " << screen;
  // One abort, and the abort method's prompt still takes its answer.
  EXPECT_EQ(screen.find("user aborted"), screen.rfind("user aborted")) << screen;
  EXPECT_NE(screen.find("ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\nrun aborted by the user\n"
                        "status 0x00000000\n"),
            std::string::npos)
      << screen;
}

// A pipe the test reads ddhost's transcript (or its prompts) from. Its ends are closed as ddhost
// starts but for the one it is given.
struct Pipe {
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
  // What the pipe holds now, without waiting.
  std::string Available() const {
    std::string text;
    char buf[4096];
    for (pollfd p{read, POLLIN, 0}; poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;) {
      const auto n = ::read(read, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }
  // Exactly `size` bytes, waiting for them; or everything up to the end with `size` 0. What came
  // by the deadline, and a failure, where the rest does not come in time.
  std::string Take(std::size_t size = 0) const {
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    std::string text;
    char buf[4096];
    while (size == 0 || text.size() < size) {
      if (!ddhost_child::Readable(read, deadline)) {
        ADD_FAILURE() << "the transcript did not end in time";
        break;
      }
      const std::size_t want = size == 0 ? sizeof buf : std::min(sizeof buf, size - text.size());
      const auto n = ::read(read, buf, want);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }
  // What the pipe gives until `text` has come, that and all that came with it; a failure where it
  // does not come in time.
  std::string TakeThrough(const std::string& text) const {
    const auto deadline = ddhost_child::Clock::now() + ddhost_child::kPatience;
    std::string got;
    char buf[4096];
    while (got.find(text) == std::string::npos) {
      const auto n = ddhost_child::Readable(read, deadline) ? ::read(read, buf, sizeof buf) : 0;
      if (n <= 0) {
        ADD_FAILURE() << "\"" << text << "\" did not come in time: " << got;
        break;
      }
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  // What it holds taken, then filled to the brim through the test's end, which is closed: the
  // next write of ddhost's waits for a reader.
  void FillUp() {
    (void)Available();
    (void)FillButFor(0);
    CloseWrite();
  }
  // Filled through the test's end, but for `room` bytes: the filler written.
  std::string FillButFor(std::size_t room) {
    const int capacity = fcntl(write, F_GETPIPE_SZ);
    EXPECT_GT(capacity, static_cast<int>(room));
    const std::string filler(static_cast<std::size_t>(std::max(capacity, static_cast<int>(room))) - room, '.');
    EXPECT_EQ(::write(write, filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    return filler;
  }
  int read = -1;
  int write = -1;
};

TEST(DdhostTerminal, CtrlCWithTheTranscriptReaderGoneStillRunsTheAbortMethods) {
  // The transcript in a pipe (`| tee log`); the loop fixed at 4 mA; then the reader goes, and the
  // user presses Ctrl-C. The device refuses the first exit from fixed-current mode, so that its
  // response code, shown at the terminal, tells that the abort method reached the device.
  const std::string script = ddhost_child::Script(R"({"device": {"40": [{"code": 0}, {"code": 5}, {"code": 0}]}})");
  Pipe transcript;
  Terminal t({"transmitter_loop_test", "--script", script}, transcript.write, transcript.read);
  transcript.CloseWrite();
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
  t.Type("1\n");
  ASSERT_TRUE(t.WaitFor("Field device output is fixed at 4 mA.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  const std::string before = transcript.Available();
  EXPECT_NE(before.find("\nsend 40 [loopCurrent=4] -> 0\nremove_abort_method return_to_normal\n"
                        "add_abort_method leave_fixed_current_mode\n"),
            std::string::npos)
      << before;
  transcript.CloseRead();
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  t.Type("\x03");
  // The abort method runs at the terminal as usual: it sends command 40 again, until the device
  // takes it, and its closing notice takes its answer.
  ASSERT_TRUE(t.WaitFor("Returning field device to original output.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Too few data bytes received")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Returning field device to original output.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Note - Loop may be returned to automatic control.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("ddhost: cannot write the transcript: ")) << t.Screen();
  EXPECT_EQ(t.Exit(), 1) << t.Screen();
  const auto screen = t.Screen();
  EXPECT_EQ(screen.find("ddhost: "), screen.rfind("ddhost: ")) << "one message: " << screen;
}

// The loop test at the terminal, its transcript in a pipe that is full once 4 mA is chosen: the
// line of the choice waits to be written. Returns the transcript before the pipe was filled, and
// the filler.
std::pair<std::string, std::string> ChooseFourMilliampsWithTheTranscriptBlocked(Terminal& t, Pipe& transcript) {
  EXPECT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  EXPECT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
  EXPECT_TRUE(t.WaitsFor(POLLIN));
  std::string shown = transcript.Available();
  std::string filler = transcript.FillButFor(0);
  transcript.CloseWrite();
  t.Type("1\n");
  EXPECT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
  return {shown, filler};
}

// The loop set back by its abort method, once the notice of the fix took the cancel: what the
// terminal shows of it.
void ExpectTheLoopSetBack(Terminal& t) {
  ASSERT_TRUE(t.WaitFor("Field device output is fixed at 4 mA.\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Returning field device to original output. (3 s)\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Note - Loop may be returned to automatic control.\n[Enter: OK, a: abort] ")) << t.Screen();
}

TEST(DdhostTerminal, CtrlCDuringABlockedWriteLosesNoTranscriptAndTheNextPromptTakesIt) {
  Pipe transcript;
  Terminal t({"transmitter_loop_test"}, transcript.write, transcript.read);
  ASSERT_TRUE(t.Started());
  auto [shown, filler] = ChooseFourMilliampsWithTheTranscriptBlocked(t, transcript);
  // Ctrl-C while the write waits: the terminal echoes it once it has sent the signal.
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("^C")) << t.Screen();
  ASSERT_TRUE(t.Took(SIGINT));
  ASSERT_TRUE(t.WaitsFor(POLLOUT)) << "the write goes on: " << t.Screen();
  ASSERT_EQ(transcript.Take(filler.size()), filler);
  // The command of the choice goes out with the abort method that undoes it; the next prompt, the
  // notice of the fix, takes the cancel, and the abort method sets the loop back.
  ExpectTheLoopSetBack(t);
  t.Type("\n");
  EXPECT_EQ(t.Exit(), 130) << t.Screen();
  shown += transcript.Take();
  EXPECT_TRUE(shown.starts_with("method transmitter_loop_test\n"
                                "ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\"\n"
                                "add_abort_method return_to_normal\n"
                                "SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] "
                                "-> 0\nassign_float loopCurrent = 4\nsend 40 [loopCurrent=4] -> 0\n"
                                "remove_abort_method return_to_normal\nadd_abort_method leave_fixed_current_mode\n"
                                "ACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\n"
                                "user aborted at ACKNOWLEDGE, cancelled during SELECT_FROM_LIST\n"
                                "method leave_fixed_current_mode\n"))
      << shown;
  EXPECT_TRUE(shown.ends_with("\nsend 40 [loopCurrent=0] -> 0\n"
                              "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"\n"
                              "run aborted by the user\nstatus 0x00000000\n"))
      << shown;
}

// Nobody ever reads the transcript: a second Ctrl-C while the same write waits gives it up as a
// closed pipe would, and the run goes on at the terminal through its abort method to its end.
TEST(DdhostTerminal, ASecondCtrlCGivesUpATranscriptNobodyReadsAndTheRunEnds) {
  Pipe transcript;
  Terminal t({"transmitter_loop_test"}, transcript.write, transcript.read);
  ASSERT_TRUE(t.Started());
  const auto [shown, filler] = ChooseFourMilliampsWithTheTranscriptBlocked(t, transcript);
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("^C")) << t.Screen();
  ASSERT_TRUE(t.Took(SIGINT));
  ASSERT_TRUE(t.WaitsFor(POLLOUT)) << "a first Ctrl-C lets the write go on: " << t.Screen();
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("^C")) << t.Screen();
  ExpectTheLoopSetBack(t);
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("\nddhost: cannot write the transcript: given up while it waited for its reader\n"))
      << t.Screen();
  EXPECT_EQ(t.Exit(), 1) << t.Screen();
  EXPECT_EQ(transcript.Take(), filler) << "nothing more was written";
}

// SIGTERM and SIGHUP end a run as Ctrl-C does, through its abort methods, whose prompts wait for
// nobody now; the transcript names the signal; then ddhost ends with the signal's status.
TEST(DdhostTerminal, SigtermOrSighupDuringARunEndsItThroughItsAbortMethods) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    const std::string ended = std::string("ended by ") + name + "\n";
    Terminal t({"transmitter_loop_test"});
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
    t.Type("\n");
    ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
    t.Type("1\n");
    ASSERT_TRUE(t.WaitFor("Field device output is fixed at 4 mA.\n[Enter: OK, a: abort] ")) << t.Screen();
    t.Type("\n");
    ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
    ASSERT_TRUE(t.WaitsFor(POLLIN));
    t.Signal(signal);
    ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
    EXPECT_EQ(t.Exit(), 128 + signal) << t.Screen();
    const auto screen = t.Screen();
    EXPECT_NE(screen.find("[4 mA|20 mA|Simulate Alarm|Other|Exit] -> abort\n" + ended +
                          "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("send 40 [loopCurrent=0] -> 0\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\" -> abort\n" + ended +
                          "run " + ended + "status 0x00000000\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("user aborted"), std::string::npos) << screen;
  }
}

// Where the prompt that comes once 4 mA is chosen stands: waiting for its keys, or unable to be
// written (the terminal paused with Ctrl-S, standard error a pipe nobody reads).
enum class Prompt { AwaitsKeys, TerminalPaused, PromptsPipeFull };

// The loop test typed up to 4 mA, its transcript in a pipe the test reads (and its prompts in
// `prompts` for Prompt::PromptsPipeFull); returns the transcript through `until`, the line after
// which the next prompt or message comes, once ddhost waits there.
std::string ChooseFourMilliamps(Terminal& t, Pipe& transcript, Pipe& prompts, Prompt prompt, const std::string& until) {
  EXPECT_TRUE(t.WaitsFor(POLLIN));
  t.Type("\n");
  std::string shown = transcript.TakeThrough("add_abort_method return_to_normal\n");
  EXPECT_TRUE(t.WaitsFor(POLLIN)) << "at the menu";
  if (prompt == Prompt::PromptsPipeFull) prompts.FillUp();
  t.Type(prompt == Prompt::TerminalPaused ? "\x13" "1\n" : "1\n");
  shown += transcript.TakeThrough(until);
  EXPECT_TRUE(t.WaitsFor(prompt == Prompt::AwaitsKeys ? POLLIN : POLLOUT)) << t.Screen();
  return shown;
}

// SIGTERM or SIGHUP at the notice of the fix ends the run through its abort method, whether the
// notice waits for keys or cannot be written; the abort method has its own budget of calls,
// however few the run's limit left, and sets the loop back; its prompts are answered by nobody.
TEST(DdhostTerminal, SigtermOrSighupAtAPromptEndsTheRunThroughItsAbortMethodsOnTheirOwnBudget) {
  const struct {
    const char* name;
    Prompt prompt;
  } rows[] = {{"awaiting keys", Prompt::AwaitsKeys},
              {"the terminal paused", Prompt::TerminalPaused},
              {"standard error a pipe nobody reads", Prompt::PromptsPipeFull}};
  for (const auto& row : rows) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
      SCOPED_TRACE(std::string(row.name) + ", " + name);
      Pipe transcript;
      Pipe prompts;
      Terminal t({"transmitter_loop_test", "--max-steps", "22"}, transcript.write, -1, Start::Alone,
                 row.prompt == Prompt::PromptsPipeFull ? prompts.write : -1);
      transcript.CloseWrite();
      ASSERT_TRUE(t.Started());
      std::string shown =
          ChooseFourMilliamps(t, transcript, prompts, row.prompt, "add_abort_method leave_fixed_current_mode\n");
      t.Signal(signal);
      shown += transcript.Take();
      EXPECT_EQ(t.Exit(), 128 + signal) << t.Screen();
      const std::string ended = std::string("ended by ") + name + "\n";
      EXPECT_TRUE(shown.ends_with("add_abort_method leave_fixed_current_mode\n"
                                  "ACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\n" + ended +
                                  "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n"
                                  "DELAY 3 \"Returning field device to original output.\"\n"
                                  "send 40 [loopCurrent=0] -> 0\n"
                                  "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\" -> abort\n" +
                                  ended + "run " + ended + "status 0x00000000\n"))
          << shown;
    }
  }
}

// SIGTERM or SIGHUP at the message of an abort method that the method's own abort ran, as it waits
// to be shown at a terminal paused with Ctrl-S: the message takes it, and the transcript names
// the signal that ends the run, as ddhost's status does.
TEST(DdhostTerminal, TheSignalAtAnAbortMethodsPausedMessageIsNamed) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    Pipe transcript;
    Terminal t({"configure_password_method"}, transcript.write, transcript.read);
    transcript.CloseWrite();
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitFor("[0: Disabled; Enter: keep, a: abort] ")) << t.Screen();
    ASSERT_TRUE(t.WaitsFor(POLLIN));
    // The password was not given: the request is not sent, which aborts the run.
    t.Type("\x13\n");
    std::string shown = transcript.TakeThrough("method method_complete\n");
    ASSERT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
    t.Signal(signal);
    shown += transcript.Take();
    EXPECT_EQ(t.Exit(), 128 + signal) << t.Screen();
    const std::string ended = std::string("ended by ") + name;
    EXPECT_TRUE(shown.ends_with("communication error aborts the run\nmethod method_complete\n"
                                "DELAY 1 \"Method Complete\"\n" + ended + " at DELAY\nrun " + ended +
                                "\nstatus 0x00000000\n"))
        << shown;
  }
}

// A SIGTERM once the run is over, its status line waiting for the transcript's reader, is not the
// run's: it ends ddhost at once, by the signal, as a second one does.
TEST(DdhostTerminal, ASignalOnceTheRunIsOverEndsDdhostByIt) {
  const std::string script = ddhost_child::Script(R"({"user": ["ack"]})");
  const std::string lines = "method return_to_normal\nACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\n";
  Pipe transcript;
  const std::string filler = transcript.FillButFor(lines.size());  // room for the run's lines only
  Terminal t({"return_to_normal", "--script", script}, transcript.write, transcript.read);
  transcript.CloseWrite();
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
  t.Signal(SIGTERM);
  int signal = 0;
  EXPECT_EQ(t.Exit(&signal), -1) << t.Screen();
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_EQ(transcript.Take(), filler + lines);
}

// A second Ctrl-C while a prompt (or a message) waits to be written gives the write up (a first
// lets it go on): the prompt takes the Ctrl-C, and from then on nobody answers, as once the
// session ends: though nobody ever reads standard error, the abort method sets the loop back, its
// prompts answered by nobody, and the run ends with its status line.
TEST(DdhostTerminal, ASecondCtrlCGivesUpAPromptThatCannotBeWrittenAndTheRunEnds) {
  const struct {
    const char* name;
    const char* script;
    const char* until;     // the line the write that waits comes after
    const char* expected;  // the transcript from that line on
  } rows[] = {
      {"the notice of the fix", R"({})", "add_abort_method leave_fixed_current_mode\n",
       "add_abort_method leave_fixed_current_mode\n"
       "ACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\nuser aborted\n"
       "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n"
       "DELAY 3 \"Returning field device to original output.\"\n"
       "send 40 [loopCurrent=0] -> 0\n"
       "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\" -> abort\nuser aborted\n"
       "run aborted by the user\nstatus 0x00000000\n"},
      // The device refuses the fix: its response code is shown, on standard error.
      {"the device's response code", R"({"device": {"40": [{"code": 5}]}})", "send 40 [loopCurrent=4] -> 5\n",
       "send 40 [loopCurrent=4] -> 5\n"
       "display_response_status 40 5 \"Too few data bytes received\"\n"
       "DELAY 2 \"Aborting method due to last error\" -> abort\n"
       "user aborted at DELAY, cancelled during display_response_status\n"
       "method return_to_normal\n"
       "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\" -> abort\nuser aborted\n"
       "run aborted by the user\nstatus 0x00000000\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Pipe transcript;
    Pipe prompts;
    Terminal t({"transmitter_loop_test", "--script", ddhost_child::Script(row.script)}, transcript.write, -1,
               Start::Alone, prompts.write);
    transcript.CloseWrite();
    ASSERT_TRUE(t.Started());
    std::string shown = ChooseFourMilliamps(t, transcript, prompts, Prompt::PromptsPipeFull, row.until);
    t.Type("\x03");
    ASSERT_TRUE(t.WaitFor("^C")) << t.Screen();
    ASSERT_TRUE(t.Took(SIGINT));
    ASSERT_TRUE(t.WaitsFor(POLLOUT)) << "a first Ctrl-C lets the write go on";
    t.Type("\x03");
    shown += transcript.Take();
    EXPECT_EQ(t.Exit(), 130) << t.Screen() << shown;
    const auto from = shown.rfind(row.until);
    EXPECT_EQ(from == std::string::npos ? shown : shown.substr(from), row.expected) << shown;
  }
}

// The lines the end of the session writes name the signal: a message that cannot be written when
// it comes, the prompt after it that takes the end (`during` the builtin it came in), the abort
// method's prompt answered by nobody, and the line before the status.
TEST(DdhostTerminal, TheTranscriptNamesTheSignalThatEndedTheRun) {
  const std::string script = ddhost_child::Script(R"({"device": {"40": [{"code": 5}]}})");
  Pipe transcript;
  Pipe prompts;
  Terminal t({"transmitter_loop_test", "--script", script}, transcript.write, -1, Start::Alone, prompts.write);
  transcript.CloseWrite();
  ASSERT_TRUE(t.Started());
  // The device refuses the fix: its response code is shown, on standard error, which is full.
  std::string shown =
      ChooseFourMilliamps(t, transcript, prompts, Prompt::PromptsPipeFull, "send 40 [loopCurrent=4] -> 5\n");
  t.Signal(SIGTERM);
  shown += transcript.Take();
  EXPECT_EQ(t.Exit(), 128 + SIGTERM) << t.Screen();
  EXPECT_TRUE(shown.ends_with("send 40 [loopCurrent=4] -> 5\n"
                              "display_response_status 40 5 \"Too few data bytes received\"\n"
                              "DELAY 2 \"Aborting method due to last error\" -> abort\n"
                              "ended by SIGTERM at DELAY, during display_response_status\n"
                              "method return_to_normal\n"
                              "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\" -> abort\n"
                              "ended by SIGTERM\nrun ended by SIGTERM\nstatus 0x00000000\n"))
      << shown;
  EXPECT_EQ(shown.find("user "), std::string::npos) << shown;
}

TEST(DdhostTerminal, CtrlCAtATerminalPausedWithCtrlSLosesNoPrompt) {
  Pipe transcript;
  Terminal t({"transmitter_loop_test"}, transcript.write, transcript.read);
  transcript.CloseWrite();
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  // The terminal paused: the menu waits to be shown; Ctrl-C lets the terminal go on.
  t.Type("\x13\n");
  ASSERT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
  t.DropEcho("^C");
  t.Type("\x03");
  ASSERT_TRUE(t.Echoed()) << t.Screen();
  ASSERT_TRUE(t.Took(SIGINT));
  // The menu is shown whole, and so is every prompt after it; the Ctrl-C aborts at the menu, which
  // showed as it came.
  ASSERT_TRUE(t.WaitFor("Choose Analog Output Level:\n  1. 4 mA\n  2. 20 mA\n  3. Simulate Alarm\n  4. Other\n"
                        "  5. Exit\n[1-5, a: abort] \n"))
      << t.Screen();
  ASSERT_TRUE(t.WaitFor("NOTE-Loop may be returned to automatic control\n[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  EXPECT_EQ(t.Exit(), 130) << t.Screen();
}

// An acknowledgement takes Enter or a, in any letter case: anything else is asked again with the
// keys, and the method does not go on to the command the warning is about.
TEST(DdhostTerminal, AnAcknowledgementTakesOnlyEnterOrAbort) {
  Terminal t({"METHOD_sensor_input_trim"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1-2, a: abort] ")) << t.Screen();
  t.Type("1\n");
  ASSERT_TRUE(t.WaitFor("Pressing OK will change device output. Put loop in manual.\n[Enter: OK, a: abort] "))
      << t.Screen();
  for (const char* stray : {"no", "q", "9"}) {
    t.Type(std::string(stray) + "\n");
    ASSERT_TRUE(t.WaitFor("not offered: press Enter for OK, or type a to abort\n")) << stray << ": " << t.Screen();
    ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << stray << ": " << t.Screen();
  }
  t.Type("Abort\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  const auto screen = t.Screen();
  const std::string warning =
      "ACKNOWLEDGE \"Warning - Pressing OK will change device output. Put loop in manual.\"";
  std::size_t askedAgain = 0;
  for (auto at = screen.find(warning + " -> not offered, asked again\n"); at != std::string::npos;
       at = screen.find(warning + " -> not offered, asked again\n", at + 1)) {
    ++askedAgain;
  }
  EXPECT_EQ(askedAgain, 3U) << screen;
  EXPECT_NE(screen.find(warning + " -> abort\nuser aborted\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("send_command 180"), std::string::npos) << "the output was changed: " << screen;
}

// The password method: nothing to keep where the host holds no value (no device image), an entry
// outside the enumeration asked again with the entries listed, and the password typed without echo.
TEST(DdhostTerminal, EntriesOutsideTheEnumerationAreAskedAgainAndThePasswordIsNotEchoed) {
  Terminal t({"configure_password_method", "--device", "none"});
  ASSERT_TRUE(t.Started());
  const std::string state = "Password Protection (password_protection_state) [no value; type a value, a: abort] ";
  ASSERT_TRUE(t.WaitFor("  0: Disabled\n  1: Enabled\n" + state)) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("no value to keep: type one, or a to abort\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(state)) << t.Screen();
  t.Type("7\n");
  ASSERT_TRUE(t.WaitFor("does not fit: Password Protection (password_protection_state) takes one of the numbers listed: 0, 1\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(state)) << t.Screen();
  t.Type("1\n");
  ASSERT_TRUE(t.WaitFor("LOI Password (password_protection) [no value; type a value, a: abort] ")) << t.Screen();
  EXPECT_FALSE(t.Echoing());
  t.Type("4862\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  EXPECT_TRUE(t.Echoing()) << "echo back once the password is typed";
  const auto screen = t.Screen();
  EXPECT_EQ(screen.find("4862"), std::string::npos) << screen;
  EXPECT_NE(screen.find("password_protection_state -> \"7\" does not fit, asked again\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("password_protection_state -> no value to keep, asked again\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("send 211 [password_protection_state=1, password_protection=****] -> 0\n"), std::string::npos)
      << screen;
  // Nothing outside the entries reached the device.
  EXPECT_EQ(screen.find("password_protection_state=7"), std::string::npos) << screen;
}

// At a text's prompt a alone aborts: the prompt says that the letter is entered quoted, which
// enters it.
TEST(DdhostTerminal, ATextsPromptSaysHowToEnterTheLetterA) {
  Terminal t({"method_configure_device"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1-4, a: abort] ")) << t.Screen();
  t.Type("1\n");
  ASSERT_TRUE(t.WaitFor("Please enter an identification Tag for this device:\n"
                        "  (a text; \"a\" in quotes enters the letter a)\n"
                        "Tag (tag) [TT101; Enter: keep, a: abort] "))
      << t.Screen();
  t.Type("\"A\"\n");
  ASSERT_TRUE(t.WaitFor("[1-4, a: abort] ")) << t.Screen();
  t.Type("4\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  const auto screen = t.Screen();
  EXPECT_NE(screen.find(" tag = \"A\"\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("user aborted"), std::string::npos) << screen;
}

// The password method with the protection on: its state kept, up to the password's prompt, which
// waits for its keys.
void ReachThePassword(Terminal& t) {
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1: Enabled; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("(password_protection) [")) << t.Screen();
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  // The password is a text (ASCII): its prompt says how to enter the letter a; the enumeration's
  // before it does not.
  const auto screen = t.Screen();
  const auto hint = screen.find("  (a text; \"a\" in quotes enters the letter a)\n");
  EXPECT_NE(hint, std::string::npos) << screen;
  EXPECT_EQ(hint, screen.rfind("  (a text; \"a\" in quotes enters the letter a)\n")) << screen;
  EXPECT_GT(hint, screen.find("[1: Enabled; Enter: keep, a: abort] ")) << screen;
}

// The end of input (Ctrl-D at the start of a line) aborts the prompt it answers, and every prompt
// after it, the abort method's too, without waiting: the run ends. A Ctrl-D after characters
// typed only ends that read: the line goes on.
TEST(DdhostTerminal, TheEndOfInputAbortsEveryPromptAfterIt) {
  Terminal t({"transmitter_loop_test"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  t.Type("1\x04");
  ASSERT_TRUE(t.WaitFor("1")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("Field device output is fixed at 4 mA.\n[Enter: OK, a: abort] ")) << t.Screen();
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  t.Type("\x04");
  ASSERT_TRUE(t.WaitFor("status 0x00000000\n")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  const auto screen = t.Screen();
  EXPECT_NE(screen.find("[4 mA|20 mA|Simulate Alarm|Other|Exit] -> 0\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\nuser aborted\n"
                        "method leave_fixed_current_mode\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("send 40 [loopCurrent=0] -> 0\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\" -> abort\nuser aborted\n"
                        "run aborted by the user\nstatus 0x00000000\n"),
            std::string::npos)
      << screen;
}

// After Ctrl-Z and fg the prompt waiting is shown again (the line its answer is typed on, with the
// echo as the prompt set it: off again for the password), and it takes the answer typed then.
TEST(DdhostTerminal, AfterCtrlZAndFgThePromptIsShownAgainAndTakesItsAnswer) {
  // Stopped and gone on at the prompt that waits: its line again, as it was shown.
  auto stopAndGoOn = [](Terminal& t) {
    ASSERT_TRUE(t.WaitsFor(POLLIN));
    const std::string line = t.LastLine();
    t.Type("\x1a");
    ASSERT_TRUE(t.StoppedIs(true)) << t.Screen();
    t.Signal(SIGCONT);
    ASSERT_TRUE(t.StoppedIs(false));
    ASSERT_TRUE(t.WaitFor(line)) << "shown again: " << t.Screen();
    ASSERT_TRUE(t.WaitsFor(POLLIN));
  };
  {
    SCOPED_TRACE("an acknowledgement");
    Terminal t({"transmitter_loop_test"}, -1, -1, Start::AsAJob);
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitFor("Warning - Loop should be removed from automatic control.\n[Enter: OK, a: abort] "))
        << t.Screen();
    stopAndGoOn(t);
    t.Type("\n");
    ASSERT_TRUE(t.WaitFor("Choose Analog Output Level:\n")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("[1-5, a: abort] ")) << t.Screen();
    t.Type("a\n");
    ASSERT_TRUE(t.WaitFor("NOTE-Loop may be returned to automatic control\n[Enter: OK, a: abort] ")) << t.Screen();
    t.Type("\n");
    EXPECT_EQ(t.Exit(), 0) << t.Screen();
    EXPECT_NE(t.Screen().find("ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\"\n"),
              std::string::npos)
        << t.Screen();
  }
  {
    SCOPED_TRACE("the password");
    Terminal t({"configure_password_method", "--set", "password_protection_state=1"}, -1, -1, Start::AsAJob);
    ReachThePassword(t);
    stopAndGoOn(t);
    EXPECT_FALSE(t.Echoing()) << "echo off again";
    t.Type("4862\n");
    ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
    EXPECT_EQ(t.Exit(), 0) << t.Screen();
    EXPECT_EQ(t.Screen().find("4862"), std::string::npos) << t.Screen();
    EXPECT_NE(t.Screen().find("password_protection=****] -> 0\n"), std::string::npos) << t.Screen();
  }
}

// A second SIGTERM or SIGHUP ends ddhost at once, by the signal: no abort method, no status line,
// the echo back. Both come while ddhost is stopped, so that it meets the second before it has
// acted on the first.
TEST(DdhostTerminal, ASecondSigtermOrSighupEndsDdhostAtOnce) {
  Terminal t({"configure_password_method", "--set", "password_protection_state=1"});
  ReachThePassword(t);
  EXPECT_FALSE(t.Echoing());
  t.Signal(SIGSTOP);
  ASSERT_TRUE(t.StoppedIs(true));
  t.Signal(SIGTERM);
  t.Signal(SIGHUP);
  t.Signal(SIGCONT);
  int signal = 0;
  EXPECT_EQ(t.Exit(&signal), -1) << t.Screen();
  EXPECT_TRUE(signal == SIGTERM || signal == SIGHUP) << "ended by signal " << signal;
  EXPECT_TRUE(t.Echoing());
  EXPECT_EQ(t.Screen().find("\nmethod method_complete\n"), std::string::npos) << t.Screen();
  EXPECT_EQ(t.Screen().find("status 0x"), std::string::npos) << t.Screen();
}

// Ctrl-C while the password is typed aborts the run and gives the terminal its echo back.
TEST(DdhostTerminal, CtrlCAtThePasswordRestoresTheEcho) {
  Terminal t({"configure_password_method", "--set", "password_protection_state=1"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1: Enabled; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("LOI Password (password_protection) [no value; type a value, a: abort] ")) << t.Screen();
  EXPECT_FALSE(t.Echoing());
  t.Type("48");
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("user aborted\nmethod method_complete\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 130) << t.Screen();
  EXPECT_TRUE(t.Echoing());
  EXPECT_EQ(t.Screen().find("48"), std::string::npos) << t.Screen();
}

// From the shipped device image: a value outside its type's range is asked again with the range
// shown, and never reaches the device; one inside it does.
TEST(DdhostTerminal, AnEntryOutsideItsTypesRangeIsAskedAgainWithTheRange) {
  Terminal t({"configure_alarm_and_saturation_method"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("(alarm_saturation_type_ext_local) [2: OTHER; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  // 21 to 23 mA, as the type gives it, under the method's own words.
  const std::string alarm = "High Alarm Level (high_alarm_level) [21.75 mA; Enter: keep, a: abort] ";
  ASSERT_TRUE(t.WaitFor("Must be between 21 mA and 23 mA and at least 0.1 mA above the current High Saturation "
                        "Level.\n  from 21 to 23 mA\n" + alarm))
      << t.Screen();
  t.Type("4\n");
  ASSERT_TRUE(t.WaitFor("does not fit: High Alarm Level (high_alarm_level) takes a number from 21 to 23 mA\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(alarm)) << t.Screen();
  t.Type("22\n");
  for (const char* kept : {"(high_saturation_level) [20.5 mA;", "(low_saturation_level) [3.8 mA;",
                           "(low_alarm_level_n) [3.6 mA;"}) {
    ASSERT_TRUE(t.WaitFor(std::string(kept) + " Enter: keep, a: abort] ")) << t.Screen();
    t.Type("\n");
  }
  for (int notice = 0; notice < 2; ++notice) {
    ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
    t.Type("\n");
  }
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0);
  const auto screen = t.Screen();
  EXPECT_NE(screen.find(" high_alarm_level -> \"4\" does not fit, asked again\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nsend 155 [high_alarm_level=22, "), std::string::npos) << screen;
  EXPECT_EQ(screen.find("high_alarm_level=4"), std::string::npos) << screen;
}

// A bit enumeration's prompt lists its bits, each with its text, shows the value held with the
// texts of its bits (0 as its number alone), and takes a sum of them.
TEST(DdhostTerminal, ABitEnumerationListsItsBitsAndTakesASumOfThem) {
  Terminal t({"configure_display"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("Variables Displayed:\n  1: Sensor 1\n  2: Terminal Temperature\n  4: Sensor 2\n"
                        "  8: Differential Temperature\n  16: Average Temperature\n"
                        "  32: Primary Variable Temperature\n  64: Percent of Range\n  128: Analog Output\n"))
      << t.Screen();
  const std::string second = "Variables Displayed (meter_option_2) [0; Enter: keep, a: abort] ";
  ASSERT_TRUE(t.WaitFor("Variables Displayed (meter_option_n) [1: Sensor 1; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("65\n");  // Sensor 1 and the percent of range
  ASSERT_TRUE(t.WaitFor("  1: First Good Temperature\n  2: Min and Max Pair 1\n  4: Min and Max Pair 2\n"
                        "  8: Min and Max Pair 3\n  16: Min and Max Pair 4\n"))
      << t.Screen();
  ASSERT_TRUE(t.WaitFor(second)) << t.Screen();
  t.Type("32\n");  // no such bit
  ASSERT_TRUE(t.WaitFor("does not fit: Variables Displayed (meter_option_2) takes a sum of the numbers listed (0 for none): 1, 2, "
                        "4, 8, 16\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(second)) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("(meter_decimal_point) [2: Two; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0);
  EXPECT_NE(t.Screen().find("\nsend 153 [meter_option_n=65, meter_decimal_point=2, meter_bar_graph=1, "
                            "meter_option_2=0] -> 0\n"),
            std::string::npos)
      << t.Screen();
}

// When several exit statuses apply, the transcript that cannot be written wins (1), then a script
// answer the prompt cannot take (2), then the Ctrl-C (130). The script's first answer is one the
// prompt cannot take; the Ctrl-C comes while the line that tells so waits in a full pipe.
TEST(DdhostTerminal, OfSeveralExitStatusesTheUnwritableTranscriptWinsThenTheRefusedAnswer) {
  const std::string script = ddhost_child::Script(R"({"user": [{"choose": 0}]})");
  const std::string first = "method transmitter_loop_test\n";
  for (const bool readerGone : {false, true}) {
    SCOPED_TRACE(readerGone ? "the transcript's reader gone" : "the transcript read");
    Pipe transcript;
    const std::string filler = transcript.FillButFor(first.size());  // room for the first line only
    Terminal t({"transmitter_loop_test", "--script", script}, transcript.write, transcript.read);
    transcript.CloseWrite();
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
    t.Type("\x03");
    ASSERT_TRUE(t.WaitFor("^C")) << t.Screen();
    ASSERT_TRUE(t.Took(SIGINT));
    if (readerGone) {
      transcript.CloseRead();
      EXPECT_EQ(t.Exit(), 1) << t.Screen();
      EXPECT_NE(t.Screen().find("ddhost: cannot write the transcript: "), std::string::npos) << t.Screen();
      EXPECT_EQ(t.Screen().find("cannot be taken"), std::string::npos) << t.Screen();
    } else {
      ASSERT_EQ(transcript.Take(filler.size()), filler);
      const auto shown = transcript.Take();
      EXPECT_EQ(t.Exit(), 2) << t.Screen() << shown;
      // Both applied: the answer was refused, which ended the run before a prompt took the cancel.
      EXPECT_TRUE(shown.starts_with(first + "ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\" "
                                            "-> a choice where an acknowledgement was asked\n"))
          << shown;
      EXPECT_NE(shown.find("too late"), std::string::npos) << shown;
      EXPECT_NE(t.Screen().find("ddhost: bad script '" + script + "': answer 1 cannot be taken: "), std::string::npos)
          << t.Screen();
    }
  }
}

// Once SIGTERM has come, a script answers no more: the abort methods' prompts are answered by
// nobody, as at the terminal, and the answers left are unused. The signal comes while ddhost is
// stopped in a write of the transcript, whose reader then takes all there is, so that the write
// goes on and the run is seen to its end.
TEST(DdhostTerminal, OnceTheSessionEndsAScriptAnswersNoMore) {
  const std::string script = ddhost_child::Script(R"({"user": ["ack", {"choose": 0}, "ack", "ack"]})");
  const std::string first = "method transmitter_loop_test\n";
  Pipe transcript;
  // Room for the first line only: the acknowledgement's line waits.
  const std::string filler = transcript.FillButFor(first.size());
  Terminal t({"transmitter_loop_test", "--script", script}, transcript.write, transcript.read);
  transcript.CloseWrite();
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitsFor(POLLOUT)) << t.Screen();
  t.Signal(SIGSTOP);
  ASSERT_TRUE(t.StoppedIs(true));
  ASSERT_EQ(transcript.Take(filler.size() + first.size()), filler + first);
  t.Signal(SIGTERM);
  t.Signal(SIGCONT);
  const auto shown = transcript.Take();
  EXPECT_EQ(t.Exit(), 128 + SIGTERM) << t.Screen() << shown;
  EXPECT_TRUE(shown.starts_with("ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\"\n"
                                "add_abort_method return_to_normal\n"))
      << shown;
  EXPECT_TRUE(shown.ends_with("\nmethod return_to_normal\n"
                              "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\" -> abort\n"
                              "ended by SIGTERM\nrun ended by SIGTERM\nstatus 0x00000000\n"))
      << shown;
  EXPECT_EQ(shown.find("send 40"), std::string::npos) << "the menu took the end: " << shown;
  EXPECT_NE(t.Screen().find("ddhost: unused in script '" + script + "': answers 2 to 4 of 4"), std::string::npos)
      << t.Screen();
}

// Ctrl-Z while the password is typed: the echo back while ddhost is stopped, off again once it
// goes on (fg), and back once the password is typed.
TEST(DdhostTerminal, CtrlZAtThePasswordGivesTheEchoBackWhileStopped) {
  Terminal t({"configure_password_method", "--set", "password_protection_state=1"}, -1, -1, Start::AsAJob);
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1: Enabled; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("LOI Password (password_protection) [no value; type a value, a: abort] ")) << t.Screen();
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  EXPECT_FALSE(t.Echoing());
  t.Type("\x1a");
  ASSERT_TRUE(t.StoppedIs(true)) << t.Screen();
  EXPECT_TRUE(t.Echoing()) << "echo back while stopped";
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.StoppedIs(false));
  ASSERT_TRUE(t.WaitsFor(POLLIN));
  EXPECT_FALSE(t.Echoing()) << "echo off again once it goes on";
  t.Type("4862\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  EXPECT_TRUE(t.Echoing());
  EXPECT_EQ(t.Screen().find("4862"), std::string::npos) << t.Screen();
}

}  // namespace terminal_test
