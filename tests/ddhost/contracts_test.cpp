// What ddhost relies on without a check where it ships, checked in a debug or sanitized build: a
// broken promise ends the process, saying which.
#include <gtest/gtest.h>

#include <string>

#include "platform/contract.h"
#include "tools/ddhost/failures.h"
#include "tools/ddhost/script_user.h"
#include "tools/ddhost/registered_host.h"

namespace contracts_test {

TEST(DdhostContracts, ABrokenPromiseEndsTheProcessWhereItIsReliedOn) {
  if (!DD_CHECKED) GTEST_SKIP() << "only a debug or sanitized build checks the promises";
  // The answer a prompt refuses is named by its number: there is none before the first is given.
  EXPECT_DEATH(ddhost::ScriptUser({refhost::Answer{}}, "script.json").Refused("ACKNOWLEDGE"),
               "broken promise at .*: a prompt refuses only an answer the script gave");
  // A failure counts the calls made since it was armed: a record cleared meanwhile has lost them.
  EXPECT_DEATH(
      {
        const ddhost::ServerLibrary server(std::string(DD_SERVER_FOLDER) + "/VornOstraH7C3D0801.so");
        ddhost::RegisteredHost s(server);
        (void)s.host.Compute(s.model.Get(), host::ItemKind::VARIABLE, "tag");
        ddhost::FailOptions fail;
        fail.call = "100000";
        const ddhost::ArmedFailure failure(s.host, fail);
        s.host.Rec().ClearCalls();
        failure.CheckCame("request");
      },
      "broken promise at .*: the record keeps its calls while a failure is armed");
}

}  // namespace contracts_test
