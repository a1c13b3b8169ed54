// What the ddhost tests share about what they make: ddhost as a child that never outlives its
// deadline, started one way only, and a folder for their files, emptied as each test ends.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ddhost_child {

using Clock = std::chrono::steady_clock;

// Far longer than anything a test waits for takes, in a sanitized build too.
inline constexpr std::chrono::seconds kPatience{30};

// Whether `fd` has something to read (or its end) by the deadline.
inline bool Readable(int fd, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd p{fd, POLLIN, 0};
  return left.count() > 0 && poll(&p, 1, static_cast<int>(left.count())) > 0;
}

// What `fd` gives until its end, or what it gave by the deadline.
inline std::string ReadToEnd(int fd, Clock::time_point deadline) {
  std::string text;
  char buf[4096];
  while (Readable(fd, deadline)) {
    const auto n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

// The child's exit status once it has ended, -1 if a signal ended it (and that signal in
// `signal`, if given; 0 there otherwise; what it used in `usage`, if given: its peak memory). A
// child still running at the deadline is killed, with its process group, and the test fails.
inline int EndOf(pid_t pid, Clock::time_point deadline, int* signal = nullptr, rusage* usage = nullptr) {
  int status = 0;
  if (signal != nullptr) *signal = 0;
  for (;;) {
    const pid_t ended = wait4(pid, &status, WNOHANG, usage);
    if (ended == pid) {
      if (signal != nullptr && WIFSIGNALED(status)) *signal = WTERMSIG(status);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (ended < 0) {
      ADD_FAILURE() << "cannot wait for ddhost: " << std::strerror(errno);
      return -1;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  ADD_FAILURE() << "ddhost had not ended by its deadline: killed";
  return -1;
}

// A child of the test, in a process group of its own, that never outlives its deadline: it runs
// `body` and ends with the status the body returns. One never ended is killed with its group.
class Child {
 public:
  template <class Body>
  explicit Child(Body body, Clock::duration patience = kPatience) : deadline_(Clock::now() + patience) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      _exit(body());
    }
    if (pid_ < 0) ADD_FAILURE() << "cannot start a child: " << std::strerror(errno);
  }
  ~Child() {
    if (pid_ <= 0 || ended_) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  Clock::time_point Deadline() const { return deadline_; }
  // Its exit status, as EndOf gives it (the signal that ended it in `signal`, and what it used in
  // `usage`, if asked), by its deadline.
  int End(int* signal = nullptr, rusage* usage = nullptr) {
    if (pid_ <= 0) return -1;
    ended_ = true;
    return EndOf(pid_, deadline_, signal, usage);
  }

 private:
  pid_t pid_ = -1;
  Clock::time_point deadline_;
  bool ended_ = false;
};

// ddhost's standard files as a test gives them (-1: as the child has them), and the descriptors
// the child closes: the test's own ends of the pipes it gives.
struct Files {
  int in = -1;
  int out = -1;
  int err = -1;
  std::vector<int> closed;

  // In the child: each in its place, and the test's own ends closed.
  void Place() const {
    for (const auto& [from, to] :
         {std::pair{in, STDIN_FILENO}, std::pair{out, STDOUT_FILENO}, std::pair{err, STDERR_FILENO}}) {
      if (from >= 0) dup2(from, to);
    }
    for (const int fd : {in, out, err}) {
      if (fd > STDERR_FILENO) close(fd);
    }
    for (const int fd : closed) close(fd);
  }
};

// The words ddhost is given: as they are, or as a shell takes a line of them (its quotes, its
// redirections), reading what a shell command `feed` writes, through a pipe, when one is given.
class Args {
 public:
  Args(std::initializer_list<std::string> words) : words_(words) {}
  explicit Args(std::vector<std::string> words) : words_(std::move(words)) {}
  static Args AsAShellTakes(std::string line, std::string feed = {}) {
    Args args;
    args.shell_ = true;
    args.line_ = std::move(line);
    args.feed_ = std::move(feed);
    return args;
  }

  // In the child, its files in place: ddhost. The shell gives way to it (exec), so that a signal
  // sent to the child reaches ddhost itself, and one sent to its group the feeding command too.
  [[noreturn]] void Exec() const {
    if (shell_) {
      const std::string ddhost = "exec " + std::string(DD_DDHOST) + " " + line_;
      const std::string command = feed_.empty() ? ddhost : feed_ + " | " + ddhost;
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    } else {
      std::vector<std::string> words = {DD_DDHOST};
      words.insert(words.end(), words_.begin(), words_.end());
      std::vector<char*> argv;
      for (auto& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(DD_DDHOST, argv.data());
    }
    _exit(127);
  }

 private:
  Args() = default;

  std::vector<std::string> words_;
  bool shell_ = false;
  std::string line_;
  std::string feed_;
};

// ddhost started with `args` and its files as given, a child that never outlives its deadline.
// Every test starts ddhost so; a start of its own (a pseudo-terminal's) places the files and
// ends in Args::Exec.
inline Child Start(const Args& args, const Files& files, Clock::duration patience = kPatience) {
  return Child(
      [&args, &files]() -> int {
        files.Place();
        args.Exec();
      },
      patience);
}

// A folder of this process's own, so that test processes side by side do not meet.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("ddhost-tests-" + std::to_string(getpid()));
  return folder;
}

// Empties the folder as each test ends, whatever the test made there and however it ended.
class Sweeper final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  }
};

inline const bool kSwept = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Sweeper);
  return true;
}();

// A path for a file the test makes, NAME with a number of its own; removed as the test ends.
inline std::string TestFile(const std::string& name) {
  (void)kSwept;
  static int serial = 0;
  std::filesystem::create_directories(Folder());
  return (Folder() / (name + "-" + std::to_string(++serial))).string();
}

// A script file the test makes with this text.
inline std::string Script(const std::string& text) {
  const std::string file = TestFile("script") + ".json";
  std::ofstream(file) << text;
  return file;
}

}  // namespace ddhost_child
