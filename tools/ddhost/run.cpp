#include "tools/ddhost/run.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/contract.h"
#include "refhost/host.h"
#include "refhost/secrets.h"
#include "tools/ddhost/device_image.h"
#include "tools/ddhost/failures.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/output.h"
#include "tools/ddhost/script.h"
#include "tools/ddhost/script_user.h"
#include "tools/ddhost/registered_host.h"
#include "tools/ddhost/signals.h"
#include "tools/ddhost/terminal_user.h"
#include "tools/ddhost/unused.h"
#include "tools/ddhost/usage_error.h"
#include "tools/ddhost/values.h"

namespace ddhost {

namespace {

// The line before the status that says how the run ended, where it ended otherwise than on its
// own or by the method: by the user, or by the signal that ended the session.
std::optional<std::string> ClosingLine(const refhost::RunEnd& end) {
  switch (end.Is()) {
    case refhost::RunEnd::How::EndedBySignal: return "run ended by " + end.Signal();
    case refhost::RunEnd::How::AbortedByUser: return "run aborted by the user";
    case refhost::RunEnd::How::Completed:
    case refhost::RunEnd::How::AbortedByMethod:
    case refhost::RunEnd::How::StepLimit: break;
  }
  return std::nullopt;
}

// A value a device's reply writes, with the host's variable that holds it.
struct RepliedValue {
  const Script::ReplyValue& reply;
  refhost::VarAttrs& variable;
};

// What the script names must exist on the host: items to resolve to Nothing, variables the
// device's replies write (each reply's value with its variable, as found).
std::vector<RepliedValue> CheckScriptNames(RegisteredHost& s, const Script& script) {
  const std::string bad = "bad script '" + script.file + "': ";
  for (const auto& name : script.nothing) {
    if (!s.host.ResolveToNothing(name)) throw UsageError(bad + "no item is named '" + Named(name) + "'");
  }
  std::vector<RepliedValue> replied;
  for (const auto& reply : script.replyValues) {
    const auto& name = script.VariableOf(reply);
    auto* variable = s.host.Variable(name);
    if (variable == nullptr) throw UsageError(bad + "a reply writes '" + Named(name) + "', but no variable is named so");
    replied.push_back({reply, *variable});
  }
  return replied;
}

// The value of a reply, where the script's reader placed it.
platform::Variant& ValueOf(Script& script, const Script::ReplyValue& reply) {
  DD_EXPECTS(reply.list < script.replies.size() && reply.reply < script.replies[reply.list].second.size() &&
                 reply.index < script.replies[reply.list].second[reply.reply].values.size(),
             "a reply's value stands where the script's reader placed it");
  return script.replies[reply.list].second[reply.reply].values[reply.index].second;
}

// Each value a reply writes is read into its variable's type, as a value of --set is, and must be
// one the variable can hold; then the replies go to the device. Read once the values of --set
// stand, since a variable the server describes on demand is described as the values then are.
void CheckReplyValues(RegisteredHost& s, Script& script, const std::vector<RepliedValue>& replied, const Assigned&) {
  for (const auto& [reply, variable] : replied) {
    const auto holding = s.host.HoldingOf(variable);
    auto& value = ValueOf(script, reply);
    bool fits = false;
    try {
      fits = ReadWritten(holding, reply.value, value);
    } catch (const UsageError& e) {
      BadScript(script.file, script.Where(reply) + ": " + e.what());
    }
    if (!fits) {
      BadScript(script.file, script.Where(reply) + " does not fit: " + Named(script.VariableOf(reply)) + " holds " +
                                 refhost::WhatFits(holding));
    }
  }
  for (const auto& [key, replies] : script.replies) script.device.Script(key, replies);
}

// What interrupts a run of ddhost: Ctrl-C, a transcript that can no longer be written (a cancel
// as Ctrl-C is, once), and the end of the session (once), named by its signal.
class SessionInterruptions final : public refhost::Interruptions {
 public:
  explicit SessionInterruptions(const Transcript& transcript) : transcript_(transcript) {}
  refhost::Interruption Take() override {
    if (SessionEnds() && !std::exchange(toldOfTheEnd_, true)) return refhost::Interruption::End;
    const bool pressedNow = TakeInterrupt();
    const bool broken = transcript_.Failed() && !std::exchange(cancelledForTranscript_, true);
    return pressedNow || broken ? refhost::Interruption::Cancel : refhost::Interruption::None;
  }
  std::string EndedBy() const override { return SignalName(SessionEndedBy()); }

 private:
  const Transcript& transcript_;
  bool cancelledForTranscript_ = false;
  bool toldOfTheEnd_ = false;
};

}  // namespace

std::string DefaultDeviceImage() { return (ProgramFolder() / "ddhost-device.json").string(); }

RunResult RunMethod(const ServerLibrary& server, const RunOptions& options, int answers, int promptsFd,
                    int transcriptFd) {
  Script script = LoadScript(options.script);
  const DeviceImage image = LoadDeviceImage(options.device == kNoDevice ? std::string() : options.device);
  RegisteredHost s(server);
  if (s.host.Items().KindOf(options.method) != host::ItemKind::METHOD) {
    throw UsageError(UnknownName(s.host, "method", options.method, host::ItemKind::METHOD));
  }
  const auto replied = CheckScriptNames(s, script);
  // The host has read the device before the run; what --set gives stands over it.
  auto assignments = ImageValues(s, image);
  for (auto& set : SetValues(s, options.values)) assignments.push_back(std::move(set));
  const Assigned assigned = Assign(s, assignments);
  CheckReplyValues(s, script, replied, assigned);
  const ArmedFailure failure(s.host, options.fail);

  RunSignals signals;
  MessagesStopAt(kPromptStops);
  FdStream prompts(promptsFd, kPromptStops);
  std::unique_ptr<AnsweringUser> user;
  ScriptUser* scripted = nullptr;
  if (script.user) {
    auto owned = std::make_unique<ScriptUser>(*script.user, script.file);
    scripted = owned.get();
    user = std::move(owned);
  } else {
    user = std::make_unique<TerminalUser>(answers, prompts, kRunLooks);
  }
  Transcript transcript(transcriptFd, kRunStops);
  refhost::RunSettings settings;
  settings.language = options.language;
  settings.maxSteps = options.maxSteps;
  settings.cancelAt = script.cancelAt;
  SessionInterruptions interruptions(transcript);
  settings.interruptions = &interruptions;
  // Each line goes out as it happens, so that a piped run can be followed.
  settings.onEvent = [&transcript](const std::string& line) { transcript.Line(line); };
  if (options.calls) settings.onCall = [&transcript](const std::string& line) { transcript.Line(line, "  "); };
  const auto outcome =
      s.host.RunMethod(s.model.Get(), options.method, *user, script.device, options.inAbort, settings);
  signals.RunOver(outcome.end.SessionEnded());
  if (const auto closing = ClosingLine(outcome.end)) transcript.Line(*closing);
  transcript.Line("status " + platform::StatusHex(outcome.status));
  if (transcript.Failed()) throw OutputError(transcript.Failure());
  if (user->Refusal()) throw UsageError(*user->Refusal());
  if (script.device.Refusal()) BadScript(script.file, *script.device.Refusal());
  failure.CheckCame("run");
  auto notices = Unused(script, scripted, outcome);
  // A secret stands in no device image: the user gives it for the run.
  for (const auto& name : outcome.notSent) {
    if (refhost::IsSecret(name)) {
      notices.push_back(name + " is a secret that the host holds only when given: give it with --set " + name + "=...");
    }
  }
  return {std::move(notices), Presses() != 0};
}

}  // namespace ddhost
