// What the ddhost tests share about what they make: ddhost as a child that never outlives its
// deadline, and a folder for their files, emptied as each test ends.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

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

// The child's exit status once it has ended, -1 if a signal ended it (and that signal in
// `signal`, if given; 0 there otherwise). A child still running at the deadline is killed, with
// its process group, and the test fails.
inline int EndOf(pid_t pid, Clock::time_point deadline, int* signal = nullptr) {
  int status = 0;
  if (signal != nullptr) *signal = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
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

}  // namespace ddhost_child
