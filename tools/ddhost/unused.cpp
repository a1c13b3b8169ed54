/*
 * Compares what a script holds with what its run took, and words each leftover as one warning
 * line. Answers are counted by the script's user, replies by its device and builtin calls by the
 * run's outcome, so the run must be over first. An empty result means that nothing was left over.
 */
#include "tools/ddhost/unused.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace ddhost {

namespace {

// "answer 5 of 5", "replies 2 to 3 of 3": the part of a list from `first` (1-based) on.
std::string Rest(const std::string& one, const std::string& many, std::size_t first, std::size_t total) {
  // Callers pass the count used plus one, and only while that count is below the total, so `first`
  // never exceeds `total`.
  if (first == total) return one + " " + std::to_string(first) + " of " + std::to_string(total);
  return many + " " + std::to_string(first) + " to " + std::to_string(total) + " of " + std::to_string(total);
}

}  // namespace

std::vector<std::string> Unused(const Script& script, const ScriptUser* user, const refhost::RunOutcome& outcome) {
  std::vector<std::string> unused;
  const std::string in = "unused in script '" + script.file + "': ";
  if (user != nullptr && user->Given() < user->Total()) {
    unused.push_back(in + Rest("answer", "answers", user->Given() + 1, user->Total()));
  }
  for (const auto& [key, replies] : script.replies) {
    const std::size_t count = replies.size();
    const std::size_t given = script.device.Given(key);
    // Tested first: an empty list with nothing given would otherwise be told as replies no command
    // took.
    if (count == 0) {
      unused.push_back(in + "device \"" + key + "\" lists no replies");
    } else if (given == 0) {
      unused.push_back(in + "device \"" + key + "\": no command took its replies");
    } else if (given < count) {
      unused.push_back(in + "device \"" + key + "\": " + Rest("reply", "replies", given + 1, count));
    }
  }
  for (const auto& [builtin, calls] : script.cancelAt) {
    // A call at which the user cancels came when the run made that many calls of the builtin.
    const auto made = outcome.cancelCalls.find(builtin);
    // A builtin missing from the outcome counts as never called.
    const std::uint64_t came = made == outcome.cancelCalls.end() ? 0 : made->second;
    std::vector<std::uint64_t> missed;
    // With cancels at calls 2, 5 and 7 and five calls made, only 7 is missed: "call 7 never came".
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(missed), [came](std::uint64_t n) { return n > came; });
    if (missed.empty()) continue;
    std::string listed;
    for (const auto n : missed) listed += (listed.empty() ? "" : ", ") + std::to_string(n);
    unused.push_back(in + "abort \"" + builtin + "\": " + (missed.size() == 1 ? "call " : "calls ") + listed +
                     " never came");
  }
  return unused;
}

}  // namespace ddhost
