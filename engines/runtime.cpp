/*
 * Drives a method body through three phases, kept in three fields. Until Start, locals can be
 * declared; a set builtins_ closes the declarations, and live_ opens the builtins. A builtin
 * reaches the host through Run, prompts first send references to the locals, and the calls that
 * can end the body finish in AbortEnds. When that finds the run aborted, it runs the host's abort
 * list through the dispatcher, clears live_ and sets ended_, after which the gates answer with
 * BodyEnded. The shared steps at the end are built from these builtins, so they inherit the same
 * gates and checks.
 */
#include "engines/runtime.h"

#include <cfloat>

#include "engines/refs.h"
#include "engines/resolver.h"
#include "engines/walk.h"

namespace engines::methods {

using platform::Variant;

// Refuses only a finite value that turns infinite: 1e39 ends the run, while an infinity or NaN
// passes as it came. A value too small for single precision, such as 1e-50, becomes 0 and passes.
float ToSingle(double value) {
  const auto single = static_cast<float>(value);
  if (std::isfinite(value) && !std::isfinite(single)) throw HostFailure{platform::DISP_E_OVERFLOW};
  return single;
}

namespace {

// The check after one operation: the operands were numbers, the result must be one too, and
// finite where they were.
double Checked(double result, double a, double b) {
  // The operands are tested so that a NaN already present is passed on and only a new one is
  // refused: infinity minus infinity throws, NaN plus 1 does not.
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) throw HostFailure{platform::DISP_E_OVERFLOW};
  // Both operands must be finite for this to throw: 1e308 * 10 overflows, but infinity + 1 stays a
  // valid infinity.
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) throw HostFailure{platform::DISP_E_OVERFLOW};
  return result;
}

}  // namespace

double FpAdd(double a, double b) { return Checked(a + b, a, b); }
double FpSub(double a, double b) { return Checked(a - b, a, b); }
double FpMul(double a, double b) { return Checked(a * b, a, b); }
double FpDiv(double a, double b) {
  // Tested before dividing, because Checked would report the infinity as an overflow. 5 / 0 throws
  // DISP_E_DIVBYZERO, and so does 5 / -0. 0 / 0 is let through to Checked, where its NaN becomes
  // DISP_E_OVERFLOW, and infinity / 0 comes out as an infinity.
  if (b == 0.0 && std::isfinite(a) && a != 0.0) throw HostFailure{platform::DISP_E_DIVBYZERO};
  return Checked(a / b, a, b);
}

// A CharArray that was not made by Chars has no run_ and skips the gate; Need then answers for its
// missing object.
host::ICharArray& CharArray::Object() const {
  if (run_ != nullptr) run_->Live();
  return *Need(object_);
}

std::uint8_t CharArray::operator[](std::int16_t index) const {
  std::uint8_t value = 0;
  Check(Object().GetElement(index, &value));
  return value;
}

Bstr CharArray::Text() const {
  Bstr text;
  Check(Object().GetText(&text));
  return text;
}

void CharArray::SetText(Bstr text) { Check(Object().SetText(std::move(text))); }

// The non-short-circuit | and the read inside the loop fix the number of host calls: three codes
// cost three reads of element 0, even when the first one matches. An empty list reads nothing and
// gives false.
bool CodeIsOneOf(const CharArray& status, std::initializer_list<std::uint8_t> codes) {
  bool any = false;
  for (const auto code : codes) {
    const std::uint8_t rc = status[0];
    any = any | (rc == code);
  }
  return any;
}

// Makes the same reads as CodeIsOneOf; an empty list gives true.
bool CodeIsNoneOf(const CharArray& status, std::initializer_list<std::uint8_t> codes) {
  return !CodeIsOneOf(status, codes);
}

// Valid indexes run from 0 to length - 1, so a length of 0 refuses every index.
std::int32_t& LongArray::operator[](std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) throw HostFailure{platform::DISP_E_BADINDEX};
  return values_[static_cast<std::size_t>(index)];
}

// name_ and inAbort_ are bound to the caller's variables, so both must outlive the run. The flag
// is read anew at each abort check, not fixed here.
MethodRun::MethodRun(BodyDispatcher dispatch, const BodyCall& call)
    : dispatch_(dispatch),
      kernel_(ComPtr<host::IKernel>::Copy(call.context.Kernel)),
      model_(ComPtr<host::IComponentModel>::Copy(call.context.ComponentModel)),
      name_(call.Name),
      obj_(call.Obj),
      inAbort_(call.InAbort) {}

MethodRun::~MethodRun() = default;

// A local as the locals collection takes it: by reference to where the body keeps it.
Variant MethodRun::ByReference(std::int32_t& v) { return Variant::RefI4(&v); }
Variant MethodRun::ByReference(float& v) { return Variant::RefR4(&v); }
// What is passed is the address of the dispatch_ field inside the stored local, so that local has
// to stay in place for as long as the host may use the reference.
Variant MethodRun::ByReference(CharArray& v) { return Variant::RefDispatch(&v.dispatch_); }
Variant MethodRun::ByReference(LongArray& v) { return Variant::RefArrayI4(&v.values_); }

// Moves the value into the list first and only then takes the reference, because the body and the
// hand-over must both see the stored copy and not the argument. T has to be one of the four types
// that Local's variant holds.
template <class T>
T& MethodRun::Declare(std::string_view name, T value) {
  // The locals are fixed once the run has started: every hand-over holds the same entries.
  if (builtins_) throw HostFailure{platform::E_UNEXPECTED};
  T& local = std::get<T>(locals_.Emplace(std::move(value), name).value);
  if (locals_.BeyondRoom() != 0) ++beyondRoom_;
  return local;
}

std::int32_t& MethodRun::Integer(std::string_view name) { return Declare<std::int32_t>(name, 0); }
float& MethodRun::Float(std::string_view name) { return Declare<float>(name, 0.0F); }
LongArray& MethodRun::Longs(std::string_view name, std::size_t length) {
  return Declare(name, LongArray(length));
}

// Unlike the other locals, a char array lives in the host, so declaring one makes host calls that
// can fail before the run is started.
CharArray& MethodRun::Chars(std::string_view name, std::int16_t size) {
  // Comes before the builtins_ test because builtins_ stays set after the abort methods have run:
  // an ended run must give BodyEnded, a normal end, and not E_UNEXPECTED.
  Live();
  // Nor is a char array made once the locals are fixed.
  if (builtins_) throw HostFailure{platform::E_UNEXPECTED};
  CharArray local;
  // Without this link, reads and writes of the array would still reach the host after the run has
  // ended.
  local.run_ = this;
  local.object_ = engines::Create<host::ICharArray>(host::CLSID_CharArray);
  // A plain pointer beside object_, which is the one that keeps the array alive; both move into
  // the stored local together.
  local.dispatch_ = local.object_.Get();
  // Sized before it is declared, so a refused size leaves no entry among the locals.
  Check(local.object_->SetSize(size));
  return Declare(name, std::move(local));
}

void MethodRun::Start() {
  ComPtr<platform::IDispatch> context;
  Check(Need(model_)->GetMethodContext(obj_, name_, context.Put()));
  // A successful status does not prove that an object came back, so this is checked before the
  // context is asked for its interfaces.
  Need(context);
  Check(context.As(builtins_));
  Check(context.As(context_));
  // Set last: if one of the steps above fails, the builtins stay closed.
  live_ = builtins_.Get();
}

// One null test covers both closed states, before Start and after the end; NotRunning then tells
// them apart.
host::IMethodBuiltins& MethodRun::Run() {
  if (live_ == nullptr) [[unlikely]] NotRunning();
  return *live_;
}

// Passes before Start, unlike Run, so a body can fill or read its char arrays while it is still
// declaring locals.
void MethodRun::Live() const {
  if (ended_) [[unlikely]] throw BodyEnded{};
}

void MethodRun::NotRunning() const {
  if (ended_) throw BodyEnded{};             // the abort methods have run: the body ends here
  throw HostFailure{platform::E_UNEXPECTED};  // a builtin before Start
}

void MethodRun::HandOverLocals() {
  // Stands for the two optional position arguments of Add; with both missing, entries are appended
  // and keep the declaration order.
  static const Variant missing = platform::Missing();
  host::IMethodBuiltins& run = Run();  // an ended run makes no collection
  auto locals = engines::Create<platform::IKeyedCollection>(platform::CLSID_KeyedCollection);
  // The items refer to the locals themselves, so a new collection shows their present values
  // without copying them, and what the host writes through an item lands in the body's variable.
  locals_.ForEach([&](Local& local) { Check(locals->Add(local.item, local.key, missing, missing)); });
  Check(run.SetLocals(locals.Ref()));
}

namespace {

// The entries of an abort list, as item references, in list order.
std::vector<ComPtr<host::IItemRef>> Entries(platform::IKeyedCollection& list) {
  // The list is read out completely before the caller acts on an entry, so an abort method that
  // adds or removes entries does not disturb the enumeration.
  ComPtr<platform::IEnumVariant> items;
  Check(list.NewEnum(items.Put()));
  std::vector<ComPtr<host::IItemRef>> entries;
  for (;;) {
    Variant item;
    std::uint32_t fetched = 0;
    // Takes one item at a time. The end is told by the fetched count, since an enumerator reports
    // it with a success status.
    Check(Need(items)->Next(1, &item, &fetched));
    if (fetched == 0) break;
    // An item may itself be a reference to a variant or object; the type test below needs the
    // value behind it.
    const Variant entry = item.Deref();
    if (entry.Vt() != platform::VT_DISPATCH && entry.Vt() != platform::VT_UNKNOWN) throw HostFailure{platform::DISP_E_TYPEMISMATCH};
    platform::IUnknown* object = entry.Vt() == platform::VT_DISPATCH ? entry.GetDispatch() : entry.GetUnknown();
    ComPtr<host::IItemRef> ref;
    // Asks the object for its item reference interface; a null object or one without that
    // interface fails the whole list, before any abort method has run.
    Check(ComPtr<platform::IUnknown>::Copy(Need(object)).As(ref));
    entries.push_back(std::move(ref));
  }
  return entries;
}

}  // namespace

// The throw stands in a frame with nothing left to destroy, so that unwinding has no cleanup
// to stop at here.
void MethodRun::AbortCheck() {
  if (AbortEnds()) throw BodyEnded{};
}

// True when the body ends here, the abort methods run.
bool MethodRun::AbortEnds() {
  platform::VariantBool aborted = platform::VARIANT_FALSE;
  // Goes through Run, so a check on a run that has already ended throws BodyEnded and never gets
  // as far as a second round of abort methods.
  Check(Run().GetAborted(&aborted));
  // A body running as an abort method goes on even when the run is aborted. Otherwise its first
  // check would start the abort list again from inside itself.
  if (aborted == platform::VARIANT_FALSE || inAbort_ != platform::VARIANT_FALSE) return false;
  // live_ must still be set here, because the list is fetched through Run. If an abort method
  // fails, its exception leaves before ended_ is set, and the body ends with that failure.
  RunAbortMethods();
  // Whatever the body does next, nothing more reaches the host and the abort methods run once.
  live_ = nullptr;
  // Makes NotRunning answer later builtins with BodyEnded instead of E_UNEXPECTED.
  ended_ = true;
  return true;
}

// Makes two passes. For a list of A and B, A is looked up and run, then B is looked up and run;
// after that the list is fetched again and its entries are resolved through the kernel, without
// running them.
void MethodRun::RunAbortMethods() {
  ComPtr<platform::IKeyedCollection> list;
  Check(Run().GetAbortMethods(list.Put()));
  for (auto& entry : Entries(*Need(list))) {
    ComPtr<host::IItemCollection> items;
    Check(model_->GetItems(items.Put()));
    ComPtr<host::IItem> item;
    Check(Need(items)->FindItem(entry.Ref(), item.Put()));
    // An entry the host cannot find still goes to the dispatcher by name.
    if (item) {
      ComPtr<host::IMethodAttrs> attrs;
      // A failure here stops the remaining abort methods, although the dispatch below goes by name
      // alone.
      Check(item->GetMethodAttrs(attrs.Put()));
    }
    Bstr name;
    Check(entry->GetName(&name));
    // A variable of its own for each entry, since BodyCall carries a reference to it. The true
    // value keeps the called body's abort checks from ending it, so abort lists do not nest.
    platform::VariantBool inAbort = platform::VARIANT_TRUE;
    dispatch_({{kernel_.Get(), model_.Get()}, name, obj_, inAbort});
  }

  // Fetched anew because the abort methods just run may have changed the list; this pass works on
  // what they left.
  list.Reset();
  Check(Run().GetAbortMethods(list.Put()));
  for (auto& entry : Entries(*Need(list))) {
    ComPtr<host::IMethodAttrs> attrs;
    Check(Need(kernel_)->ResolveMethod(entry.Ref(), attrs.Put()));
  }
}

// Like the other action settings, makes no abort check; an aborted run is noticed at the next
// builtin that has one.
void MethodRun::SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  Check(Run().SetDeviceStatusAction(Mask, Action));
}
void MethodRun::SetAllResponseCodesAction(ResponseAction Action) { Check(Run().SetAllResponseCodesAction(Action)); }
void MethodRun::SetResponseCodeAction(std::uint8_t Code, ResponseAction Action) {
  Check(Run().SetResponseCodeAction(Code, Action));
}
void MethodRun::SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  Check(Run().SetXmtrDeviceStatusAction(Mask, Action));
}
void MethodRun::SetXmtrAllResponseCodesAction(ResponseAction Action) {
  Check(Run().SetXmtrAllResponseCodesAction(Action));
}
void MethodRun::SetXmtrAllDataAction(ResponseAction Action) { Check(Run().SetXmtrAllDataAction(Action)); }

// The result reaches the caller only if the check lets the body go on, as it does in an abort
// method.
std::int16_t MethodRun::abort() {
  std::int16_t result = 0;
  Check(Run().abort(&result));
  AbortCheck();
  return result;
}

// The prompting builtins drop their arguments before the abort check, so that a body ended at a
// prompt unwinds through no cleanup in their frames.
std::int32_t MethodRun::ACKNOWLEDGE(Prompt prompt, IdList ids) {
  HandOverLocals();
  std::int32_t result = 0;
  {
    Variant idArg = ids.Argument();
    Check(Run().ACKNOWLEDGE(prompt.Text(), idArg, &result));
  }
  AbortCheck();
  return result;
}

platform::VariantBool MethodRun::add_abort_method(std::string_view MethodName) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().add_abort_method(Bstr(MethodName), &result));
  return result;
}

// Take may move the caller's text out, so each name is taken exactly once per call. This holds for
// every builtin with a VarText parameter.
platform::VariantBool MethodRun::assign_float(VarText VarName, float Value) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().assign_float(VarName.Take(), Value, &result));
  return result;
}

platform::VariantBool MethodRun::assign_int(VarText VarName, std::int32_t Value) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().assign_int(VarName.Take(), Value, &result));
  return result;
}

void MethodRun::DELAY(std::int16_t Seconds, Prompt prompt, IdList ids) {
  HandOverLocals();
  {
    Variant idArg = ids.Argument();
    Check(Run().DELAY(Seconds, prompt.Text(), idArg));
  }
  AbortCheck();
}

void MethodRun::display_response_status(std::int16_t Command, std::int16_t Code) {
  Check(Run().display_response_status(Command, Code));
  AbortCheck();
}

void MethodRun::display_xmtr_status(VarText VarName, std::int16_t Value) {
  Check(Run().display_xmtr_status(VarName.Take(), Value));
  AbortCheck();
}

platform::VariantBool MethodRun::fassign(VarText VarName, float Value) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().fassign(VarName.Take(), Value, &result));
  return result;
}

double MethodRun::fvar_value(VarText VarName) {
  double result = 0;
  Check(Run().fvar_value(VarName.Take(), &result));
  return result;
}

std::int32_t MethodRun::GET_DEV_VAR_VALUE(Prompt prompt, IdList ids, VarText VarName) {
  HandOverLocals();
  std::int32_t result = 0;
  {
    Variant idArg = ids.Argument();
    // The order in which arguments are evaluated is open, but only prompt.Text() can call the host
    // here, so the host sees the same sequence either way.
    Check(Run().GET_DEV_VAR_VALUE(prompt.Text(), idArg, VarName.Take(), &result));
  }
  AbortCheck();
  return result;
}

std::int32_t MethodRun::get_more_status(CharArray& Status, CharArray& MoreDataInfo) {
  std::int32_t result = 0;
  Check(Run().get_more_status(Status.object_.Ref(), MoreDataInfo.object_.Ref(), &result));
  AbortCheck();
  return result;
}

platform::VariantBool MethodRun::iassign(VarText VarName, std::int32_t Value) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().iassign(VarName.Take(), Value, &result));
  return result;
}

std::int16_t MethodRun::int_value(VarText VarName) {
  std::int16_t result = 0;
  Check(Run().int_value(VarName.Take(), &result));
  return result;
}

std::int16_t MethodRun::ivar_value(VarText VarName) {
  std::int16_t result = 0;
  Check(Run().ivar_value(VarName.Take(), &result));
  return result;
}

// Reports the end instead of throwing, so that each caller can leave in its own way. False lets
// the code after the abort run, which happens in an abort method.
bool MethodRun::RunProcessAbort() {
  Check(Run().process_abort());
  return AbortEnds();
}

void MethodRun::PUT_MESSAGE(Prompt prompt, IdList ids) {
  HandOverLocals();
  {
    Variant idArg = ids.Argument();
    Check(Run().PUT_MESSAGE(prompt.Text(), idArg));
  }
  AbortCheck();
}

platform::VariantBool MethodRun::remove_abort_method(std::string_view MethodName) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().remove_abort_method(Bstr(MethodName), &result));
  return result;
}

void MethodRun::remove_all_abort() { Check(Run().remove_all_abort()); }

std::int32_t MethodRun::save_values() {
  std::int32_t result = 0;
  Check(Run().save_values(&result));
  return result;
}

std::int32_t MethodRun::SELECT_FROM_LIST(Prompt prompt, IdList ids, Prompt options) {
  HandOverLocals();
  std::int32_t result = 0;
  {
    Variant idArg = ids.Argument();
    // Both texts may be read from char arrays in the host. Separate statements fix the order,
    // prompt before options, which two arguments of one call would leave open.
    Bstr promptText = prompt.Text();
    Bstr optionsText = options.Text();
    Check(Run().SELECT_FROM_LIST(std::move(promptText), idArg, std::move(optionsText), &result));
  }
  AbortCheck();
  return result;
}

std::int32_t MethodRun::send(std::int16_t Command, CharArray& Status) {
  std::int32_t result = 0;
  // The host receives the array object itself, so the response code is read afterwards from
  // element 0 of the same local.
  Check(Run().send(Command, Status.object_.Ref(), &result));
  AbortCheck();
  return result;
}

std::int32_t MethodRun::send_command(std::int16_t Command) {
  std::int32_t result = 0;
  Check(Run().send_command(Command, &result));
  AbortCheck();
  return result;
}

std::int32_t MethodRun::send_command_trans(std::int16_t Command, std::int16_t TransactionNumber) {
  std::int32_t result = 0;
  Check(Run().send_command_trans(Command, TransactionNumber, &result));
  AbortCheck();
  return result;
}

std::int32_t MethodRun::send_trans(std::int16_t Command, std::int16_t TransactionNumber, CharArray& Status) {
  std::int32_t result = 0;
  Check(Run().send_trans(Command, TransactionNumber, Status.object_.Ref(), &result));
  AbortCheck();
  return result;
}

std::int16_t MethodRun::VARID(VarText VarName) {
  std::int16_t result = 0;
  Check(Run().VARID(VarName.Take(), &result));
  AbortCheck();
  return result;
}

platform::VariantBool MethodRun::vassign(VarText DestVarName, VarText SrcVarName) {
  platform::VariantBool result = platform::VARIANT_FALSE;
  Check(Run().vassign(DestVarName.Take(), SrcVarName.Take(), &result));
  return result;
}

Bstr MethodRun::get_dictionary_string(std::string_view Text) {
  Bstr result;
  Check(Run().get_dictionary_string(Bstr(Text), &result));
  return result;
}

void MethodRun::ResponseHandlingPrologue(Prologue order) {
  // Only the first two settings trade places. The plain orders make four host calls and the Twice
  // orders six, and the repeated pair is codes before status in both.
  const bool statusFirst = order == Prologue::StatusFirst || order == Prologue::StatusFirstTwice;
  if (statusFirst) SetDeviceStatusAction(0xFF, IGNORE);
  SetAllResponseCodesAction(IGNORE);
  if (!statusFirst) SetDeviceStatusAction(0xFF, IGNORE);
  SetXmtrDeviceStatusAction(0xFF, IGNORE);
  SetXmtrAllResponseCodesAction(IGNORE);
  if (order == Prologue::StatusFirstTwice || order == Prologue::CodesFirstTwice) {
    SetAllResponseCodesAction(IGNORE);
    SetDeviceStatusAction(0xFF, IGNORE);
  }
}

void MethodRun::DictionaryText(CharArray& local, std::string_view text) { local.SetText(get_dictionary_string(text)); }

void MethodRun::ShowResponse(std::int16_t Command, const CharArray& Status) {
  // The code is unsigned and widens without a sign, so 200 is shown as 200 and not as a negative
  // number.
  const std::uint8_t code = Status[0];
  display_response_status(Command, code);
}

// True is returned only when the body outlives process_abort, as in an abort method. ShowResponse
// makes an abort check too, so the body can already end there.
bool MethodRun::StoppingCheck(std::int16_t Command, const CharArray& Status) {
  if (CodeIsOneOf(Status, {0})) return false;
  ShowResponse(Command, Status);
  process_abort();
  return true;
}

bool MethodRun::ReportingCheck(std::int16_t Command, const CharArray& Status) {
  if (CodeIsOneOf(Status, {0})) return false;
  ShowResponse(Command, Status);
  return true;
}

// One round is an optional prompt, a send, the refusal text and the test for acceptance. The abort
// checks inside these builtins can leave the loop at several points by throwing.
bool MethodRun::SendUntilAccepted(std::int16_t Command, std::optional<std::int16_t> Transaction, CharArray& Status,
                                  std::optional<Wait> wait) {
  // The user can end a loop that waits at a prompt, unless the run is an abort method, whose
  // checks never end the body.
  const bool bounded = !wait || InAbort();
  for (int sent = 1;; ++sent) {
    if (wait) DELAY(wait->seconds, wait->text, NoIds);
    if (Transaction) {
      send_trans(Command, *Transaction, Status);
    } else {
      send(Command, Status);
    }
    // Each test reads the code anew: a refused send costs three reads, here, in ShowResponse and
    // in the next test, and an accepted one costs two.
    if (CodeIsNoneOf(Status, {0})) ShowResponse(Command, Status);
    if (CodeIsOneOf(Status, {0})) return true;
    // sent counts from 1 and is compared after the send, so with a bound of 10 the tenth refusal
    // is still shown before false is returned.
    if (bounded && sent >= kRetryBound) return false;
  }
}

ReferencedName MethodRun::ReferenceName(const Ref& ref) {
  Live();  // every step below asks the host
  // The index as the body reads it, with ivar_value, once the array is found.
  const auto byBuiltin = [this](Context, std::string_view variable) { return Variant::I2(ivar_value(variable)); };
  // byBuiltin ignores the context it is handed and reads through this run, so the index read
  // passes the Run gate; ivar_value makes no abort check, so none can end the body in mid-walk.
  const auto found = walk::Resolve(ref, kBodyVariableRefs, {kernel_.Get(), model_.Get()}, byBuiltin);
  // Nothing is not a failure here: the caller gets a usable text and passes it to the builtins
  // like any other name.
  if (!found) return ReferencedName(Bstr(host::kNothingName));
  Bstr variable;
  Check(found->GetName(&variable));
  return ReferencedName(std::move(variable));
}

// Only BodyEnded is caught; a HostFailure passes through to the caller. The run is made outside
// the try block, so its locals still exist while the steps unwind.
void RunSteps(Steps steps, BodyDispatcher dispatch, const BodyCall& call) {
  BodyRun run(dispatch, call);
  try {
    steps(run);
  } catch (const BodyEnded&) {
    // The abort methods have run; the body ends without failure.
  }
}

}  // namespace engines::methods
