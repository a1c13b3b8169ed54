// ddhost at a terminal of its own (a pseudo-terminal): answers typed as it asks, Ctrl-C through the
// terminal's own line discipline, so that the signal reaches ddhost as a user's key press does.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace terminal_test {

class Terminal {
 public:
  explicit Terminal(const std::string& method, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {DD_DDHOST, "run", method};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execv(DD_DDHOST, argv.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool Started() const { return pid_ > 0; }

  // Reads what the terminal shows until `text` stands after what was waited for last (a line break
  // in it as the terminal shows one); false when it does not come within the time.
  bool WaitFor(const std::string& text) {
    std::string shown;
    for (const char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      if (const auto at = screen_.find(shown, seen_); at != std::string::npos) {
        seen_ = at + shown.size();
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  // Whether the terminal echoes what is typed, as its settings stand now.
  bool Echoing() const {
    termios settings{};
    return tcgetattr(fd_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }

  void Type(const std::string& keys) { ASSERT_EQ(write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // The exit status once ddhost has ended, all it showed read.
  int Exit() {
    while (ReadSome(30000)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  bool ReadSome(int milliseconds) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return false;
    char buf[4096];
    const auto n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;  // the terminal closed: ddhost has ended
    screen_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string screen_;
  std::size_t seen_ = 0;
};

TEST(DdhostTerminal, AnswersThatDoNotFitAreAskedAgainAndCtrlCRunsTheAbortMethods) {
  Terminal t("transmitter_loop_test");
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
  // holds no loop current: there is nothing to keep.
  const std::string entry = "Analog Output Value (loopCurrent) [no value; type a value in mA, a: abort] ";
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  t.Type("four\n");
  ASSERT_TRUE(t.WaitFor("does not fit: loopCurrent holds a number")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(entry)) << t.Screen();
  // Ctrl-C at the prompt is the user's abort: the loop is put back by the abort method on the list.
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("user aborted")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("method return_to_normal")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("[Enter: OK, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  const auto screen = t.Screen();
  EXPECT_NE(screen.find("SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] -> "
                        "not offered, asked again\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> \"four\" does not fit, asked again\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("send 40"), std::string::npos) << "nothing was fixed: " << screen;
  // One abort, and the abort method's prompt still takes its answer.
  EXPECT_EQ(screen.find("user aborted"), screen.rfind("user aborted")) << screen;
  EXPECT_NE(screen.find("ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\nstatus 0x00000000\n"),
            std::string::npos)
      << screen;
}

// An acknowledgement takes Enter or a, in any letter case: anything else is asked again with the
// keys, and the method does not go on to the command the warning is about.
TEST(DdhostTerminal, AnAcknowledgementTakesOnlyEnterOrAbort) {
  Terminal t("METHOD_sensor_input_trim");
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

// The password method: nothing to keep where the host holds no value, an entry outside the
// enumeration asked again with the entries listed, and the password typed without echo.
TEST(DdhostTerminal, EntriesOutsideTheEnumerationAreAskedAgainAndThePasswordIsNotEchoed) {
  Terminal t("configure_password_method");
  ASSERT_TRUE(t.Started());
  const std::string state = "Password Protection (password_protection_state) [no value; type a value, a: abort] ";
  ASSERT_TRUE(t.WaitFor("  0: Disabled\n  1: Enabled\n" + state)) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("no value to keep: type one, or a to abort\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor(state)) << t.Screen();
  t.Type("7\n");
  ASSERT_TRUE(t.WaitFor("does not fit: password_protection_state holds one of its entries: 0, 1\n")) << t.Screen();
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

// Ctrl-C while the password is typed aborts the run and gives the terminal its echo back.
TEST(DdhostTerminal, CtrlCAtThePasswordRestoresTheEcho) {
  Terminal t("configure_password_method", {"--set", "password_protection_state=1"});
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.WaitFor("[1; Enter: keep, a: abort] ")) << t.Screen();
  t.Type("\n");
  ASSERT_TRUE(t.WaitFor("LOI Password (password_protection) [no value; type a value, a: abort] ")) << t.Screen();
  EXPECT_FALSE(t.Echoing());
  t.Type("48");
  t.Type("\x03");
  ASSERT_TRUE(t.WaitFor("user aborted\nmethod method_complete\n")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("status 0x00000000")) << t.Screen();
  EXPECT_EQ(t.Exit(), 0) << t.Screen();
  EXPECT_TRUE(t.Echoing());
  EXPECT_EQ(t.Screen().find("48"), std::string::npos) << t.Screen();
}

}  // namespace terminal_test
