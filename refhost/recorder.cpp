/*
 * Records each call as a small entry and a run of plain arguments, and makes readable text from
 * them only when calls, lines or a stream need it. An entry is opened first and its arguments are
 * added right after it, so it finds them in args_ from firstArg on; their longer contents lie in
 * text_ and strs_, reached by offset or index. NameCreated and MarkLastFailed still change the
 * newest entry, so a stream holds each line back until the next call or a Flush. Serial counters
 * in serials_ name the objects and can be saved, moved and put back.
 */
#include "refhost/recorder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "platform/comptr.h"
#include "refhost/object.h"

namespace refhost {

std::string Call::Line() const {
  std::string s;
  // No object means a creation: "new VarAttrs#3", its argument set off by a space and without
  // parentheses.
  if (object.empty()) {
    s = op;
    for (const auto& a : args) s += " " + a;
  } else {
    s = object + "." + op + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    s += ")";
  }
  if (platform::Failed(status)) s += " -> " + platform::StatusName(status);
  return s;
}

// Room for a registration's record from the start: it would otherwise be copied each time it grows.
Recorder::Recorder() {
  entries_.Reserve(2048);
  args_.Reserve(2048);
  strs_.reserve(2048);
  text_.reserve(std::size_t{1} << 16);
}

// Open comes here only while a failure rule or a listener is set. A call that is to fail is still
// counted and recorded, with the failure as its status.
HRESULT Recorder::OpenWatched(const Serial* object, platform::Literal literal, std::size_t argCount) {
  const std::string_view op = literal;
  ++total_;
  HRESULT status = platform::S_OK;
  if (rule_) {
    const std::string_view only = rule_->op;
    bool counts = only.empty() || only == op;
    // For the rule "ItemRefList#1.Add" and the op "Add", the character at 17 - 3 - 1 = 13 must be
    // the dot, and the 13 before it the object's name. Without the dot test, an operation that
    // merely ends in "Add" could match.
    if (!counts && object != nullptr && only.size() > op.size() && only.ends_with(op) &&
        only[only.size() - op.size() - 1] == '.') {
      // "object.op": the object's name is made only for a rule that names one.
      counts = only.substr(0, only.size() - op.size() - 1) == Name(*object);
    }
    // Only calls the rule applies to move its count: with n = 2 the first passes and the second
    // takes the status. The rule is then dropped, so the status is copied out first.
    if (counts && ++rule_->seen == rule_->n) {
      status = rule_->status;
      rule_.reset();
    }
  }
  // Before the new entry is pushed, since the one before it can no longer be renamed or marked
  // failed and its line is final.
  if (listener_) Flush();
  return PushEntry(object, literal, argCount, status);
}

// Gives back an offset, not a pointer, because text_ may move when it grows.
std::size_t Recorder::Keep(std::string_view text, std::uint32_t& size) {
  const std::size_t at = text_.size();
  text_.append(text);
  size = static_cast<std::uint32_t>(text.size());
  return at;
}

void Recorder::AddRaw(std::string_view text) {
  // The reference points into args_ and holds until the next argument is pushed; Keep grows only
  // text_.
  Arg& a = NewArg(Arg::Kind::Text);
  a.at = Keep(text, a.size);
}

void Recorder::Add(const platform::Bstr& s) {
  // A null string gets a kind of its own, so the record tells it from an empty one.
  if (s.IsNull()) {
    NewArg(Arg::Kind::NullStr);
    return;
  }
  KeepText(NewArg(Arg::Kind::Str), s);
}

void Recorder::Add(platform::IUnknown* object) {
  const Serial named = SerialOf(object);
  Arg& a = NewArg(Arg::Kind::Object);
  a.cls = named.className;
  a.i = static_cast<std::int64_t>(named.serial);
}

// Numbers go into the union member that fits their type, and ArgText must read the same member
// back for that type. A type without a case here becomes finished text through KeepShown.
inline void Recorder::KeepValue(Arg& a, const platform::Variant& v, const platform::Variant& shown) {
  a.vt = v.Vt();
  switch (v.Vt()) {
    case platform::VT_EMPTY:
    case platform::VT_NULL: break;
    case platform::VT_I2: a.i = v.GetI2(); break;
    case platform::VT_I4: a.i = v.GetI4(); break;
    case platform::VT_UI1: a.i = v.GetUI1(); break;
    case platform::VT_BOOL: a.i = v.GetBool(); break;
    case platform::VT_ERROR: a.i = v.GetError(); break;
    case platform::VT_R4: a.f = v.GetR4(); break;
    case platform::VT_R8: a.d = v.GetR8(); break;
    case platform::VT_BSTR: KeepText(a, v.GetStr()); break;
    case platform::VT_DISPATCH: KeepObject(a, v.GetDispatch()); break;
    case platform::VT_UNKNOWN: KeepObject(a, v.GetUnknown()); break;
    case platform::VT_ARRAY | platform::VT_I4: KeepElements(a, v.GetArrayI4()); break;
    default: KeepShown(a, shown);
  }
}

void Recorder::Add(const platform::Variant& value) {
  // A local handed over comes by reference to a variant that holds its value: the common case,
  // kept in an argument built in place and added once.
  Arg a;
  a.kind = Arg::Kind::Value;
  const platform::Variant* v = &value;
  if (value.IsByRef()) {
    // Only one step of reference is handled here: a pointer to some other type, or to a variant
    // that is itself by reference, goes to AddPointed.
    if (value.Vt() != (platform::VT_BYREF | platform::VT_VARIANT) ||
        static_cast<const platform::Variant*>(value.RefPointer())->IsByRef()) {
      // AddPointed pushes the argument itself. Exactly one may be pushed for each value, as the
      // entry's argCount was fixed before any was added.
      AddPointed(value);
      return;
    }
    a.byRef = true;
    v = static_cast<const platform::Variant*>(value.RefPointer());
  }
  KeepValue(a, *v, value);
  args_.Push(a);
}

void Recorder::AddPointed(const platform::Variant& value) {
  // A value by reference is read where it points, as Deref gives it.
  Arg a;
  a.kind = Arg::Kind::Value;
  a.byRef = true;
  const void* p = value.RefPointer();
  // With the by-reference flag off, the type tells what p points to, and each case reads exactly
  // that type.
  a.vt = value.Vt() & ~platform::VT_BYREF;
  switch (a.vt) {
    case platform::VT_I2: a.i = *static_cast<const std::int16_t*>(p); break;
    case platform::VT_I4: a.i = *static_cast<const std::int32_t*>(p); break;
    case platform::VT_UI1: a.i = *static_cast<const std::uint8_t*>(p); break;
    case platform::VT_BOOL: a.i = platform::ToVariantBool(*static_cast<const platform::VariantBool*>(p) != 0); break;
    case platform::VT_R4: a.f = *static_cast<const float*>(p); break;
    case platform::VT_R8: a.d = *static_cast<const double*>(p); break;
    case platform::VT_BSTR: KeepText(a, *static_cast<const platform::Bstr*>(p)); break;
    case platform::VT_DISPATCH: KeepObject(a, *static_cast<platform::IDispatch* const*>(p)); break;
    case platform::VT_ARRAY | platform::VT_I4: KeepElements(a, *static_cast<const std::vector<std::int32_t>*>(p)); break;
    case platform::VT_VARIANT: {
      const auto* inner = static_cast<const platform::Variant*>(p);
      // A second reference is resolved before the value is kept, while the original is passed
      // along for types that are shown at once.
      if (inner->IsByRef()) {
        KeepValue(a, inner->Deref(), value);
      } else {
        KeepValue(a, *inner, value);
      }
      break;
    }
    default: KeepValue(a, platform::Variant(), value);  // nothing Deref knows
  }
  args_.Push(a);
}

// Anything rarer is shown at once.
void Recorder::KeepShown(Arg& a, const platform::Variant& shown) {
  // The outermost variant is described, by-reference part included, because the reset below drops
  // byRef and turns the argument into plain text. Objects are named now, through NameOf.
  const auto text = shown.Describe([this](platform::IUnknown* p) { return NameOf(p); });
  a = Arg{};
  a.at = Keep(text, a.size);
}

// Keeps class and serial instead of the pointer, so the record holds no reference and can still
// show the object after it is gone.
void Recorder::KeepObject(Arg& a, platform::IUnknown* object) {
  const Serial named = SerialOf(object);
  a.cls = named.className;
  a.i = static_cast<std::int64_t>(named.serial);
}

// Id lists go with most hand-overs: their elements are kept, shown when asked.
void Recorder::KeepElements(Arg& a, const std::vector<std::int32_t>& elements) {
  // The size is in bytes: three elements take 12, and ArgText divides by 4 to get three back.
  a.at = Keep(std::string_view(reinterpret_cast<const char*>(elements.data()), elements.size() * sizeof(std::int32_t)),
              a.size);
}

std::string Recorder::ArgText(const Arg& a) const {
  switch (a.kind) {
    case Arg::Kind::Text: return std::string(Text(a.at, a.size));
    case Arg::Kind::Str: return platform::Quote(platform::Bstr(strs_[a.at].View()));
    case Arg::Kind::NullStr: return "null";
    case Arg::Kind::Number: return std::to_string(a.i);
    case Arg::Kind::Bool: return a.i != 0 ? "True" : "False";
    case Arg::Kind::Object: return ObjectText(a.cls, static_cast<std::uint64_t>(a.i));
    case Arg::Kind::Value: break;
  }
  // Only Kind::Value gets this far; the other kinds have returned. The variant is rebuilt from its
  // kept parts so that Describe writes it, except strings and objects, which are written here.
  std::string s = a.byRef ? "BYREF " : "";
  platform::Variant v;
  switch (a.vt) {
    case platform::VT_BSTR:
      return s + "BSTR(" + (strs_[a.at].IsNull() ? std::string("null") : platform::Quote(platform::Bstr(strs_[a.at].View()))) + ")";
    case platform::VT_DISPATCH: return s + "DISPATCH(" + ObjectText(a.cls, static_cast<std::uint64_t>(a.i)) + ")";
    case platform::VT_UNKNOWN: return s + "UNKNOWN(" + ObjectText(a.cls, static_cast<std::uint64_t>(a.i)) + ")";
    case platform::VT_NULL: v = platform::Variant::Null(); break;
    case platform::VT_I2: v = platform::Variant::I2(static_cast<std::int16_t>(a.i)); break;
    case platform::VT_I4: v = platform::Variant::I4(static_cast<std::int32_t>(a.i)); break;
    case platform::VT_UI1: v = platform::Variant::UI1(static_cast<std::uint8_t>(a.i)); break;
    case platform::VT_BOOL: v = platform::Variant::Bool(a.i != 0); break;
    case platform::VT_ERROR: v = platform::Variant::Error(static_cast<HRESULT>(a.i)); break;
    case platform::VT_R4: v = platform::Variant::R4(a.f); break;
    case platform::VT_R8: v = platform::Variant::R8(a.d); break;
    case platform::VT_ARRAY | platform::VT_I4: {
      std::vector<std::int32_t> elements(a.size / sizeof(std::int32_t));
      // Copied out rather than read in place, since an offset into text_ need not be aligned for
      // 32-bit integers.
      if (!elements.empty()) std::memcpy(elements.data(), text_.data() + a.at, a.size);
      v = platform::Variant::ArrayI4(std::move(elements));
      break;
    }
    default: break;  // VT_EMPTY
  }
  return s + v.Describe();
}

// A null class name marks a creation and gives an empty object, which Line tests for.
Call Recorder::Materialize(const Entry& e) const {
  Call c{e.object.className != nullptr ? Name(e.object) : std::string(), std::string(e.op.View()), {}, e.status};
  c.args.reserve(e.argCount);
  for (std::size_t i = 0; i < e.argCount; ++i) c.args.push_back(ArgText(args_[e.firstArg + i]));
  return c;
}

const std::vector<Call>& Recorder::Calls() const {
  // Only entries not yet turned into text are added, so repeated calls cost little. The reference
  // returned is to this same list, which later calls to Calls, ClearCalls and LastChanged alter.
  calls_.reserve(entries_.Size());
  while (calls_.size() < entries_.Size()) calls_.push_back(Materialize(entries_[calls_.size()]));
  return calls_;
}

std::vector<std::string> Recorder::Lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.Size());
  for (std::size_t i = 0; i < entries_.Size(); ++i) out.push_back(Materialize(entries_[i]).Line());
  return out;
}

void Recorder::LastChanged() {
  // With five entries and five texts the fifth is dropped and made anew by the next Calls; with
  // four texts the changed entry has none yet.
  if (!calls_.empty() && calls_.size() == entries_.Size()) calls_.pop_back();
}

void Recorder::NameCreated(platform::IUnknown* object) {
  // While paused, the last entry is an older call, whose first argument would be overwritten.
  if (paused_ > 0 || entries_.Empty()) return;
  NameCreated(SerialOf(object));
}

void Recorder::NameCreated(const Serial& object) {
  if (paused_ > 0 || entries_.Empty()) return;
  Entry& e = entries_.Back();
  // The newest entry must be the creation, so no other call may be recorded between EnterCreation
  // and this. Its line goes from "new VarAttrs" to "new VarAttrs#3".
  Arg& a = args_[e.firstArg];
  a.cls = object.className;
  a.i = static_cast<std::int64_t>(object.serial);
  LastChanged();
}

void Recorder::MarkLastFailed(HRESULT status) {
  if (paused_ > 0 || entries_.Empty()) return;
  // Must come before the next call or a Flush, after which the listener already has the line.
  entries_.Back().status = status;
  LastChanged();
}

namespace {
// std::less orders pointers to unrelated objects, which a plain < does not promise. The sort and
// the searches must share this order.
constexpr auto kBySerialCounter = [](const auto& entry, const auto* counter) {
  return std::less<const void*>{}(entry.first, counter);
};
}  // namespace

Recorder::SerialMoves Recorder::SerialsNow() {
  SerialMoves now;
  now.reserve(serials_.size());
  for (auto& counter : serials_) now.emplace_back(&counter, counter.second);
  std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return kBySerialCounter(a, b.first); });
  return now;
}

// `before` must be sorted as SerialsNow leaves it. A counter that went from 3 to 5 gives 2, one
// made since and now at 2 gives 2 as well, and unmoved ones are left out.
Recorder::SerialMoves Recorder::SerialsMovedSince(const SerialMoves& before) {
  SerialMoves moved;
  for (auto& counter : serials_) {
    const auto it = std::lower_bound(before.begin(), before.end(), &counter, kBySerialCounter);
    const std::uint64_t was = it != before.end() && it->first == &counter ? it->second : 0;
    if (counter.second != was) moved.emplace_back(&counter, counter.second - was);
  }
  return moved;
}

// The moves must come from this same recorder, since they point at the counters they change.
void Recorder::MoveSerials(const SerialMoves& moves) {
  // The counters live in serials_, whose entries stay where they are.
  for (const auto& [counter, by] : moves) counter->second += by;
}

void Recorder::ReturnSerials(const SerialMoves& then) {
  for (auto& counter : serials_) {
    const auto it = std::lower_bound(then.begin(), then.end(), &counter, kBySerialCounter);
    // A newer counter is set to 0, not erased, because recorded names and classHints_ still point
    // to its entry.
    counter.second = it != then.end() && it->first == &counter ? it->second : 0;
  }
}

void Recorder::ClearCalls() {
  // The listener gets its outstanding lines while their entries still exist. Serial counters, the
  // total and a pending failure rule are left as they are.
  Flush();
  entries_.Clear();
  args_.Clear();
  text_.clear();
  strs_.clear();
  calls_.clear();
  streamed_ = 0;
}

void Recorder::FailNth(std::uint64_t n, HRESULT status, std::string op) {
  // Replaces a rule still pending and starts its count at 0.
  rule_ = Rule{n, status, std::move(op)};
}

void Recorder::Stream(std::function<void(const std::string&)> listener) {
  // The old listener gets what is left; the new one starts after the calls already recorded.
  Flush();
  listener_ = std::move(listener);
  streamed_ = entries_.Size();
}

void Recorder::Flush() {
  if (!listener_) return;
  while (streamed_ < entries_.Size()) listener_(Materialize(entries_[streamed_++]).Line());
}

std::pair<const std::string, std::uint64_t>& Recorder::Counter(platform::Literal literal) {
  const std::string_view className = literal;
  // Literals lie close together: their addresses are spread over the hints by a multiplication.
  const std::uint64_t spread = reinterpret_cast<std::uintptr_t>(className.data()) * 0x9E3779B97F4A7C15ULL;
  // The shift leaves the top 7 bits, 0 to 127, one for each of the 128 places.
  auto& hint = classHints_[spread >> 57];
  // Compares address and length, not the text, so a class name's storage must not be reused for
  // another name. On a miss the text is looked up, so equal names at different addresses share one
  // counter.
  if (hint.counter == nullptr || hint.text != className.data() || hint.size != className.size()) {
    auto it = serials_.find(className);
    if (it == serials_.end()) it = serials_.emplace(std::string(className), 0).first;
    // The pointer stays good when the map grows, as std::unordered_map does not move its elements.
    hint = {className.data(), className.size(), &*it};
  }
  return *hint.counter;
}

Recorder::Serial Recorder::NextSerial(platform::Literal className) {
  auto& counter = Counter(className);
  // Serials start at 1, which leaves 0 to mean a class text shown alone.
  return {&counter.first, ++counter.second};
}

std::string Recorder::Name(const Serial& s) {
  // The largest 64-bit number has 20 digits, so it fits.
  char serial[24];
  const auto end = std::to_chars(serial, serial + sizeof serial, s.serial).ptr;
  std::string name;
  name.reserve(s.className->size() + 1 + static_cast<std::size_t>(end - serial));
  name.assign(*s.className);
  name += '#';
  name.append(serial, end);
  return name;
}

namespace {
// Arguments keep pointers to these two strings, so they must live as long as any record.
const std::string kNothing = "Nothing";
const std::string kForeign = "object";
}  // namespace

Recorder::Serial Recorder::SerialOf(platform::IUnknown* object) const {
  if (object == nullptr) return {&kNothing, 0};
  platform::ComPtr<IHostObject> host;
  // An object of another recorder counts as foreign too: its serial could equal one given here and
  // name the wrong object.
  if (platform::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put()))) ||
      &host->Recording() != this) {
    return {&kForeign, 0};
  }
  return host->ObjectSerial();
}

std::string Recorder::ObjectText(const std::string* cls, std::uint64_t serial) const {
  return serial == 0 ? *cls : Name({cls, serial});
}

std::string Recorder::NameOf(platform::IUnknown* object) const {
  const Serial named = SerialOf(object);
  return ObjectText(named.className, named.serial);
}

}  // namespace refhost
