// Tables of scripted method runs: each row gives the host's values before the run, the device's
// replies, the user's answers and the run's settings, and what the host must have seen: the
// transcript, the abort list at the end and the run's status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/lines.h"
#include "tests/support/method_fixture.h"

namespace testing_support {

struct ScriptedCase {
  std::string name;
  Values values;
  Replies device;
  std::vector<Answer> answers;
  Lines transcript{};
  Lines abortList{};  // at the end of the run
  bool inAbort = false;
  platform::HRESULT status = platform::S_OK;
  refhost::RunSettings settings{};
};

inline void PrintTo(const ScriptedCase& c, std::ostream* os) { *os << c.name; }

class ScriptedMethodTest : public MethodTest {
 protected:
  // Runs the method on the row's script.
  RunOutcome RunScripted(std::string_view method, const ScriptedCase& c) {
    SetUpRow(c);
    return Run(method, c.answers, c.inAbort, c.settings);
  }

  // Fails each host call of the run in turn: the run ends with the injected status at that call.
  // Every run starts from the row's values and replies.
  using MethodTest::FailEachCall;
  void FailEachCall(std::string_view method, const ScriptedCase& c) {
    FailEachCallOf(method, c.answers, c.inAbort, c.settings, c.status, [&] { SetUpRow(c); });
  }
};

}  // namespace testing_support
