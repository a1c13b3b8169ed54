// What a script holds that its run did not use, told as warnings.
#pragma once

#include <string>
#include <vector>

#include "refhost/host.h"
#include "tools/ddhost/script.h"
#include "tools/ddhost/script_user.h"

namespace ddhost {

// A line each: answers never asked for (of `user`, the script's user if it has one), replies never
// given, cancels at calls that never came.
std::vector<std::string> Unused(const Script& script, const ScriptUser* user, const refhost::RunOutcome& outcome);

}  // namespace ddhost
