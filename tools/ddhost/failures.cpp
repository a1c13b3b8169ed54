/*
 * Makes a chosen host call fail and afterwards makes sure that it did. The constructor checks the
 * typed count and status, notes the record's length and arms the record. CheckCame then asks
 * whether the failure is still pending and, if so, uses CountedCalls to say how many calls there
 * were.
 */
#include "tools/ddhost/failures.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

#include "platform/contract.h"
#include "platform/status.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/usage_error.h"

namespace ddhost {

std::uint64_t CountOf(const std::string& option, const std::string& text) {
  const std::string bad = "bad " + option + " '" + Named(text) + "': ";
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const bool negative = !text.empty() && text.front() == '-';
  std::uint64_t n = 0;
  // The minus is skipped because from_chars takes none for an unsigned number; so "-3" is told to
  // count from 1, and "-x" to be a whole number.
  const auto r = std::from_chars(negative ? first + 1 : first, last, n);
  if (text.empty() || r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
    throw UsageError(bad + "give a whole number, counted from 1");
  }
  if (negative) throw UsageError(bad + "counted from 1");
  // Must precede the zero test: on overflow n keeps its initial 0.
  if (r.ec == std::errc::result_out_of_range) throw UsageError(bad + "too large");
  if (n == 0) throw UsageError(bad + "counted from 1");
  return n;
}

ArmedFailure::ArmedFailure(refhost::Host& host, FailOptions fail) : host_(host), fail_(std::move(fail)) {
  if (fail_.call.empty()) return;
  const std::uint64_t n = CountOf("--fail", fail_.call);
  platform::HRESULT code = platform::E_FAIL;
  if (!platform::ParseStatus(fail_.status, code) || platform::Succeeded(code)) {
    throw UsageError("bad --fail-status '" + Named(fail_.status) + "': give a failure code");
  }
  armedAt_ = host_.Rec().Calls().size();
  host_.Rec().FailNth(n, code, fail_.op);
}

std::uint64_t ArmedFailure::CountedCalls() const {
  const auto& calls = host_.Rec().Calls();
  DD_EXPECTS(armedAt_ <= calls.size(), "the record keeps its calls while a failure is armed");
  std::uint64_t n = 0;
  for (auto c = calls.begin() + static_cast<std::ptrdiff_t>(std::min(armedAt_, calls.size())); c != calls.end(); ++c) {
    // "SetLabel" counts on every object, "ItemRefList#1.Add" on that one alone.
    if (fail_.op.empty() || fail_.op == c->op || fail_.op == c->object + "." + c->op) ++n;
  }
  return n;
}

void ArmedFailure::CheckCame(const std::string& what) const {
  if (fail_.call.empty() || !host_.Rec().FailurePending()) return;
  // Disarmed before throwing, so that it cannot strike a later call.
  host_.Rec().ClearFailure();
  const std::uint64_t made = CountedCalls();
  if (!fail_.op.empty() && made == 0) {
    throw UsageError("bad --fail-op '" + Named(fail_.op) + "': the " + what + " made no host call of " + Named(fail_.op));
  }
  // With --fail 5 and three calls made: "bad --fail 5: the request made 3 host calls".
  throw UsageError("bad --fail " + fail_.call + ": the " + what + " made " + std::to_string(made) + " host call" +
                   (made == 1 ? "" : "s") + (fail_.op.empty() ? "" : " of " + Named(fail_.op)));
}

}  // namespace ddhost
