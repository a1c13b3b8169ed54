// The run object: the builtins' names, each builtin recorded and handed to what does its job, and
// the variables' builtins, its own.
#include "refhost/methods.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

#include "platform/contract.h"
#include "refhost/attrs.h"
#include "refhost/secrets.h"
#include "refhost/values.h"

namespace refhost {

namespace {

// Gives a builtin's yes or no in the interface's own boolean. The builtins call it last, so a null
// result yields E_POINTER after their work is done: add_abort_method has by then passed the name
// to the gate.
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

// The match is exact, case included: "abort" and "DELAY" are found, "Abort" and "delay" are not.
bool IsBuiltin(std::string_view name) {
  return std::find(std::begin(kBuiltins), std::end(kBuiltins), name) != std::end(kBuiltins);
}

// `rec` is moved into the base, so the members take the recorder from Rec() and not from the
// emptied parameter. They are built in the order the class declares them, whatever the order here:
// lines_ has to come before gate_, and both before prompter_ and exchange_, which are handed them.
RunObject::RunObject(std::shared_ptr<Recorder> rec, RunPort& port, User& user, Device& device,
                     const RunSettings& settings)
    : HostObject(std::move(rec), "MethodRun"),  // the host's name for the run, as its record shows it
      port_(port),
      nothingId_(settings.nothingId),
      lines_(Rec(), settings.onEvent),
      gate_(Rec(), lines_, settings),
      prompter_(port, lines_, gate_, locals_, user, settings.language),
      exchange_(port, lines_, gate_, device) {}

// Reaches the run's gate from a call that knows its object only as an IHostObject. The static_cast
// checks nothing itself and relies on the contract above it: a second class with IMethodBuiltins
// as its first interface would break it.
HRESULT CallGate<host::IMethodBuiltins>::Pass(IHostObject& run, platform::Literal op) {
  DD_EXPECTS(dynamic_cast<RunObject*>(&run) != nullptr, "only the run object's first interface is IMethodBuiltins");
  return static_cast<RunObject&>(run).gate_.Counted(op);
}

// Op comes first here and in the other prompting builtins: the call is recorded as the body made
// it, and a failure there returns before prompter_ is asked for anything.
HRESULT RunObject::ACKNOWLEDGE(Bstr Prompt, Variant& Ids, std::int32_t* Result) {
  if (HRESULT hr = Op("ACKNOWLEDGE", Prompt, Ids); platform::Failed(hr)) return hr;
  return prompter_.Acknowledge(Prompt, Ids, Result);
}

HRESULT RunObject::DELAY(std::int16_t Seconds, Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("DELAY", Seconds, Prompt, Ids); platform::Failed(hr)) return hr;
  return prompter_.Delay(Seconds, Prompt, Ids);
}

HRESULT RunObject::display_response_status(std::int16_t Command, std::int16_t Code) {
  if (HRESULT hr = Op("display_response_status", Command, Code); platform::Failed(hr)) return hr;
  return prompter_.DisplayResponseStatus(Command, Code);
}

HRESULT RunObject::display_xmtr_status(Bstr VarName, std::int16_t Value) {
  if (HRESULT hr = Op("display_xmtr_status", VarName, Value); platform::Failed(hr)) return hr;
  return prompter_.DisplayXmtrStatus(VarName, Value);
}

HRESULT RunObject::GET_DEV_VAR_VALUE(Bstr Prompt, Variant& Ids, Bstr VarName, std::int32_t* Result) {
  if (HRESULT hr = Op("GET_DEV_VAR_VALUE", Prompt, Ids, VarName); platform::Failed(hr)) return hr;
  return prompter_.GetDevVarValue(Prompt, Ids, VarName, Result);
}

HRESULT RunObject::PUT_MESSAGE(Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("PUT_MESSAGE", Prompt, Ids); platform::Failed(hr)) return hr;
  return prompter_.PutMessage(Prompt, Ids);
}

HRESULT RunObject::SELECT_FROM_LIST(Bstr Prompt, Variant& Ids, Bstr Options, std::int32_t* Result) {
  if (HRESULT hr = Op("SELECT_FROM_LIST", Prompt, Ids, Options); platform::Failed(hr)) return hr;
  return prompter_.SelectFromList(Prompt, Ids, Options, Result);
}

HRESULT RunObject::get_dictionary_string(Bstr Text, Bstr* Result) {
  if (HRESULT hr = Op("get_dictionary_string", Text); platform::Failed(hr)) return hr;
  return prompter_.DictionaryString(Text, Result);
}

HRESULT RunObject::GetAborted(VariantBool* Result) {
  return Get("GetAborted", platform::ToVariantBool(gate_.End().Aborted()), Result);
}

// Builds a new collection at each call, so a body that changes it leaves the gate's own list
// alone. The items are added without keys and are found by position, in the order of AbortList.
HRESULT RunObject::GetAbortMethods(platform::IKeyedCollection** Result) {
  if (HRESULT hr = Op("GetAbortMethods"); platform::Failed(hr)) return hr;
  if (Result == nullptr) return platform::E_POINTER;
  // Holds the collection until it is complete: if an Add fails, it is released on return and
  // *Result stays unwritten.
  ComPtr<platform::IKeyedCollection> list;
  if (HRESULT hr = platform::CreateKeyedCollection(platform::IKeyedCollection::iid, reinterpret_cast<void**>(list.Put()));
      platform::Failed(hr)) {
    return hr;
  }
  for (const auto& name : gate_.AbortList()) {
    Variant item = Variant::Dispatch(port_.NewRef(name, host::ItemKind::METHOD).Get());
    if (HRESULT hr = list->Add(item, platform::Missing(), platform::Missing(), platform::Missing()); platform::Failed(hr)) return hr;
  }
  *Result = list.Detach();
  return platform::S_OK;
}

HRESULT RunObject::abort(std::int16_t* Result) {
  if (HRESULT hr = Op("abort"); platform::Failed(hr)) return hr;
  // The gate is told which builtin asked; process_abort takes the same way under its own name.
  // Result is looked at only afterwards, so a null one does not hold back the abort.
  gate_.Abort("abort");
  return Give(std::int16_t{0}, Result);
}

// Answers true for any name: whether it is a method's is not checked here, and the transcript gets
// its line each time.
HRESULT RunObject::add_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("add_abort_method", MethodName); platform::Failed(hr)) return hr;
  gate_.AddAbortMethod(MethodName.Str());
  Note("add_abort_method " + MethodName.Str());
  return SetBool(Result, true);
}

// Reads what the variable holds now. An unknown name is noted in the transcript and leaves `value`
// untouched. An empty value is passed on as it is: the numeric readers take it as 0, vassign hands
// it to its destination.
HRESULT RunObject::Read(const Bstr& name, Variant& value) {
  const auto* var = port_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return platform::E_INVALIDARG;
  }
  value = var->CurrentValue();
  return platform::S_OK;
}

// The shared end of the assigning builtins. A refused value is no failed call: the HRESULT is S_OK
// and `result` is false. An error code means an unknown variable or a null `result`, and in the
// latter case the assignment has already been tried and noted. `from` is the source variable's
// name in vassign, empty otherwise.
HRESULT RunObject::Assign(platform::Literal builtin, const Bstr& name, Variant value, VariantBool* result,
                          std::string_view from) {
  auto* var = port_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return platform::E_INVALIDARG;
  }
  // The variable keeps its type; a value that does not fit it is refused.
  const bool secret = IsSecret(name.View()) || IsSecret(from);
  // Hold has to run before the line is built: an accepted value is shown as the variable now holds
  // it, in the variable's own type, and a refused one as it was passed.
  const bool held = port_.Hold(*var, value);
  // Built in place: every assignment writes one such line.
  std::string line;
  line.reserve(64);
  line.append(builtin).append(" ").append(name.View()).append(" = ");
  // Either name is enough to mask the value: a secret copied by vassign into a plain variable
  // would otherwise be readable in the transcript.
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
  // The name stays readable and only the value is masked. This covers the record of the call;
  // Assign masks the transcript line separately, so both are needed.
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

// Does the same as assign_float, as iassign does the same as assign_int; the name passed along
// keeps them apart in the record and the transcript.
HRESULT RunObject::fassign(Bstr VarName, float Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("fassign", VarName, Variant::R4(Value)); platform::Failed(hr)) return hr;
  return Assign("fassign", VarName, Variant::R4(Value), Result);
}

HRESULT RunObject::fvar_value(Bstr VarName, double* Result) {
  if (HRESULT hr = Op("fvar_value", VarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(VarName, value); platform::Failed(hr)) return hr;
  double d = 0;
  // A variable without a value reads as 0. One whose value ToR8 cannot convert gives that failure,
  // with Result unwritten.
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

// Serves int_value and ivar_value, which differ only in the name recorded. The result has 16 bits
// although assign_int and iassign take 32, so a variable may hold 40000 while the result ends at
// 32767; when ToI2 reports a failure, it is returned and Result stays unwritten.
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
  gate_.Abort("process_abort");
  return platform::S_OK;
}

HRESULT RunObject::remove_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("remove_abort_method", MethodName); platform::Failed(hr)) return hr;
  // A name that is not in the list is no error: the call succeeds with false, and the transcript
  // line says so.
  const bool found = gate_.RemoveAbortMethod(MethodName.Str());
  Note("remove_abort_method " + MethodName.Str() + (found ? "" : " (not in the list)"));
  return SetBool(Result, found);
}

HRESULT RunObject::remove_all_abort() {
  if (HRESULT hr = Op("remove_all_abort"); platform::Failed(hr)) return hr;
  gate_.RemoveAllAbort();
  // Noted even if the list was empty already.
  Note("remove_all_abort");
  return platform::S_OK;
}

// Assign has already put the values into the host's variables, so the call leaves only its record
// and a transcript line, and answers 0.
HRESULT RunObject::save_values(std::int32_t* Result) {
  if (HRESULT hr = Op("save_values"); platform::Failed(hr)) return hr;
  Note("save_values");
  return Give(std::int32_t{0}, Result);
}

HRESULT RunObject::VARID(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("VARID", VarName); platform::Failed(hr)) return hr;
  // A body passes "!Nothing!" when a reference found no variable; it takes whatever id comes back.
  if (VarName.View() == host::kNothingName) {
    // Answered ahead of the look-up, which could refuse the name as unknown. The id comes from the
    // run's settings and is noted here; an ordinary look-up that succeeds adds no line.
    Note("VARID " + Quoted(VarName.Str()) + " -> " + std::to_string(nothingId_));
    return Give(nothingId_, Result);
  }
  const auto id = port_.VariableId(VarName.View());
  // Tests whether there is an id at all: an id of 0 is passed on like any other.
  if (!id) {
    Note("no variable " + VarName.Str());
    return platform::E_INVALIDARG;
  }
  return Give(*id, Result);
}

HRESULT RunObject::vassign(Bstr DestVarName, Bstr SrcVarName, VariantBool* Result) {
  // Only the two names are recorded, so there is no value to mask at this point. The source's name
  // goes on to Assign, which needs it for the masking and for the end of the line.
  if (HRESULT hr = Op("vassign", DestVarName, SrcVarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(SrcVarName, value); platform::Failed(hr)) return hr;
  return Assign("vassign", DestVarName, value, Result, SrcVarName.View());
}

// Shows the locals as of the last hand-over; what the body changed since is not in them. A secret
// local has its name and type here but not its value, which HandOverCopy never kept.
json RunObject::Dump() const {
  json locals = json::array();
  for (const auto& held : locals_.Held()) {
    const auto l = held.Copy();
    locals.push_back({{"Name", l.name}, {"Type", l.type}, {"Value", l.value}});
  }
  return json{{"Aborted", gate_.End().Aborted()},
              {"AbortList", gate_.AbortList()},
              {"Locals", locals},
              {"Transcript", lines_.Lines()}};
}

}  // namespace refhost
