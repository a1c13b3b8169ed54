// A prompt's wait for its keys: a Ctrl-C that comes as the keys wake the wait is never lost, even
// when it comes right after the wait woke, with the signal still held.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "tests/ddhost/child.h"
#include "tools/ddhost/terminal_user.h"

namespace prompt_test {

volatile sig_atomic_t pressed = 0;
volatile sig_atomic_t came = 0;
int keys = -1;  // the terminal's side the prompt reads

// Ctrl-C as the terminal takes it: what was typed is dropped, and the signal sent.
extern "C" void OnPress(int /*signal*/) {
  tcflush(keys, TCIFLUSH);
  pressed = 1;
}

// The Ctrl-C comes just after the first look, which still says none came, with a line typed: the
// wait that follows wakes for the line, the signal held still.
bool PressedJustAfterTheFirstLook() {
  const bool seen = pressed != 0;
  pressed = 0;
  if (came == 0) {
    came = 1;
    raise(SIGINT);
  }
  return seen;
}

bool No() { return false; }
int NoPresses() { return 0; }

constexpr int kPress[] = {SIGINT};

TEST(DdhostPrompt, ACtrlCThatComesAsTheKeysWakeThePromptIsNotLost) {
  int terminal = -1;
  int typed = -1;
  ASSERT_EQ(openpty(&terminal, &typed, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(write(terminal, "1\n", 2), 2);
  pollfd line{typed, POLLIN, 0};
  ASSERT_EQ(poll(&line, 1, 10'000), 1) << "the line reached the terminal";
  ddhost_child::Child child(
      [typed] {
        keys = typed;
        struct sigaction press {};
        press.sa_handler = OnPress;
        sigemptyset(&press.sa_mask);
        sigaction(SIGINT, &press, nullptr);
        const ddhost::WriteStops stops{&NoPresses, &No, kPress, nullptr};
        ddhost::FdStream shown(open("/dev/null", O_WRONLY | O_CLOEXEC), stops);
        ddhost::TerminalUser user(typed, shown, {&PressedJustAfterTheFirstLook, &No, &No, kPress});
        const auto answer = user.Acknowledge("Go on?", refhost::Asked::First);
        return answer && answer->kind == refhost::Answer::Kind::Abort ? 0 : 1;
      },
      std::chrono::seconds(10));
  EXPECT_EQ(child.End(), 0) << "the Ctrl-C aborts the prompt";
  close(typed);
  close(terminal);
}

}  // namespace prompt_test
