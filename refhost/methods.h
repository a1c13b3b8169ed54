// A method run on the reference host: the run object a body calls its builtins on. Its parts by
// job: methods.cpp (the core: every call's gate, cancels, the abort list, the variables),
// prompts.cpp (the prompts and their dialogs), exchange.cpp (the device exchange) and locals.cpp
// (the locals' hand-over; the char arrays and the collection are in locals.h). The user and the
// device the run talks to are in scripted.h, what its outcome shows in transcript.h, how it ended
// in run_end.h.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "refhost/locals.h"
#include "refhost/object.h"
#include "refhost/run_end.h"
#include "refhost/scripted.h"
#include "refhost/transcript.h"
#include "host/methods.h"

namespace refhost {

class Host;
class VarAttrs;

// The status of a run stopped because it made more builtin calls than its settings allow: a run
// that would never end (a menu the script keeps feeding, a device that keeps refusing).
inline constexpr HRESULT E_STEPLIMIT = platform::Status(0x80045350);
inline constexpr std::uint64_t kDefaultMaxSteps = 10000;
// The calls the abort methods may make when the host runs them after the step limit stopped the
// method: enough for any of them, bounded for one whose device keeps refusing.
inline constexpr std::uint64_t kDefaultMaxAbortSteps = 1000;

// What the user, or the session the run belongs to, did since the host last asked.
enum class Interruption : std::uint8_t {
  None,
  Cancel,  // the user cancelled (Ctrl-C at a terminal)
  End,     // the session ends (the host is told to stop): a cancel, on a budget
};

// How a run goes, besides its user and its device.
struct RunSettings {
  std::string language = "en";
  // Each transcript line as the run writes it, and each host call once recorded.
  std::function<void(const std::string&)> onEvent{};
  std::function<void(const std::string&)> onCall{};
  // Calls on the run object (builtins of the body and of its abort methods, abort checks
  // included) before the next one fails with E_STEPLIMIT.
  std::uint64_t maxSteps = kDefaultMaxSteps;
  // When the step limit stops the method itself, the host runs its abort methods (Host::RunMethod)
  // with this many calls of their own.
  std::uint64_t maxAbortSteps = kDefaultMaxAbortSteps;
  // The user cancels the run during these calls of a builtin: its name and the 1-based numbers of
  // its calls, counted over the whole run. A user can abort only at a prompt: a prompt cancelled
  // while it shows takes no answer and the run is aborted there; any other builtin does its work,
  // and the next prompt takes the cancel (shown, no answer asked). A run that ends before another
  // prompt ends as it would have.
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt{};
  // Asked at every call on the run, and as a message or delay shows: a cancel since the last call
  // came while the builtin before it ran, as one of cancelAt does. From an End on, the run has
  // maxAbortSteps calls left at most; it cancels a run not aborted yet. A cancel that a prompt of
  // the method itself takes (the run not aborted yet, not run as an abort method), and an abort
  // the user answers there, give the abort methods maxAbortSteps calls of their own from there on,
  // once: an abort answered inside them gives no more.
  std::function<Interruption()> interrupted{};
  // What ends the session, by name ("SIGTERM"), from the moment it does; empty before, and for a
  // host that does not tell. The lines the end writes name it in place of the user: a prompt that
  // takes it, one answered abort once it has come, one that came too late.
  std::function<std::string()> endedBy{};
  // What VARID answers for "!Nothing!".
  std::int16_t nothingId = 0;
};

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
  RunObject(std::shared_ptr<Recorder> rec, Host& host, User& user, Device& device, const RunSettings& settings);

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
    ++bodies_;
    Note("method " + method.Str());
  }
  // One event of the transcript, after the host calls that led to it.
  void Note(std::string line);
  // The end of the run: a cancel that no prompt took came too late, and is said so.
  void Finish();
  // What the host saw, one line an event: prompts as shown, commands with their values, changes
  // to the abort list, abort methods started. Taken once the run is over.
  std::vector<std::string> TakeTranscript() { return std::move(transcript_); }
  const std::vector<std::string>& AbortList() const { return abortList_; }
  // The variables without a value that kept a request from going out.
  const std::vector<std::string>& NotSent() const { return notSent_; }
  // How the run ended, or has so far: kept as it goes.
  const RunEnd& End() const { return end_; }
  // Whether the step limit stopped the method itself, before any abort method took the run.
  bool LimitStoppedMethod() const { return limitStoppedMethod_; }
  // How many calls of each builtin in the settings' cancelAt the run made.
  std::map<std::string, std::uint64_t, std::less<>> CancelCalls() const;
  // A budget of `steps` calls from now on, for the abort methods the host runs after the limit.
  void RestartSteps(std::uint64_t steps) {
    steps_ = 0;
    maxSteps_ = steps;
  }
  // The method runs as an abort method (InAbort): a cancel at its prompts gives no budget.
  void RunsAsAbortMethod() { asAbortMethod_ = true; }
  // The hand-overs, taken once the run is over.
  HandOvers TakeLocalsSeen();
  json Dump() const override;

 private:
  friend struct CallGate<host::IMethodBuiltins>;
  // Every call on the run, once recorded: counted against the step limit, checked for a cancel.
  HRESULT Counted(platform::Literal op);
  // One more step of the run (a call on it, or an answer asked again), against the step limit.
  HRESULT Step();
  // Who cancelled: the user, or the end of the session, named by what ends it.
  struct Canceller {
    std::string endedBy;  // empty: the user
    // "user aborted", "ended by SIGTERM": how the line of the run aborted so starts.
    std::string Aborted() const { return endedBy.empty() ? "user aborted" : "ended by " + endedBy; }
  };
  // Takes what interrupted the run since last asked, and who: the user's cancel, or the session's
  // end, which also caps the calls the run has left (RunSettings::interrupted). Nullopt: nothing.
  std::optional<Canceller> TakeInterruption();
  // Who aborts at a prompt answered abort now: the session's end once it has come, else the user.
  Canceller Answering() const;
  // A cancel during this call: one `over` has run on, one not over (a prompt) shows now.
  void Cancelled(std::string_view call, bool over, const Canceller& by);
  // The run aborted by a cancel a prompt takes (`why` its line), the user's or the session's end's:
  // see RunSettings::interrupted for the budget it gives the abort methods.
  void AbortedByCancel(const Canceller& by, std::string why);
  // The prompt of this line answered abort: by the user, or by nobody once the session ends.
  void AbortAnswered(const std::string& line);
  // The prompt being called takes a cancel that came before it or as it came up: shown, no answer
  // asked, the run aborted. False when there is none.
  bool TakesCancel(std::string_view prompt, const std::string& shown, const std::string& line,
                   std::int16_t seconds = 0);

  std::string Shown(const Bstr& text, const Variant& ids) const;
  std::optional<std::string> ExpandedValue(const std::string& ref, const std::vector<std::int32_t>& ids,
                                           const std::string& format) const;
  HRESULT Exchange(platform::Literal builtin, std::int16_t command, std::optional<std::int16_t> transaction,
                   host::ICharArray** status);
  // The variables a command's reply carries, as its layout stands; nullopt: its layout unknown.
  using ReplyNames = std::optional<std::vector<std::string>>;
  // Stores the values a reply carries; the line gets them, " [name=value, ...]", if any. A value
  // of a variable that the command's reply does not carry is not stored.
  void StoreReply(std::int16_t command, const DeviceReply& reply, const ReplyNames& carried, std::string& line);
  template <class V>
  HRESULT OpAssign(platform::Literal builtin, const Bstr& name, const V& value);
  HRESULT Assign(platform::Literal builtin, const Bstr& name, Variant value, VariantBool* result,
                 std::string_view from = {});
  HRESULT Read(const Bstr& name, Variant& value);
  HRESULT ReadInteger(const Bstr& name, std::int16_t* result);
  HRESULT Refuse(std::string line, std::optional<std::string> told = std::nullopt);
  HRESULT AskedAgain(const std::string& line);
  // The method aborts the run itself (`why` its line).
  void Abort(std::string why);

  Host& host_;
  User& user_;
  Device& device_;
  std::string language_;
  std::function<void(const std::string&)> onEvent_;
  std::uint64_t maxSteps_;
  std::uint64_t maxAbortSteps_;
  std::uint64_t steps_ = 0;
  std::size_t bodies_ = 0;  // bodies that took the run: the method, then its abort methods
  bool limitStoppedMethod_ = false;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt_;
  std::function<Interruption()> interrupted_;
  std::function<std::string()> endedBy_;
  bool asAbortMethod_ = false;
  // Calls of the builtins in cancelAt_, under the literal that names the operation.
  std::unordered_map<std::string_view, std::uint64_t> callsOf_;
  // The calls before this one: any, and the last that the method made itself (not a hand-over
  // of its locals or an abort check, which are the run's part of a builtin).
  std::string_view previous_;
  std::string_view lastBuiltin_;
  // A cancel no prompt has taken yet: the builtin it came during, or none when the prompt being
  // called came up as it came (it shows).
  struct HeldCancel {
    std::string during;
    Canceller by;
  };
  std::optional<HeldCancel> held_;
  std::int16_t nothingId_;
  RunEnd end_;
  std::vector<std::string> abortList_;
  std::vector<std::string> notSent_;
  std::map<int, host::ResponseAction> codeActions_;
  std::optional<host::ResponseAction> allCodesAction_;
  // Every hand-over of the locals since last taken, and the locals the method holds now.
  std::vector<HandOver> handOvers_;
  std::vector<HeldLocal> locals_;
  std::vector<std::string> transcript_;
};

}  // namespace refhost
