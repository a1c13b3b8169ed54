// A method run on the reference host: the run object a body calls its builtins on. It records
// each call and hands it to what does that job, each with the state only it uses: the gate of
// every call with the abort list and the transcript's lines (run_gate.h), the prompter
// (prompter.h), the device exchange with its response policy (exchange.h) and the locals
// (locals.h); the variables' builtins are its own (methods.cpp). Each reaches the host through
// the port of what a run needs of it (run_port.h). The user and the device the run talks to are
// in scripted.h, what its outcome shows in transcript.h, how it ended in run_end.h, how it goes
// in run_settings.h.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/exchange.h"
#include "refhost/locals.h"
#include "refhost/object.h"
#include "refhost/prompter.h"
#include "refhost/run_end.h"
#include "refhost/run_gate.h"
#include "refhost/run_port.h"
#include "refhost/run_settings.h"
#include "refhost/scripted.h"
#include "refhost/transcript.h"
#include "host/methods.h"

namespace refhost {

class VarAttrs;

// Whether the run object has a builtin of this name.
bool IsBuiltin(std::string_view name);

class RunObject;

// Every call on a method's run, whichever helper makes it, is counted against the step limit and
// checked for a cancel.
template <>
struct CallGate<host::IMethodBuiltins> {
  static HRESULT Pass(IHostObject& run, platform::Literal op);
};

class RunObject final : public HostObject<host::IMethodBuiltins, host::IMethodContext> {
 public:
  RunObject(std::shared_ptr<Recorder> rec, RunPort& port, User& user, Device& device, const RunSettings& settings);

  HRESULT GetAborted(VariantBool* Result) override;
  HRESULT GetAbortMethods(platform::IKeyedCollection** Result) override;
  HRESULT SetDeviceStatusAction(std::uint8_t Mask, host::ResponseAction Action) override;
  HRESULT SetAllResponseCodesAction(host::ResponseAction Action) override;
  HRESULT SetResponseCodeAction(std::uint8_t Code, host::ResponseAction Action) override;
  HRESULT SetXmtrDeviceStatusAction(std::uint8_t Mask, host::ResponseAction Action) override;
  HRESULT SetXmtrAllResponseCodesAction(host::ResponseAction Action) override;
  HRESULT SetXmtrAllDataAction(host::ResponseAction Action) override;
  HRESULT abort(std::int16_t* Result) override;
  HRESULT ACKNOWLEDGE(Bstr Prompt, Variant& Ids, std::int32_t* Result) override;
  HRESULT add_abort_method(Bstr MethodName, VariantBool* Result) override;
  HRESULT assign_float(Bstr VarName, float Value, VariantBool* Result) override;
  HRESULT assign_int(Bstr VarName, std::int32_t Value, VariantBool* Result) override;
  HRESULT DELAY(std::int16_t Seconds, Bstr Prompt, Variant& Ids) override;
  HRESULT display_response_status(std::int16_t Command, std::int16_t Code) override;
  HRESULT display_xmtr_status(Bstr VarName, std::int16_t Value) override;
  HRESULT fassign(Bstr VarName, float Value, VariantBool* Result) override;
  HRESULT fvar_value(Bstr VarName, double* Result) override;
  HRESULT GET_DEV_VAR_VALUE(Bstr Prompt, Variant& Ids, Bstr VarName, std::int32_t* Result) override;
  HRESULT get_more_status(host::ICharArray** Status, host::ICharArray** MoreDataInfo, std::int32_t* Result) override;
  HRESULT iassign(Bstr VarName, std::int32_t Value, VariantBool* Result) override;
  HRESULT int_value(Bstr VarName, std::int16_t* Result) override;
  HRESULT ivar_value(Bstr VarName, std::int16_t* Result) override;
  HRESULT process_abort() override;
  HRESULT PUT_MESSAGE(Bstr Prompt, Variant& Ids) override;
  HRESULT remove_abort_method(Bstr MethodName, VariantBool* Result) override;
  HRESULT remove_all_abort() override;
  HRESULT save_values(std::int32_t* Result) override;
  HRESULT SELECT_FROM_LIST(Bstr Prompt, Variant& Ids, Bstr Options, std::int32_t* Result) override;
  HRESULT send(std::int16_t Command, host::ICharArray** Status, std::int32_t* Result) override;
  HRESULT send_command(std::int16_t Command, std::int32_t* Result) override;
  HRESULT send_command_trans(std::int16_t Command, std::int16_t TransactionNumber, std::int32_t* Result) override;
  HRESULT send_trans(std::int16_t Command, std::int16_t TransactionNumber, host::ICharArray** Status,
                     std::int32_t* Result) override;
  HRESULT VARID(Bstr VarName, std::int16_t* Result) override;
  HRESULT vassign(Bstr DestVarName, Bstr SrcVarName, VariantBool* Result) override;
  HRESULT get_dictionary_string(Bstr Text, Bstr* Result) override;
  HRESULT SetLocals(platform::IKeyedCollection** Locals) override;

  // Host side.
  void Started(const Bstr& method) {
    gate_.Started();
    Note("method " + method.Str());
  }
  // One event of the transcript, after the host calls that led to it.
  void Note(std::string line) { lines_.Note(std::move(line)); }
  // The end of the run: a cancel that no prompt took came too late, and is said so.
  void Finish() { gate_.Finish(); }
  // What the host saw, one line an event: prompts as shown, commands with their values, changes
  // to the abort list, abort methods started. Taken once the run is over.
  std::vector<std::string> TakeTranscript() { return lines_.Take(); }
  const std::vector<std::string>& AbortList() const { return gate_.AbortList(); }
  // The variables without a value that kept a request from going out.
  const std::vector<std::string>& NotSent() const { return exchange_.NotSent(); }
  // How the run ended, or has so far: kept as it goes.
  const RunEnd& End() const { return gate_.End(); }
  // Whether the step limit stopped the method itself, before any abort method took the run.
  bool LimitStoppedMethod() const { return gate_.LimitStoppedMethod(); }
  // How many calls of each builtin in the settings' cancelAt the run made.
  std::map<std::string, std::uint64_t, std::less<>> CancelCalls() const { return gate_.CancelCalls(); }
  // A budget of `steps` calls from now on, for the abort methods the host runs after the limit.
  void RestartSteps(std::uint64_t steps) { gate_.RestartSteps(steps); }
  // The method runs as an abort method (InAbort): a cancel at its prompts gives no budget.
  void RunsAsAbortMethod() { gate_.RunsAsAbortMethod(); }
  // The hand-overs, taken once the run is over.
  HandOvers TakeLocalsSeen() { return locals_.TakeSeen(); }
  json Dump() const override;

 private:
  friend struct CallGate<host::IMethodBuiltins>;

  HRESULT Exchange(platform::Literal builtin, std::int16_t command, std::optional<std::int16_t> transaction,
                   host::ICharArray** status);
  template <class V>
  HRESULT OpAssign(platform::Literal builtin, const Bstr& name, const V& value);
  HRESULT Assign(platform::Literal builtin, const Bstr& name, Variant value, VariantBool* result,
                 std::string_view from = {});
  HRESULT Read(const Bstr& name, Variant& value);
  HRESULT ReadInteger(const Bstr& name, std::int16_t* result);

  RunPort& port_;
  std::int16_t nothingId_;
  RunLines lines_;
  RunGate gate_;
  RunLocals locals_;
  Prompter prompter_;
  DeviceExchange exchange_;
};

}  // namespace refhost
