// Method bodies written for a test, with the host calls they made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/method_fixture.h"

namespace testing_support {

// Runs on the host's method run, with the recorded calls at hand.
class RuntimeTest : public MethodTest {
 protected:
  // The operations of the recorded calls on one kind of object, in order.
  std::vector<std::string> Ops(std::string_view objectPrefix = "") const {
    std::vector<std::string> ops;
    for (const auto& call : host->Rec().Calls()) {
      if (call.object.rfind(objectPrefix, 0) == 0) ops.push_back(call.object.empty() ? "new " + call.args[0] : call.op);
    }
    return ops;
  }
};

}  // namespace testing_support
