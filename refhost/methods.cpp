// The run object's core: the builtins' names, what every call on the run passes (the step limit,
// the user's cancel, taken at the next prompt), the abort list, the variables' builtins and the
// transcript.
#include "refhost/methods.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

#include "platform/contract.h"
#include "refhost/host.h"
#include "refhost/secrets.h"
#include "refhost/values.h"

namespace refhost {

namespace {

HRESULT SetBool(VariantBool* result, bool value) {
  if (result == nullptr) return platform::E_POINTER;
  *result = platform::ToVariantBool(value);
  return platform::S_OK;
}

// The builtins of the run object, as the interface names them.
constexpr std::string_view kBuiltins[] = {
    "GetAborted", "GetAbortMethods", "SetDeviceStatusAction", "SetAllResponseCodesAction",
    "SetResponseCodeAction", "SetXmtrDeviceStatusAction", "SetXmtrAllResponseCodesAction", "SetXmtrAllDataAction",
    "abort", "ACKNOWLEDGE", "add_abort_method", "assign_float", "assign_int", "DELAY", "display_response_status",
    "display_xmtr_status", "fassign", "fvar_value", "GET_DEV_VAR_VALUE", "get_more_status", "iassign", "int_value",
    "ivar_value", "process_abort", "PUT_MESSAGE", "remove_abort_method", "remove_all_abort", "save_values",
    "SELECT_FROM_LIST", "send", "send_command", "send_command_trans", "send_trans", "VARID", "vassign",
    "get_dictionary_string", "SetLocals"};

}  // namespace

bool IsBuiltin(std::string_view name) {
  return std::find(std::begin(kBuiltins), std::end(kBuiltins), name) != std::end(kBuiltins);
}

RunObject::RunObject(std::shared_ptr<Recorder> rec, Host& host, User& user, Device& device, const RunSettings& settings)
    : HostObject(std::move(rec), "MethodRun"),  // the host's name for the run, as its record shows it
      host_(host),
      user_(user),
      device_(device),
      language_(settings.language),
      onEvent_(settings.onEvent),
      maxSteps_(settings.maxSteps),
      maxAbortSteps_(settings.maxAbortSteps),
      cancelAt_(settings.cancelAt),
      interrupted_(settings.interrupted),
      endedBy_(settings.endedBy),
      nothingId_(settings.nothingId) {}

void RunObject::Note(std::string line) {
  // The calls that led to the event go out first.
  Rec().Flush();
  transcript_.push_back(std::move(line));
  if (onEvent_) onEvent_(transcript_.back());
}

// An answer the prompt cannot take fails the builtin; the user is told why, in words that hold no
// value typed (`told`, when the transcript's line holds one).
HRESULT RunObject::Refuse(std::string line, std::optional<std::string> told) {
  Note(std::move(line));
  user_.Refused(told ? *told : transcript_.back());
  return platform::E_INVALIDARG;
}

void RunObject::Abort(std::string why) {
  end_.AbortedByMethod();
  Note(std::move(why));
}

HRESULT RunObject::Step() {
  if (++steps_ > maxSteps_) {
    Rec().MarkLastFailed(E_STEPLIMIT);
    if (steps_ == maxSteps_ + 1) {
      limitStoppedMethod_ = limitStoppedMethod_ || bodies_ == 1;
      end_.StepLimitReached();
      Note("step limit of " + std::to_string(maxSteps_) + " builtin calls reached");
    }
    return E_STEPLIMIT;
  }
  return platform::S_OK;
}

HRESULT CallGate<host::IMethodBuiltins>::Pass(IHostObject& run, platform::Literal op) {
  DD_EXPECTS(dynamic_cast<RunObject*>(&run) != nullptr, "only the run object's first interface is IMethodBuiltins");
  return static_cast<RunObject&>(run).Counted(op);
}

namespace {

// The prompts: where a user can abort.
bool IsPrompt(std::string_view builtin) {
  return builtin == "ACKNOWLEDGE" || builtin == "SELECT_FROM_LIST" || builtin == "GET_DEV_VAR_VALUE" ||
         builtin == "DELAY" || builtin == "PUT_MESSAGE";
}

// The calls a body's runtime makes around a builtin of the method: the hand-over of the locals
// before a prompt, the abort check after a builtin and the abort list it reads.
bool IsRunsOwn(std::string_view call) {
  return call == "GetAborted" || call == "SetLocals" || call == "GetAbortMethods";
}

}  // namespace

HRESULT RunObject::Counted(platform::Literal op) {
  if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
  const std::string_view name = op;
  // A cancel since the call before came while that call ran; before the first, as it comes.
  if (const auto by = TakeInterruption()) Cancelled(previous_.empty() ? name : previous_, !previous_.empty(), *by);
  // Only the calls of a builtin the user cancels during are counted: no other count is read.
  if (const auto it = cancelAt_.find(name); it != cancelAt_.end() && it->second.contains(++callsOf_[name])) {
    Cancelled(name, false, Canceller{});
  }
  previous_ = name;
  if (!IsRunsOwn(name)) lastBuiltin_ = name;
  return platform::S_OK;
}

std::optional<RunObject::Canceller> RunObject::TakeInterruption() {
  if (!interrupted_) return std::nullopt;
  const Interruption how = interrupted_();
  if (how == Interruption::None) return std::nullopt;
  if (how == Interruption::Cancel) return Canceller{};
  // The session ends: the run goes on to the end its abort methods make, on their budget. Its end
  // is a cancel as the user's is, aborted or not, unless the prompt that was waiting as it came
  // took it already (answered abort in its name).
  maxSteps_ = std::min(maxSteps_, steps_ + maxAbortSteps_);
  const bool taken = end_.SessionEnded();
  const Canceller by = Answering();
  end_.EndedBy(by.endedBy);
  if (taken) return std::nullopt;
  return by;
}

RunObject::Canceller RunObject::Answering() const { return Canceller{endedBy_ ? endedBy_() : std::string()}; }

void RunObject::Cancelled(std::string_view call, bool over, const Canceller& by) {
  if (held_) {
    // The first cancel stands until a prompt takes it; the session's end names it.
    if (!by.endedBy.empty()) held_->by = by;
    return;
  }
  // The hand-over of the locals comes right before its prompt: that prompt, like one not over,
  // shows as the cancel comes.
  if (call == "SetLocals" || (!over && IsPrompt(call))) {
    held_ = HeldCancel{{}, by};
    return;
  }
  // An abort check, and the abort list it reads, are the run's part of the builtin before them.
  const bool runsOwn = IsRunsOwn(call) && !lastBuiltin_.empty();
  held_ = HeldCancel{std::string(runsOwn ? lastBuiltin_ : call), by};
}

void RunObject::AbortedByCancel(const Canceller& by, std::string why) {
  // The abort methods of the method itself get a budget of their own, however little of the
  // run's limit is left; once aborted, or inside them, a cancel gives none, so that they end.
  if (!end_.Aborted() && bodies_ == 1 && !asAbortMethod_) RestartSteps(maxAbortSteps_);
  if (by.endedBy.empty()) {
    end_.AbortedByUser();
  } else {
    end_.AbortedBySessionEnd(by.endedBy);
  }
  Note(std::move(why));
}

void RunObject::AbortAnswered(const std::string& line) {
  Note(line + " -> abort");
  const Canceller by = Answering();
  AbortedByCancel(by, by.Aborted());
}

bool RunObject::TakesCancel(std::string_view prompt, const std::string& shown, const std::string& line,
                            std::int16_t seconds) {
  if (!held_) return false;
  const HeldCancel cancel = *std::exchange(held_, std::nullopt);
  user_.Show(shown, seconds);
  const std::string at = cancel.by.Aborted() + " at " + std::string(prompt);
  if (cancel.during.empty()) {
    // Cancelled as it showed: it ends there.
    Note(line);
    AbortedByCancel(cancel.by, at);
  } else {
    Note(line + " -> abort");
    const std::string_view during = cancel.by.endedBy.empty() ? ", cancelled during " : ", during ";
    AbortedByCancel(cancel.by, at + std::string(during) + cancel.during);
  }
  return true;
}

void RunObject::Finish() {
  if (const auto by = TakeInterruption()) Cancelled(previous_, true, *by);
  if (!held_) return;
  const std::string during = held_->during.empty() ? std::string() : " during " + held_->during;
  const std::string who = held_->by.endedBy.empty() ? "user cancelled" : held_->by.endedBy + " came";
  held_.reset();
  Note(who + during + ", too late: no prompt came before the end");
}

std::map<std::string, std::uint64_t, std::less<>> RunObject::CancelCalls() const {
  std::map<std::string, std::uint64_t, std::less<>> calls;
  for (const auto& [builtin, at] : cancelAt_) {
    const auto it = callsOf_.find(builtin);
    calls[builtin] = it == callsOf_.end() ? 0 : it->second;
  }
  return calls;
}

HRESULT RunObject::GetAborted(VariantBool* Result) {
  return Get("GetAborted", platform::ToVariantBool(end_.Aborted()), Result);
}

HRESULT RunObject::GetAbortMethods(platform::IKeyedCollection** Result) {
  if (HRESULT hr = Op("GetAbortMethods"); platform::Failed(hr)) return hr;
  if (Result == nullptr) return platform::E_POINTER;
  ComPtr<platform::IKeyedCollection> list;
  if (HRESULT hr = platform::CreateKeyedCollection(platform::IKeyedCollection::iid, reinterpret_cast<void**>(list.Put()));
      platform::Failed(hr)) {
    return hr;
  }
  for (const auto& name : abortList_) {
    Variant item = Variant::Dispatch(host_.NewRef(name, host::ItemKind::METHOD).Get());
    if (HRESULT hr = list->Add(item, platform::Missing(), platform::Missing(), platform::Missing()); platform::Failed(hr)) return hr;
  }
  *Result = list.Detach();
  return platform::S_OK;
}

HRESULT RunObject::abort(std::int16_t* Result) {
  if (HRESULT hr = Op("abort"); platform::Failed(hr)) return hr;
  Abort("abort");
  return Give(std::int16_t{0}, Result);
}

HRESULT RunObject::add_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("add_abort_method", MethodName); platform::Failed(hr)) return hr;
  abortList_.push_back(MethodName.Str());
  Note("add_abort_method " + MethodName.Str());
  return SetBool(Result, true);
}

HRESULT RunObject::Read(const Bstr& name, Variant& value) {
  const auto* var = host_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return platform::E_INVALIDARG;
  }
  value = var->CurrentValue();
  return platform::S_OK;
}

HRESULT RunObject::Assign(platform::Literal builtin, const Bstr& name, Variant value, VariantBool* result,
                          std::string_view from) {
  auto* var = host_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return platform::E_INVALIDARG;
  }
  // The variable keeps its type; a value that does not fit it is refused.
  const bool secret = IsSecret(name.View()) || IsSecret(from);
  const bool held = host_.Hold(*var, value);
  // Built in place: every assignment writes one such line.
  std::string line;
  line.reserve(64);
  line.append(builtin).append(" ").append(name.View()).append(" = ");
  if (secret) {
    line += kMasked;
  } else {
    AppendLineValue(line, name.View(), held ? var->CurrentValue() : value);
  }
  if (!from.empty()) line.append(" from ").append(from);
  if (!held) line += " refused";
  Note(std::move(line));
  return SetBool(result, held);
}

// An assigned value is shown in the call too, unless the variable holds a secret; it is kept as
// a value, shown only when the record is read.
template <class V>
HRESULT RunObject::OpAssign(platform::Literal builtin, const Bstr& name, const V& value) {
  if (IsSecret(name.View())) return Op(builtin, name, RawArg{std::string(kMasked)});
  return Op(builtin, name, value);
}

HRESULT RunObject::assign_float(Bstr VarName, float Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("assign_float", VarName, Variant::R4(Value)); platform::Failed(hr)) return hr;
  return Assign("assign_float", VarName, Variant::R4(Value), Result);
}

HRESULT RunObject::assign_int(Bstr VarName, std::int32_t Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("assign_int", VarName, Value); platform::Failed(hr)) return hr;
  return Assign("assign_int", VarName, Variant::I4(Value), Result);
}

HRESULT RunObject::fassign(Bstr VarName, float Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("fassign", VarName, Variant::R4(Value)); platform::Failed(hr)) return hr;
  return Assign("fassign", VarName, Variant::R4(Value), Result);
}

HRESULT RunObject::fvar_value(Bstr VarName, double* Result) {
  if (HRESULT hr = Op("fvar_value", VarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(VarName, value); platform::Failed(hr)) return hr;
  double d = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = platform::ToR8(value, d); platform::Failed(hr)) return hr;
  }
  return Give(d, Result);
}

HRESULT RunObject::iassign(Bstr VarName, std::int32_t Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("iassign", VarName, Value); platform::Failed(hr)) return hr;
  return Assign("iassign", VarName, Variant::I4(Value), Result);
}

HRESULT RunObject::int_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("int_value", VarName); platform::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT RunObject::ivar_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("ivar_value", VarName); platform::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT RunObject::ReadInteger(const Bstr& VarName, std::int16_t* Result) {
  Variant value;
  if (HRESULT hr = Read(VarName, value); platform::Failed(hr)) return hr;
  std::int16_t n = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = platform::ToI2(value, n); platform::Failed(hr)) return hr;
  }
  return Give(n, Result);
}

HRESULT RunObject::process_abort() {
  if (HRESULT hr = Op("process_abort"); platform::Failed(hr)) return hr;
  Abort("process_abort");
  return platform::S_OK;
}

HRESULT RunObject::remove_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("remove_abort_method", MethodName); platform::Failed(hr)) return hr;
  const auto it = std::find(abortList_.begin(), abortList_.end(), MethodName.Str());
  const bool found = it != abortList_.end();
  if (found) abortList_.erase(it);
  Note("remove_abort_method " + MethodName.Str() + (found ? "" : " (not in the list)"));
  return SetBool(Result, found);
}

HRESULT RunObject::remove_all_abort() {
  if (HRESULT hr = Op("remove_all_abort"); platform::Failed(hr)) return hr;
  abortList_.clear();
  Note("remove_all_abort");
  return platform::S_OK;
}

HRESULT RunObject::save_values(std::int32_t* Result) {
  if (HRESULT hr = Op("save_values"); platform::Failed(hr)) return hr;
  Note("save_values");
  return Give(std::int32_t{0}, Result);
}

HRESULT RunObject::VARID(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("VARID", VarName); platform::Failed(hr)) return hr;
  // A body passes "!Nothing!" when a reference found no variable; it takes whatever id comes back.
  if (VarName.View() == host::kNothingName) {
    Note("VARID " + Quoted(VarName.Str()) + " -> " + std::to_string(nothingId_));
    return Give(nothingId_, Result);
  }
  const auto id = host_.VariableId(VarName.View());
  if (!id) {
    Note("no variable " + VarName.Str());
    return platform::E_INVALIDARG;
  }
  return Give(*id, Result);
}

HRESULT RunObject::vassign(Bstr DestVarName, Bstr SrcVarName, VariantBool* Result) {
  if (HRESULT hr = Op("vassign", DestVarName, SrcVarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(SrcVarName, value); platform::Failed(hr)) return hr;
  return Assign("vassign", DestVarName, value, Result, SrcVarName.View());
}

json RunObject::Dump() const {
  json locals = json::array();
  for (const auto& held : locals_) {
    const auto l = held.Copy();
    locals.push_back({{"Name", l.name}, {"Type", l.type}, {"Value", l.value}});
  }
  return json{{"Aborted", end_.Aborted()}, {"AbortList", abortList_}, {"Locals", locals}, {"Transcript", transcript_}};
}

}  // namespace refhost
