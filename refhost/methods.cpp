#include "refhost/methods.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>

#include "refhost/caches.h"
#include "refhost/host.h"
#include "refhost/secrets.h"
#include "refhost/text.h"
#include "refhost/values.h"
#include "host/codes.h"

namespace refhost {

namespace {

using host::ResponseAction;

std::string ActionName(ResponseAction action) {
  switch (action) {
    case ResponseAction::IGNORE: return "IGNORE";
    case ResponseAction::ABORT: return "ABORT";
    case ResponseAction::RETRY: return "RETRY";
  }
  return std::to_string(static_cast<std::int32_t>(action));
}

RawArg Raw(ResponseAction action) { return {ActionName(action)}; }
RawArg Raw(std::uint8_t byte) { return {std::to_string(byte)}; }

HRESULT SetBool(VariantBool* result, bool value) {
  if (result == nullptr) return platform::E_POINTER;
  *result = platform::ToVariantBool(value);
  return platform::S_OK;
}

// The ids of a prompt's list where they lie, read as Deref reads them: no copy for each prompt.
const std::vector<std::int32_t>& IdsIn(const Variant& ids) {
  static const std::vector<std::int32_t> kNone;
  switch (ids.Vt()) {
    case platform::VT_ARRAY | platform::VT_I4: return ids.GetArrayI4();
    case platform::VT_BYREF | platform::VT_ARRAY | platform::VT_I4:
      return *static_cast<const std::vector<std::int32_t>*>(ids.RefPointer());
    case platform::VT_BYREF | platform::VT_VARIANT: return IdsIn(*static_cast<const Variant*>(ids.RefPointer()));
    default: return kNone;
  }
}

// The host object of a class that hand-overs meet at every turn (char arrays, the collection):
// known by its class without a call on it; anything else asked as any object is.
template <class T, class I>
T* Own(I* object) {
  if (object != nullptr && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  return Impl<T>(object);
}

// What a hand-over keeps of a local: a secret's value not at all, a char array's text as it is
// now (the array goes on changing), any other object as its text (no object outlives the run).
HeldLocal Hold(const Bstr& name, const Variant& item) {
  HeldLocal held;
  held.name = name;
  Variant pointed;
  if (item.IsByRef()) pointed = item.Deref();
  const Variant& value = item.IsByRef() ? pointed : item;
  held.vt = value.Vt();
  held.secret = IsSecret(name.View());
  if (held.secret) return held;
  if (held.vt == platform::VT_DISPATCH) {
    const auto* chars = Own<CharArray>(value.GetDispatch());
    held.value = Variant::Str(Bstr(chars != nullptr ? chars->TextView() : std::string_view()));
  } else if (held.vt == platform::VT_UNKNOWN) {
    held.value = Variant::Str(Bstr(ShowValue(value)));
  } else {
    held.value = value;
  }
  return held;
}

// The same text, null or not: held alike byte for byte, it needs no reading.
[[gnu::always_inline]] inline bool SameText(const Bstr& a, const Bstr& b) { return a.SameBytes(b) || a.Identical(b); }

// The same value, shown alike: numbers bit for bit (-0 is not 0).
bool SameValue(const Variant& a, const Variant& b) {
  switch (a.Vt()) {
    case platform::VT_EMPTY:
    case platform::VT_NULL: return true;
    case platform::VT_I2: return a.GetI2() == b.GetI2();
    case platform::VT_I4: return a.GetI4() == b.GetI4();
    case platform::VT_R4: return std::bit_cast<std::uint32_t>(a.GetR4()) == std::bit_cast<std::uint32_t>(b.GetR4());
    case platform::VT_R8: return std::bit_cast<std::uint64_t>(a.GetR8()) == std::bit_cast<std::uint64_t>(b.GetR8());
    case platform::VT_BSTR: return SameText(a.GetStr(), b.GetStr());
    case platform::VT_UI1:
    case platform::VT_BOOL:
    case platform::VT_ERROR:
    case platform::VT_ARRAY | platform::VT_I4: return a == b;
    default: return false;
  }
}

// Whether a local handed over holds what Hold kept of it last time.
bool Unchanged(const HeldLocal& held, const Bstr& name, const Variant& item) {
  if (item.IsByRef() || held.vt != item.Vt()) return false;
  if (!SameText(held.name, name)) return false;
  if (held.secret) return true;
  switch (held.vt) {
    case platform::VT_DISPATCH: {
      const auto* chars = Own<CharArray>(item.GetDispatch());
      return held.value.GetStr().View() == (chars != nullptr ? chars->TextView() : std::string_view());
    }
    case platform::VT_UNKNOWN: return false;
    default: return SameValue(held.value, item);
  }
}

}  // namespace

// CharArray

HRESULT CharArray::SetSize(std::int16_t Size) {
  if (HRESULT hr = Op("SetSize", Size); platform::Failed(hr)) return hr;
  if (Size < 0) return platform::E_INVALIDARG;
  size_ = Size;
  return platform::S_OK;
}

void CharArray::Fill(std::string bytes) {
  content_ = std::move(bytes);
  textLength_ = std::min(content_.find('\0'), content_.size());
}

HRESULT CharArray::GetText(Bstr* Text) {
  if (HRESULT hr = Op("GetText"); platform::Failed(hr)) return hr;
  return Give(Bstr(this->Text()), Text);
}

HRESULT CharArray::SetText(Bstr Text) {
  if (HRESULT hr = Op("SetText", Text); platform::Failed(hr)) return hr;
  Fill(Text.Str());
  return platform::S_OK;
}

HRESULT CharArray::GetElement(std::int16_t Index, std::uint8_t* Value) {
  if (HRESULT hr = Op("GetElement", Index); platform::Failed(hr)) return hr;
  if (Index < 0 || Index >= size_) return platform::DISP_E_BADINDEX;
  const auto at = static_cast<std::size_t>(Index);
  return Give(at < content_.size() ? static_cast<std::uint8_t>(content_[at]) : std::uint8_t{0}, Value);
}

// LocalsCollection

namespace {

// A local of a secret's name is recorded by its type only, unless it is an object.
std::optional<RawArg> MaskedLocal(const Variant& item, const Bstr* key) {
  if (key == nullptr || !IsSecret(key->View())) return std::nullopt;
  const Variant value = item.Deref();
  if (value.Vt() == platform::VT_DISPATCH) return std::nullopt;
  return RawArg{(item.IsByRef() ? "BYREF " : "") + platform::VarTypeName(value.Vt()) + "(" + std::string(kMasked) + ")"};
}

// Whether the entry at `at` has this key, byte for byte.
bool HasKeyAt(const std::vector<platform::KeyedEntry>& entries, std::size_t at, const Bstr& key) {
  return at < entries.size() && SameText(key, entries[at].key);
}

// What the collection released last on this thread leaves to the next one: its storage, and its
// keys in order.
struct SpareLocals {
  platform::KeyedList list;
  std::vector<platform::KeyedEntry> entries;  // keys only
};
thread_local SpareLocals spareLocals;

}  // namespace

// A hand-over carries dozens of locals.
LocalsCollection::LocalsCollection(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "LocalsCollection") {
  if (Caching()) {
    list_ = std::move(spareLocals.list);
    previous_ = std::move(spareLocals.entries);
  }
  list_.Reserve(64);
}

LocalsCollection::~LocalsCollection() {
  if (!Caching()) return;
  list_.Clear(previous_);
  spareLocals.list = std::move(list_);
  spareLocals.entries = std::move(previous_);
}

HRESULT LocalsCollection::Add(Variant& Item, const Variant& Key, const Variant& Before, const Variant& After) {
  const Bstr* key = platform::HeldText(Key);
  const auto masked = MaskedLocal(Item, key);
  if (HRESULT hr = masked ? Op("Add", *masked, Key) : Op("Add", Item, Key); platform::Failed(hr)) return hr;
  const std::size_t at = Entries().size();
  following_ = following_ && key != nullptr && !key->IsNull() && platform::IsMissing(Before) &&
               platform::IsMissing(After) && HasKeyAt(previous_, at, *key);
  if (!following_) return list_.Add(Item, Key, Before, After);
  list_.AddNew(Item, *key);
  return platform::S_OK;
}

HRESULT LocalsCollection::Count(std::int32_t* count) {
  if (HRESULT hr = Op("Count"); platform::Failed(hr)) return hr;
  return Give(list_.Count(), count);
}
HRESULT LocalsCollection::Item(const Variant& Index, Variant* item) {
  if (HRESULT hr = Op("Item", Index); platform::Failed(hr)) return hr;
  return list_.Item(Index, item);
}
HRESULT LocalsCollection::Remove(const Variant& Index) {
  if (HRESULT hr = Op("Remove", Index); platform::Failed(hr)) return hr;
  following_ = false;
  return list_.Remove(Index);
}
HRESULT LocalsCollection::NewEnum(platform::IEnumVariant** items) {
  if (HRESULT hr = Op("NewEnum"); platform::Failed(hr)) return hr;
  return list_.NewEnum(items);
}
HRESULT LocalsCollection::KeyAt(std::int32_t Position, Bstr* key) {
  if (HRESULT hr = Op("KeyAt", Position); platform::Failed(hr)) return hr;
  return list_.KeyAt(Position, key);
}

namespace {

// The entries of any keyed collection, read through its interface.
std::vector<platform::KeyedEntry> EntriesOf(platform::IKeyedCollection& collection) {
  std::vector<platform::KeyedEntry> entries;
  std::int32_t count = 0;
  if (platform::Failed(collection.Count(&count))) return entries;
  for (std::int32_t i = 1; i <= count; ++i) {
    Bstr key;
    Variant item;
    (void)collection.KeyAt(i, &key);
    (void)collection.Item(Variant::I4(i), &item);
    entries.push_back({std::move(item), std::move(key)});
  }
  return entries;
}

}  // namespace

json LocalsCollection::Dump() const {
  json out = json::array();
  for (const auto& [item, key] : Entries()) {
    out.push_back({{"Key", key.Str()}, {"Item", IsSecret(key.View()) ? json(kMasked) : ToJson(item)}});
  }
  return out;
}

// MethodRun

namespace {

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

MethodRun::MethodRun(std::shared_ptr<Recorder> rec, Host& host, User& user, Device& device, const RunSettings& settings)
    : HostObject(std::move(rec), "MethodRun"),
      host_(host),
      user_(user),
      device_(device),
      language_(settings.language),
      onEvent_(settings.onEvent),
      maxSteps_(settings.maxSteps),
      maxAbortSteps_(settings.maxAbortSteps),
      cancelAt_(settings.cancelAt),
      interrupted_(settings.interrupted),
      nothingId_(settings.nothingId) {}

void MethodRun::Note(std::string line) {
  // The calls that led to the event go out first.
  Rec().Flush();
  transcript_.push_back(std::move(line));
  if (onEvent_) onEvent_(transcript_.back());
}

// An answer the prompt cannot take fails the builtin; the user is told why, in words that hold no
// value typed (`told`, when the transcript's line holds one).
HRESULT MethodRun::Refuse(std::string line, std::optional<std::string> told) {
  Note(std::move(line));
  user_.Refused(told ? *told : transcript_.back());
  return platform::E_INVALIDARG;
}

void MethodRun::Abort(std::string why) {
  aborted_ = true;
  Note(std::move(why));
}

HRESULT MethodRun::Step() {
  if (++steps_ > maxSteps_) {
    Rec().MarkLastFailed(E_STEPLIMIT);
    if (steps_ == maxSteps_ + 1) {
      limitStoppedMethod_ = limitStoppedMethod_ || bodies_ == 1;
      Note("step limit of " + std::to_string(maxSteps_) + " builtin calls reached");
    }
    return E_STEPLIMIT;
  }
  return platform::S_OK;
}

HRESULT CallGate<host::IMethodBuiltins>::Pass(IHostObject& run, platform::Literal op) {
  return static_cast<MethodRun&>(run).Counted(op);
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

HRESULT MethodRun::Counted(platform::Literal op) {
  if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
  const std::string_view name = op;
  // A cancel since the call before came while that call ran; before the first, as it comes.
  if (Interrupted()) Cancelled(previous_.empty() ? name : previous_, !previous_.empty());
  // Only the calls of a builtin the user cancels during are counted: no other count is read.
  if (const auto it = cancelAt_.find(name); it != cancelAt_.end() && it->second.contains(++callsOf_[name])) {
    Cancelled(name, false);
  }
  previous_ = name;
  if (!IsRunsOwn(name)) lastBuiltin_ = name;
  return platform::S_OK;
}

bool MethodRun::Interrupted() {
  if (!interrupted_) return false;
  const Interruption how = interrupted_();
  if (how != Interruption::End) return how == Interruption::Cancel;
  // The session ends: the run goes on to the end its abort methods make, on their budget; a run
  // aborted already (the prompt that was waiting took it) needs no cancel.
  maxSteps_ = std::min(maxSteps_, steps_ + maxAbortSteps_);
  return !aborted_;
}

void MethodRun::Cancelled(std::string_view call, bool over) {
  if (held_) return;  // the first cancel stands until a prompt takes it
  // The hand-over of the locals comes right before its prompt: that prompt, like one not over,
  // shows as the cancel comes.
  if (call == "SetLocals" || (!over && IsPrompt(call))) {
    held_ = HeldCancel{};
    return;
  }
  // An abort check, and the abort list it reads, are the run's part of the builtin before them.
  const bool runsOwn = IsRunsOwn(call) && !lastBuiltin_.empty();
  held_ = HeldCancel{std::string(runsOwn ? lastBuiltin_ : call)};
}

bool MethodRun::TakesCancel(std::string_view prompt, const std::string& shown, const std::string& line,
                            std::int16_t seconds) {
  if (!held_) return false;
  const HeldCancel cancel = *std::exchange(held_, std::nullopt);
  user_.Show(shown, seconds);
  if (cancel.during.empty()) {
    // Cancelled as it showed: it ends there.
    Note(line);
    Abort("user aborted at " + std::string(prompt));
  } else {
    Note(line + " -> abort");
    Abort("user aborted at " + std::string(prompt) + ", cancelled during " + cancel.during);
  }
  return true;
}

void MethodRun::Finish() {
  if (Interrupted()) Cancelled(previous_, true);
  if (!held_) return;
  const std::string during = held_->during.empty() ? std::string() : " during " + held_->during;
  held_.reset();
  Note("user cancelled" + during + ", too late: no prompt came before the end");
}

std::map<std::string, std::uint64_t, std::less<>> MethodRun::CancelCalls() const {
  std::map<std::string, std::uint64_t, std::less<>> calls;
  for (const auto& [builtin, at] : cancelAt_) {
    const auto it = callsOf_.find(builtin);
    calls[builtin] = it == callsOf_.end() ? 0 : it->second;
  }
  return calls;
}

std::optional<std::string> MethodRun::ExpandedValue(const std::string& ref, const std::vector<std::int32_t>& ids,
                                                    const std::string& format) const {
  if (!ref.empty() && ref.find_first_not_of("0123456789") == std::string::npos) {
    const auto n = std::stoul(ref);
    if (n >= ids.size()) return std::nullopt;
    auto* var = host_.VariableById(ids[n]);
    if (var == nullptr) return std::nullopt;
    if (IsSecret(var->ItemName().View())) return std::string(kMasked);
    // An enumerated variable shows the text of its current entry, as a person reads it.
    const bool enumerated = host_.HoldingOf(*var).kind == Holding::Kind::Whole &&
                            var->Type().TypeCode() == host::Code(host::VarTypeCode::ENUMERATED);
    if (std::int32_t value = 0; enumerated && platform::Succeeded(platform::ToI4(var->CurrentValue(), value))) {
      for (const auto& [entry, text] : host_.EntriesOf(*var)) {
        if (entry == value) return InLanguage(text, language_);
      }
    }
    return Formatted(var->CurrentValue(), format);
  }
  for (const auto& held : locals_) {
    if (held.name.View() != ref) continue;
    // A long goes through the formats as the number it holds, without a text in between.
    if (held.vt == platform::VT_I4 && !IsSecret(held.name.View())) {
      return Formatted(Variant::R8(static_cast<double>(held.value.GetI4())), format);
    }
    const LocalCopy local = held.Copy();
    if (IsSecret(local.name) || (local.type != "I4" && local.type != "R4")) return Formatted(Variant::Str(Bstr(local.value)), format);
    // Numbers go through the formats as numbers; a single is shown as the single it is (its copy
    // is the shortest text that reads back as that single), not as the decimal of its copy.
    Variant v;
    float single = 0;
    if (local.type == "R4" &&
        std::from_chars(local.value.data(), local.value.data() + local.value.size(), single).ec == std::errc{}) {
      v = Variant::R4(single);
    } else {
      (void)platform::ChangeType(Variant::Str(Bstr(local.value)), platform::VT_R8, v);
    }
    return Formatted(v, format);
  }
  return std::nullopt;
}

std::string MethodRun::Shown(const Bstr& text, const Variant& ids) const {
  const auto& idList = IdsIn(ids);
  return Expanded(InLanguage(text.View(), language_),
                  [this, &idList](const std::string& ref, const std::string& format) {
                    return ExpandedValue(ref, idList, format);
                  });
}

HRESULT MethodRun::GetAborted(VariantBool* Result) { return Get("GetAborted", platform::ToVariantBool(aborted_), Result); }

HRESULT MethodRun::GetAbortMethods(platform::IKeyedCollection** Result) {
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

HRESULT MethodRun::SetDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT MethodRun::SetAllResponseCodesAction(ResponseAction Action) {
  if (HRESULT hr = Op("SetAllResponseCodesAction", Raw(Action)); platform::Failed(hr)) return hr;
  allCodesAction_ = Action;
  codeActions_.clear();
  return platform::S_OK;
}

HRESULT MethodRun::SetResponseCodeAction(std::uint8_t Code, ResponseAction Action) {
  if (HRESULT hr = Op("SetResponseCodeAction", Raw(Code), Raw(Action)); platform::Failed(hr)) return hr;
  codeActions_[Code] = Action;
  return platform::S_OK;
}

HRESULT MethodRun::SetXmtrDeviceStatusAction(std::uint8_t Mask, ResponseAction Action) {
  return Op("SetXmtrDeviceStatusAction", Raw(Mask), Raw(Action));
}

HRESULT MethodRun::SetXmtrAllResponseCodesAction(ResponseAction Action) {
  return Op("SetXmtrAllResponseCodesAction", Raw(Action));
}

HRESULT MethodRun::SetXmtrAllDataAction(ResponseAction Action) { return Op("SetXmtrAllDataAction", Raw(Action)); }

HRESULT MethodRun::abort(std::int16_t* Result) {
  if (HRESULT hr = Op("abort"); platform::Failed(hr)) return hr;
  Abort("abort");
  return Give(std::int16_t{0}, Result);
}

HRESULT MethodRun::ACKNOWLEDGE(Bstr Prompt, Variant& Ids, std::int32_t* Result) {
  if (HRESULT hr = Op("ACKNOWLEDGE", Prompt, Ids); platform::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("ACKNOWLEDGE ", shown);
  if (TakesCancel("ACKNOWLEDGE", shown, line)) return Give(std::int32_t{0}, Result);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Acknowledge(shown, asked);
    if (!answer) {
      Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    if (answer->kind == Answer::Kind::Choose || answer->kind == Answer::Kind::Enter) {
      // Only OK and abort are offered: anything else never acknowledges.
      if (user_.AskAcknowledgementAgain()) {
        Note(line + " -> not offered, asked again");
        if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
        continue;
      }
      return Refuse(line + (answer->kind == Answer::Kind::Choose ? " -> a choice" : " -> a value") +
                    " where an acknowledgement was asked");
    }
    if (answer->kind == Answer::Kind::Abort) {
      Note(line + " -> abort");
      Abort("user aborted");
    } else {
      Note(line);
    }
    return Give(std::int32_t{0}, Result);
  }
}

HRESULT MethodRun::add_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("add_abort_method", MethodName); platform::Failed(hr)) return hr;
  abortList_.push_back(MethodName.Str());
  Note("add_abort_method " + MethodName.Str());
  return SetBool(Result, true);
}

HRESULT MethodRun::Read(const Bstr& name, Variant& value) {
  const auto* var = host_.Variable(name.View());
  if (var == nullptr) {
    Note("no variable " + name.Str());
    return platform::E_INVALIDARG;
  }
  value = var->CurrentValue();
  return platform::S_OK;
}

HRESULT MethodRun::Assign(platform::Literal builtin, const Bstr& name, Variant value, VariantBool* result,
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
HRESULT MethodRun::OpAssign(platform::Literal builtin, const Bstr& name, const V& value) {
  if (IsSecret(name.View())) return Op(builtin, name, RawArg{std::string(kMasked)});
  return Op(builtin, name, value);
}

HRESULT MethodRun::assign_float(Bstr VarName, float Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("assign_float", VarName, Variant::R4(Value)); platform::Failed(hr)) return hr;
  return Assign("assign_float", VarName, Variant::R4(Value), Result);
}

HRESULT MethodRun::assign_int(Bstr VarName, std::int32_t Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("assign_int", VarName, Value); platform::Failed(hr)) return hr;
  return Assign("assign_int", VarName, Variant::I4(Value), Result);
}

HRESULT MethodRun::DELAY(std::int16_t Seconds, Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("DELAY", Seconds, Prompt, Ids); platform::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("DELAY " + std::to_string(Seconds) + " ", shown);
  if (TakesCancel("DELAY", shown, line, Seconds)) return platform::S_OK;
  user_.Show(shown, Seconds);
  Note(line);
  // The user can abort while it shows.
  if (Interrupted()) Abort("user aborted at DELAY");
  return platform::S_OK;
}

HRESULT MethodRun::display_response_status(std::int16_t Command, std::int16_t Code) {
  if (HRESULT hr = Op("display_response_status", Command, Code); platform::Failed(hr)) return hr;
  std::string line = "display_response_status " + std::to_string(Command) + " " + std::to_string(Code);
  if (const auto text = host_.ResponseText(Command, Code)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  Note(line);
  return platform::S_OK;
}

HRESULT MethodRun::display_xmtr_status(Bstr VarName, std::int16_t Value) {
  if (HRESULT hr = Op("display_xmtr_status", VarName, Value); platform::Failed(hr)) return hr;
  std::string line = "display_xmtr_status " + VarName.Str() + " " + std::to_string(Value);
  if (const auto text = host_.BitText(VarName.View(), Value)) {
    const auto shown = InLanguage(*text, language_);
    user_.Show(shown, 0);
    line += " " + Quoted(shown);
  }
  Note(line);
  return platform::S_OK;
}

HRESULT MethodRun::fassign(Bstr VarName, float Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("fassign", VarName, Variant::R4(Value)); platform::Failed(hr)) return hr;
  return Assign("fassign", VarName, Variant::R4(Value), Result);
}

HRESULT MethodRun::fvar_value(Bstr VarName, double* Result) {
  if (HRESULT hr = Op("fvar_value", VarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(VarName, value); platform::Failed(hr)) return hr;
  double d = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = platform::ToR8(value, d); platform::Failed(hr)) return hr;
  }
  return Give(d, Result);
}

// What a typed entry makes for the variable: a value as the variable holds it (refhost/values.h).
// A variable the server has not described takes the kind of value it holds, else a number.
HRESULT MethodRun::Entered(VarAttrs& var, const std::string& text, Variant& value) const {
  Holding holding = host_.HoldingOf(var);
  if (holding.kind == Holding::Kind::Any) holding = HoldingLike(var.CurrentValue());
  return ReadText(holding, text, value) == Reading::Held ? platform::S_OK : platform::E_INVALIDARG;
}

HRESULT MethodRun::GET_DEV_VAR_VALUE(Bstr Prompt, Variant& Ids, Bstr VarName, std::int32_t* Result) {
  if (HRESULT hr = Op("GET_DEV_VAR_VALUE", Prompt, Ids, VarName); platform::Failed(hr)) return hr;
  auto* var = host_.Variable(VarName.View());
  if (var == nullptr) {
    Note("no variable " + VarName.Str());
    return platform::E_INVALIDARG;
  }
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("GET_DEV_VAR_VALUE ", shown) + " " + VarName.Str();
  if (TakesCancel("GET_DEV_VAR_VALUE", shown, line)) return Give(std::int32_t{0}, Result);
  const EntryField field = host_.EntryFieldOf(*var, language_);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Enter(shown, field, asked);
    if (!answer) {
      Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    switch (answer->kind) {
      case Answer::Kind::Abort:
        Note(line + " -> abort");
        Abort("user aborted");
        break;
      case Answer::Kind::Enter: {
        // An enumeration or index takes one of its entries, a bit enumeration a sum of its bits,
        // and a type with ranges a value within one of them, whatever else the type could hold.
        Variant value;
        if (platform::Failed(Entered(*var, answer->value, value)) || !field.Takes(value)) {
          const std::string misfit =
              line + " -> " + (field.secret ? std::string(kMasked) : Quoted(answer->value)) + " does not fit";
          const std::string fits = field.WhatFits(WhatFits(host_.HoldingOf(*var)));
          if (!user_.AskEntryAgain(fits)) return Refuse(misfit, line + " -> the value does not fit: " + fits);
          Note(misfit + ", asked again");
          if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
          continue;
        }
        var->SetCurrentValue(value);
        Note(line + " = " + LineValue(VarName.View(), value));
        break;
      }
      case Answer::Kind::Acknowledge:
        // Keeping is for a value there is: nothing kept would reach the device as an empty field.
        if (!field.current) {
          const std::string nothing = line + " -> no value to keep";
          if (!user_.AskValueAgain()) return Refuse(nothing);
          Note(nothing + ", asked again");
          if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
          continue;
        }
        Note(line + " = " + LineValue(VarName.View(), var->CurrentValue()) + " kept");
        break;
      case Answer::Kind::Choose:
        return Refuse(line + " -> a choice where a value was asked");
    }
    return Give(std::int32_t{0}, Result);
  }
}

// The reply's values into their variables, each as the variable holds it; what was stored, as the
// transcript shows it, a value the variable cannot hold marked refused.
void MethodRun::StoreReply(std::int16_t command, const DeviceReply& reply, std::string& line) {
  bool first = true;
  for (const auto& [name, value] : reply.values) {
    auto* var = host_.Variable(name);
    if (var == nullptr) continue;
    // A reply writes only what the command's reply carries, as its layout stands now.
    if (replyCarries_ && std::find(replyCarries_->begin(), replyCarries_->end(), name) == replyCarries_->end()) {
      device_.NotCarried(command, name);
      line += first ? " [" : ", ";
      first = false;
      line.append(name).append(" not carried");
      continue;
    }
    const bool held = host_.Hold(*var, value);
    line += first ? " [" : ", ";
    first = false;
    line.append(name).append("=");
    AppendLineValue(line, name, held ? var->CurrentValue() : value);
    if (!held) line += " refused";
  }
  if (!first) line += ']';
}

namespace {

// A status array: response code, communication status, field-device status.
std::string StatusBytes(std::uint8_t code, std::uint8_t communication, std::uint8_t status) {
  return std::string{static_cast<char>(code), static_cast<char>(communication), static_cast<char>(status)};
}
std::string StatusBytes(const DeviceReply& reply) { return StatusBytes(reply.code, 0, reply.status); }

// What a host puts in the communication status when no reply came: its error flag.
constexpr std::uint8_t kCommunicationError = 0x80;

}  // namespace

HRESULT MethodRun::get_more_status(host::ICharArray** Status, host::ICharArray** MoreDataInfo, std::int32_t* Result) {
  if (HRESULT hr = Op("get_more_status", Status ? *Status : nullptr, MoreDataInfo ? *MoreDataInfo : nullptr);
      platform::Failed(hr)) {
    return hr;
  }
  auto* status = Impl<CharArray>(Status ? *Status : nullptr);
  auto* more = Impl<CharArray>(MoreDataInfo ? *MoreDataInfo : nullptr);
  if (status == nullptr || more == nullptr) return platform::E_POINTER;
  host_.EachRequestItem(48, 0, [](std::string_view, const Variant&) {}, &replyCarries_);
  const auto reply = device_.Next(48, std::nullopt);
  status->Fill(StatusBytes(reply));
  more->Fill(std::string(reply.data.begin(), reply.data.end()));
  std::string bytes;
  for (const auto b : reply.data) bytes += (bytes.empty() ? "" : ",") + std::to_string(b);
  std::string line = "get_more_status -> " + std::to_string(reply.code);
  if (reply.status != 0) line += " status " + std::to_string(reply.status);
  line += " [" + bytes + "]";
  StoreReply(48, reply, line);
  Note(std::move(line));
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::iassign(Bstr VarName, std::int32_t Value, VariantBool* Result) {
  if (HRESULT hr = OpAssign("iassign", VarName, Value); platform::Failed(hr)) return hr;
  return Assign("iassign", VarName, Variant::I4(Value), Result);
}

HRESULT MethodRun::int_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("int_value", VarName); platform::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT MethodRun::ivar_value(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("ivar_value", VarName); platform::Failed(hr)) return hr;
  return ReadInteger(VarName, Result);
}

HRESULT MethodRun::ReadInteger(const Bstr& VarName, std::int16_t* Result) {
  Variant value;
  if (HRESULT hr = Read(VarName, value); platform::Failed(hr)) return hr;
  std::int16_t n = 0;
  if (!value.IsEmpty()) {
    if (HRESULT hr = platform::ToI2(value, n); platform::Failed(hr)) return hr;
  }
  return Give(n, Result);
}

HRESULT MethodRun::process_abort() {
  if (HRESULT hr = Op("process_abort"); platform::Failed(hr)) return hr;
  Abort("process_abort");
  return platform::S_OK;
}

HRESULT MethodRun::PUT_MESSAGE(Bstr Prompt, Variant& Ids) {
  if (HRESULT hr = Op("PUT_MESSAGE", Prompt, Ids); platform::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const std::string line = QuotedAfter("PUT_MESSAGE ", shown);
  if (TakesCancel("PUT_MESSAGE", shown, line)) return platform::S_OK;
  user_.Show(shown, 0);
  Note(line);
  // The user can abort while it shows.
  if (Interrupted()) Abort("user aborted at PUT_MESSAGE");
  return platform::S_OK;
}

HRESULT MethodRun::remove_abort_method(Bstr MethodName, VariantBool* Result) {
  if (HRESULT hr = Op("remove_abort_method", MethodName); platform::Failed(hr)) return hr;
  const auto it = std::find(abortList_.begin(), abortList_.end(), MethodName.Str());
  const bool found = it != abortList_.end();
  if (found) abortList_.erase(it);
  Note("remove_abort_method " + MethodName.Str() + (found ? "" : " (not in the list)"));
  return SetBool(Result, found);
}

HRESULT MethodRun::remove_all_abort() {
  if (HRESULT hr = Op("remove_all_abort"); platform::Failed(hr)) return hr;
  abortList_.clear();
  Note("remove_all_abort");
  return platform::S_OK;
}

HRESULT MethodRun::save_values(std::int32_t* Result) {
  if (HRESULT hr = Op("save_values"); platform::Failed(hr)) return hr;
  Note("save_values");
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::SELECT_FROM_LIST(Bstr Prompt, Variant& Ids, Bstr Options, std::int32_t* Result) {
  if (HRESULT hr = Op("SELECT_FROM_LIST", Prompt, Ids, Options); platform::Failed(hr)) return hr;
  const auto shown = Shown(Prompt, Ids);
  const auto options = Split(InLanguage(Options.View(), language_), ';');
  // Built in place: the prompt quoted, then the options escaped.
  std::string line = QuotedAfter("SELECT_FROM_LIST ", shown);
  line += " [";
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (i > 0) line += '|';
    AppendEscaped(line, options[i]);
  }
  line += ']';
  if (TakesCancel("SELECT_FROM_LIST", shown, line)) return Give(std::int32_t{0}, Result);
  for (Asked asked = Asked::First;; asked = Asked::Again) {
    const auto answer = user_.Choose(shown, options, asked);
    if (!answer) {
      Note(line + " -> no answer");
      return platform::E_ABORT;
    }
    if (answer->kind == Answer::Kind::Abort) {
      Note(line + " -> abort");
      Abort("user aborted");
      return Give(std::int32_t{0}, Result);
    }
    const bool chosen = answer->kind == Answer::Kind::Choose;
    const bool offered = chosen && answer->choice >= 0 && static_cast<std::size_t>(answer->choice) < options.size();
    if (!offered && user_.AskChoiceAgain(options.size())) {
      Note(line + " -> not offered, asked again");
      if (HRESULT hr = Step(); platform::Failed(hr)) return hr;
      continue;
    }
    if (!chosen) return Refuse(line + " -> no such option");
    // Whatever index the user gives comes back as it is; one outside the list is marked.
    Note(line + " -> " + std::to_string(answer->choice) + (offered ? "" : " (not offered)"));
    return Give(answer->choice, Result);
  }
}

HRESULT MethodRun::Exchange(platform::Literal builtin, std::int16_t command, std::optional<std::int16_t> transaction,
                            host::ICharArray** status) {
  CharArray* statusArray = nullptr;
  if (status != nullptr) {
    statusArray = Impl<CharArray>(*status);
    if (statusArray == nullptr) return platform::E_POINTER;
  }
  // Built in place: every exchange writes one such line.
  std::string line;
  line.reserve(128);
  line.append(builtin).append(" ").append(std::to_string(command));
  if (transaction) line.append(".").append(std::to_string(*transaction));
  bool first = true;
  std::string empty;  // the first variable of the request without a value
  host_.EachRequestItem(
      command, transaction.value_or(0),
      [&](std::string_view name, const Variant& value) {
    line += first ? " [" : ", ";
    first = false;
    if (name.empty()) {
      AppendShown(line, value);
    } else {
      line.append(name).append("=");
      AppendLineValue(line, name, value);
      if (empty.empty() && (value.IsEmpty() || value.IsNull())) empty = std::string(name);
    }
      },
      &replyCarries_);
  if (!first) line += ']';
  if (!empty.empty()) {
    // A request with an empty field never goes out. Nothing comes back, as on a communication
    // error, which ends the run: the status array says so and holds nothing of an earlier reply.
    line.append(" -> not sent: ").append(empty).append(" has no value");
    notSent_.push_back(empty);
    Note(std::move(line));
    if (statusArray != nullptr) statusArray->Fill(StatusBytes(0, kCommunicationError, 0));
    Abort("communication error aborts the run");
    return platform::S_OK;
  }
  const auto reply = device_.Next(command, transaction);
  line.append(" -> ").append(std::to_string(reply.code));
  if (reply.status != 0) line.append(" status ").append(std::to_string(reply.status));
  StoreReply(command, reply, line);
  Note(std::move(line));
  if (statusArray != nullptr) statusArray->Fill(StatusBytes(reply));
  if (reply.code != 0) {
    const auto it = codeActions_.find(reply.code);
    const auto action = it != codeActions_.end() ? std::optional(it->second) : allCodesAction_;
    if (action == ResponseAction::ABORT) Abort("response code " + std::to_string(reply.code) + " aborts the run");
  }
  return platform::S_OK;
}

HRESULT MethodRun::send(std::int16_t Command, host::ICharArray** Status, std::int32_t* Result) {
  if (HRESULT hr = Op("send", Command, Status ? *Status : nullptr); platform::Failed(hr)) return hr;
  if (Status == nullptr) return platform::E_POINTER;
  if (HRESULT hr = Exchange("send", Command, std::nullopt, Status); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::send_command(std::int16_t Command, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command", Command); platform::Failed(hr)) return hr;
  if (HRESULT hr = Exchange("send_command", Command, std::nullopt, nullptr); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::send_command_trans(std::int16_t Command, std::int16_t TransactionNumber, std::int32_t* Result) {
  if (HRESULT hr = Op("send_command_trans", Command, TransactionNumber); platform::Failed(hr)) return hr;
  if (HRESULT hr = Exchange("send_command_trans", Command, TransactionNumber, nullptr); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::send_trans(std::int16_t Command, std::int16_t TransactionNumber, host::ICharArray** Status,
                              std::int32_t* Result) {
  if (HRESULT hr = Op("send_trans", Command, TransactionNumber, Status ? *Status : nullptr); platform::Failed(hr)) return hr;
  if (Status == nullptr) return platform::E_POINTER;
  if (HRESULT hr = Exchange("send_trans", Command, TransactionNumber, Status); platform::Failed(hr)) return hr;
  return Give(std::int32_t{0}, Result);
}

HRESULT MethodRun::VARID(Bstr VarName, std::int16_t* Result) {
  if (HRESULT hr = Op("VARID", VarName); platform::Failed(hr)) return hr;
  // A body passes "!Nothing!" when a reference found no variable; it takes whatever id comes back.
  if (VarName.View() == kNothingName) {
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

HRESULT MethodRun::vassign(Bstr DestVarName, Bstr SrcVarName, VariantBool* Result) {
  if (HRESULT hr = Op("vassign", DestVarName, SrcVarName); platform::Failed(hr)) return hr;
  Variant value;
  if (HRESULT hr = Read(SrcVarName, value); platform::Failed(hr)) return hr;
  return Assign("vassign", DestVarName, value, Result, SrcVarName.View());
}

HRESULT MethodRun::get_dictionary_string(Bstr Text, Bstr* Result) {
  if (HRESULT hr = Op("get_dictionary_string", Text); platform::Failed(hr)) return hr;
  return Give(Bstr(InLanguage(Text.View(), language_)), Result);
}

namespace {

constexpr std::size_t kChangedRoom = 8;

}  // namespace

HRESULT MethodRun::SetLocals(platform::IKeyedCollection** Locals) {
  if (HRESULT hr = Op("SetLocals", Locals ? *Locals : nullptr); platform::Failed(hr)) return hr;
  if (Locals == nullptr || *Locals == nullptr) return platform::E_POINTER;
  // Copies only: nothing of the body's locals is kept once the call returns. Only the locals
  // that changed since the last hand-over are copied again.
  Recorder::Pause pause(Rec());
  // A run hands its locals over a few dozen times.
  if (handOvers_.capacity() == 0) handOvers_.reserve(32);
  HandOver& handOver = handOvers_.emplace_back();
  const auto* own = Own<LocalsCollection>(*Locals);
  const auto* entries = own != nullptr ? &own->Entries() : platform::KeyedEntries(*Locals);
  std::vector<platform::KeyedEntry> read;
  if (entries == nullptr) {
    read = EntriesOf(**Locals);
    entries = &read;
  }
  if (locals_.empty()) {
    // The first hand-over of a run: every local is new.
    locals_.reserve(entries->size());
    handOver.changed.reserve(entries->size());
  }
  std::size_t at = 0;
  auto take = [&](const Bstr& key, const Variant& item) {
    if (at < locals_.size() && Unchanged(locals_[at], key, item)) {
      ++at;
      return;
    }
    // A few locals change between hand-overs: room for them made at once.
    if (handOver.changed.capacity() == 0) handOver.changed.reserve(kChangedRoom);
    HeldLocal held = Hold(key, item);
    if (at < locals_.size()) {
      locals_[at] = held;
    } else {
      locals_.push_back(held);
    }
    handOver.changed.emplace_back(at++, std::move(held));
  };
  for (const auto& [item, key] : *entries) take(key, item);
  locals_.resize(at);
  handOver.size = at;
  return platform::S_OK;
}

HandOvers MethodRun::TakeLocalsSeen() {
  auto seen = std::move(handOvers_);
  handOvers_.clear();
  // What the method holds now stays, whole, the first hand-over of those taken next.
  if (!seen.empty()) {
    HandOver& now = handOvers_.emplace_back();
    now.size = locals_.size();
    for (std::size_t i = 0; i < locals_.size(); ++i) now.changed.emplace_back(i, locals_[i]);
  }
  return HandOvers(std::move(seen));
}

json MethodRun::Dump() const {
  json locals = json::array();
  for (const auto& held : locals_) {
    const auto l = held.Copy();
    locals.push_back({{"Name", l.name}, {"Type", l.type}, {"Value", l.value}});
  }
  return json{{"Aborted", aborted_}, {"AbortList", abortList_}, {"Locals", locals}, {"Transcript", transcript_}};
}

}  // namespace refhost

namespace refhost {

json CharArray::Dump() const { return json{{"Size", size_}, {"Text", Text()}}; }

}  // namespace refhost
