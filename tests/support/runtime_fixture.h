// Method bodies written for a test, run on a run of the reference host.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/runtime.h"
#include "server/dispatch.h"
#include "tests/support/method_fixture.h"
#include "tests/support/transcript.h"

namespace testing_support {

class RuntimeTest : public MethodTest {
 protected:
  RunOutcome RunSteps(items::methods::Steps steps, std::vector<Answer> answers, bool inAbort = false) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    host->Log().Clear();
    auto out = host->RunWith(
        [&](std::int32_t handle) {
          plat::Bstr name("test_method");
          plat::VbBool flag = plat::ToVbBool(inAbort);
          return host::Boundary([&] {
            items::methods::RunBody(steps, &server::DispatchMethodBody, host->KernelObject(), host->Model(), name,
                                    handle, flag);
          });
        },
        user, device);
    left = user.Left();
    return out;
  }

  // The operations of the recorded calls on one kind of object, in order.
  std::vector<std::string> Ops(std::string_view objectPrefix = "") const {
    std::vector<std::string> ops;
    for (const auto& call : host->Rec().Calls()) {
      if (call.object.rfind(objectPrefix, 0) == 0) ops.push_back(call.object.empty() ? "new " + call.args[0] : call.op);
    }
    return ops;
  }
  std::vector<std::string> Lines() const { return Relative(host->Rec().Lines()); }
};

}  // namespace testing_support
