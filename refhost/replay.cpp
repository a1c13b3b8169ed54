/*
 * Turns a recorded list of interface calls into steps that can be made repeatedly on entry objects
 * handed in for each run. The constructor binds each record to a typed call, makes that call once
 * for real to learn which objects it gives back, and works out where each object is last named. A
 * run then parses no text and looks up no names: objects sit in numbered slots, and what a call
 * gives back passes through Produced into the slots listed in outSlots. The order of the record
 * must be kept, since a call finds its target only where an earlier step or an entry put it.
 */
#include "refhost/replay.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/comptr.h"
#include "platform/keyed_collection.h"
#include "platform/registry.h"
#include "platform/variant.h"
#include "host/attrs.h"
#include "host/core.h"
#include "host/methods.h"
#include "refhost/host.h"

namespace refhost {

namespace {

using platform::Bstr;
using platform::ComPtr;
using platform::IUnknown;
using platform::Variant;
// An object the calls go on with, kept as the interface it was last used through, so that a call
// through the same interface asks for nothing.
struct Slot {
  ComPtr<IUnknown> object;  // holds an interface pointer of `iid`
  Guid iid{};               // zero: not known to be any one interface
};
using Slots = std::vector<Slot>;
using Produced = std::vector<Slot>;

// The pointer returned is borrowed: the slot owns it, so it holds until the slot is changed or
// emptied. Asking for another interface replaces the one kept, so repeated calls through one
// interface cost a single QueryInterface, while alternating between two costs one each time. An
// empty slot or a refused interface gives null, and the slot then stays as it was.
template <class I>
I* Typed(Slot& slot) {
  if (!slot.object) return nullptr;
  if (slot.iid == I::iid) return static_cast<I*>(slot.object.Get());
  I* typed = nullptr;
  if (platform::Failed(slot.object->QueryInterface(I::iid, reinterpret_cast<void**>(&typed)))) return nullptr;
  // QueryInterface hands over a reference of its own, so Attach adds none. The former reference is
  // dropped only here, with the new one already held, so the object cannot die in between.
  slot.object = ComPtr<IUnknown>::Attach(typed);
  slot.iid = I::iid;
  return typed;
}

// Takes over the reference a call left in an out-parameter, so the caller must not release it as
// well. Null gives the same value as an empty slot.
template <class I>
Slot Adopt(I* pointer) {
  return {ComPtr<IUnknown>::Attach(pointer), pointer != nullptr ? I::iid : Guid{}};
}

// Object names seen while preparing, each a slot that holds the object once it is known.
struct Names {
  std::unordered_map<std::string, int> slots;
  std::vector<int> touched;  // the slots named since last cleared
  // Slots are numbered by first sight: with two names known, a third gets 2, and naming the first
  // again gives 0. Repeats go into touched too, because the constructor reads that list as the
  // slots this call uses.
  int SlotOf(const std::string& name) {
    const int slot = slots.try_emplace(name, static_cast<int>(slots.size())).first->second;
    touched.push_back(slot);
    return slot;
  }
};

// ---- the recorded forms of arguments, read back ------------------------------------------------

template <class T>
bool ParseInt(std::string_view text, T& out) {
  // from_chars stops at the first character it cannot use, so the end is checked too: "12" is
  // read, while "12x" and an empty text are refused. Floating-point types take this path as well.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The bare word null is a default Bstr; anything else must stand in double quotes. A refused text
// leaves out unchanged.
bool ParseQuoted(std::string_view text, Bstr& out) {
  if (text == "null") {
    out = Bstr();
    return true;
  }
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  std::string s;
  // The bounds leave out both quotes, the opening one by starting at 1 and the closing one by i +
  // 1.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      s += c;
      continue;
    }
    if (++i >= text.size() - 1) return false;  // a backslash must escape something
    switch (text[i]) {
      case 'n': s += '\n'; break;
      case 'r': s += '\r'; break;
      case 't': s += '\t'; break;
      case 'u': {
        unsigned code = 0;
        if (i + 4 >= text.size() - 1) return false;
        const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 5, code, 16);
        if (r.ec != std::errc()) return false;
        s += static_cast<char>(code);
        i += 4;
        break;
      }
      // An escaped quote or backslash stands for itself, as does any other character without a
      // case above.
      default: s += text[i];
    }
  }
  out = Bstr(s);
  return true;
}

bool ParseDouble(std::string_view text, double& out) {
  if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
  else if (text == "Infinity") out = std::numeric_limits<double>::infinity();
  else if (text == "-Infinity") out = -std::numeric_limits<double>::infinity();
  else return ParseInt(text, out);
  return true;
}

// A single as the record shows it: shortest round-trip digits, nan and inf as such.
bool ParseFloat(std::string_view text, float& out) {
  // The wrapping is optional, so variants and plain float arguments share this function. "R4(1.5)"
  // has 7 characters; leaving out 3 in front and 1 behind keeps 7 - 4 = 3, "1.5".
  if (text.starts_with("R4(") && text.ends_with(")")) text = text.substr(3, text.size() - 4);
  return ParseInt(text, out);
}

// An argument of the form NAME(...) : the part between the parentheses.
bool Inner(std::string_view text, std::string_view head, std::string_view& inner) {
  // The head includes its opening parenthesis, so "I4(" does not match the array form "I4[](".
  if (!text.starts_with(head) || !text.ends_with(")")) return false;
  inner = text.substr(head.size(), text.size() - head.size() - 1);
  return true;
}

// A variant as the record shows it; an object in it is a slot, filled in at each call.
struct VariantArg {
  // Complete after parsing unless slot is set; with a slot it is only a null placeholder and Make
  // builds the real one.
  Variant value;
  int slot = -1;        // DISPATCH(x) / UNKNOWN(x) with a named object
  bool dispatch = false;
  bool byRef = false;

  bool Parse(std::string_view text, Names& names) {
    if (text.starts_with("BYREF ")) {
      // The prefix is taken off first, so each form below can also be passed by reference. The
      // reference itself is made in Arg::Get, once the variant has its final address.
      byRef = true;
      text.remove_prefix(6);
    }
    std::string_view in;
    if (text == "EMPTY") value = Variant();
    else if (text == "NULL") value = Variant::Null();
    else if (text == "BOOL(True)") value = Variant::Bool(true);
    else if (text == "BOOL(False)") value = Variant::Bool(false);
    else if (Inner(text, "I2(", in)) {
      std::int16_t v = 0;
      if (!ParseInt(in, v)) return false;
      value = Variant::I2(v);
    } else if (Inner(text, "I4(", in)) {
      std::int32_t v = 0;
      if (!ParseInt(in, v)) return false;
      value = Variant::I4(v);
    } else if (Inner(text, "UI1(", in)) {
      std::uint8_t v = 0;
      if (!ParseInt(in, v)) return false;
      value = Variant::UI1(v);
    } else if (text.starts_with("R4(")) {
      float v = 0;
      if (!ParseFloat(text, v)) return false;
      value = Variant::R4(v);
    } else if (Inner(text, "R8(", in)) {
      double v = 0;
      if (!ParseDouble(in, v)) return false;
      value = Variant::R8(v);
    } else if (Inner(text, "BSTR(", in)) {
      Bstr s;
      if (!ParseQuoted(in, s)) return false;
      value = Variant::Str(s);
    } else if (Inner(text, "ERROR(0x", in)) {
      // Read as unsigned, because a failure code has its top bit set and would overflow a signed
      // 32-bit parse.
      std::uint32_t v = 0;
      const auto r = std::from_chars(in.data(), in.data() + in.size(), v, 16);
      if (r.ec != std::errc() || r.ptr != in.data() + in.size()) return false;
      value = Variant::Error(static_cast<platform::HRESULT>(v));
    } else if (Inner(text, "I4[](", in)) {
      std::vector<std::int32_t> a;
      // Each turn takes one number up to the next comma; without a comma, npos makes substr take
      // the rest. "I4[](1,2)" gives two elements and "I4[]()" an empty array.
      while (!in.empty()) {
        const auto comma = in.find(',');
        std::int32_t v = 0;
        if (!ParseInt(in.substr(0, comma), v)) return false;
        a.push_back(v);
        in = comma == std::string_view::npos ? std::string_view() : in.substr(comma + 1);
      }
      value = Variant::ArrayI4(std::move(a));
    } else if (Inner(text, "DISPATCH(", in) || Inner(text, "UNKNOWN(", in)) {
      dispatch = text.starts_with("DISPATCH(");
      // The word "object" names no particular object, so there would be no slot to take it from;
      // refusing it makes the constructor report the call.
      if (in == "object") return false;
      if (in != "Nothing") slot = names.SlotOf(std::string(in));
      // For Nothing the slot stays -1 and this null is what the call passes, still with the right
      // variant type.
      value = dispatch ? Variant::Dispatch(nullptr) : Variant::Unknown(nullptr);
    } else {
      return false;
    }
    return true;
  }

  // The object differs from run to run, so its variant is built at each call from what the slot
  // holds then. An empty slot, or an object without the interface, gives a null pointer in the
  // variant.
  Variant Make(Slots& slots) const {
    if (slot < 0) return value;
    Slot& s = slots[static_cast<std::size_t>(slot)];
    return dispatch ? Variant::Dispatch(Typed<platform::IDispatch>(s)) : Variant::Unknown(Typed<IUnknown>(s));
  }
};

// ---- one argument of an interface method, by its C++ type ---------------------------------------
// Parse reads the recorded text (null: the call recorded nothing there, an out-parameter); Get gives
// what the call passes; Collect adds the objects an out-parameter brought back, one entry each.

template <class P>
struct Arg;

// The object a variant holds, or an empty entry.
void Produce(const Variant& value, Produced& produced) {
  // A by-reference variant is followed first, so an object behind the reference is found as well.
  const Variant v = value.Deref();
  if (v.Vt() == platform::VT_DISPATCH && v.GetDispatch() != nullptr) {
    produced.push_back({ComPtr<IUnknown>::Copy(v.GetDispatch()), platform::IDispatch::iid});
  } else if (v.Vt() == platform::VT_UNKNOWN && v.GetUnknown() != nullptr) {
    // Left with a zero iid, so the first typed use asks the object for its interface instead of
    // casting the pointer.
    produced.push_back({ComPtr<IUnknown>::Copy(v.GetUnknown()), Guid{}});
  } else {
    // The empty entry keeps the positions: entries are matched to outSlots by index, so leaving
    // one out would shift the later objects into wrong slots.
    produced.push_back({});
  }
}

// Turns the text into T, with named forms for 16-bit booleans and ResponseAction. An enum of
// another type would need a branch of its own, since ParseInt reads numbers only.
template <class T>
bool ParseScalar(std::string_view text, T& out) {
  if constexpr (std::is_same_v<T, std::int16_t>) {
    // Booleans are 16-bit and show as True/False.
    if (text == "True") return out = -1, true;
    // A 16-bit value that is not one of the two words falls through to the number parse, so "5" is
    // read as 5.
    if (text == "False") return out = 0, true;
  }
  if constexpr (std::is_same_v<T, float>) {
    return ParseFloat(text, out);
  } else if constexpr (std::is_same_v<T, host::ResponseAction>) {
    if (text == "IGNORE") out = host::ResponseAction::IGNORE;
    else if (text == "ABORT") out = host::ResponseAction::ABORT;
    else if (text == "RETRY") out = host::ResponseAction::RETRY;
    else {
      // A value without a name is recorded as its number and cast back.
      std::int32_t v = 0;
      if (!ParseInt(text, v)) return false;
      out = static_cast<host::ResponseAction>(v);
    }
    return true;
  } else {
    return ParseInt(text, out);
  }
}

// A plain input: it must have been recorded, so a missing text makes the binding fail.
template <class T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
struct Arg<T> {
  T value{};
  bool Parse(const std::string* text, Names&) { return text != nullptr && ParseScalar(*text, value); }
  T Get(Slots&) { return value; }
  void Collect(Produced&) {}
};

// A number passed by reference. The call may write to current, so value keeps the recorded number
// and Get restores it; otherwise the second run would start from what the first one left.
template <class T>
  requires(std::is_arithmetic_v<T>)
struct Arg<T&> {
  T value{};
  T current{};
  bool Parse(const std::string* text, Names&) { return text != nullptr && ParseScalar(*text, value); }
  T& Get(Slots&) { return current = value; }
  void Collect(Produced&) {}
};

template <>
struct Arg<Bstr> {
  Bstr value;
  bool Parse(const std::string* text, Names&) { return text != nullptr && ParseQuoted(*text, value); }
  Bstr Get(Slots&) { return value; }
  void Collect(Produced&) {}
};

// As for numbers by reference, the recorded string is copied into current before each call, so a
// write by the call does not reach the next run.
template <>
struct Arg<Bstr&> {
  Bstr value;
  Bstr current;
  bool Parse(const std::string* text, Names&) { return text != nullptr && ParseQuoted(*text, value); }
  Bstr& Get(Slots&) { return current = value; }
  void Collect(Produced&) {}
};

// Covers a variant by value, by reference and by const reference.
template <class V>
  requires(std::is_same_v<std::remove_cvref_t<V>, Variant>)
struct Arg<V> {
  VariantArg arg;
  // What a by-reference variant points to; it must live as long as the call, so it is a member and
  // not a local of Get.
  Variant inner;
  Variant current;
  // Only a const reference may go unrecorded; for the other two forms a missing text fails the
  // binding.
  bool Parse(const std::string* text, Names& names) {
    // The keyed collection's position arguments go unrecorded: they are left out (Missing).
    if (text == nullptr && std::is_same_v<V, const Variant&>) {
      arg.value = platform::Missing();
      return true;
    }
    return text != nullptr && arg.Parse(*text, names);
  }
  V Get(Slots& slots) {
    // A value without an object is assigned in place: the same kind each time, so a copy
    // without a new allocation.
    if (arg.slot < 0) {
      (arg.byRef ? inner : current) = arg.value;
    } else {
      (arg.byRef ? inner : current) = arg.Make(slots);
    }
    // Pointed at inner anew for each call. Bind moves the arguments to their final place before
    // Get first runs, so the address taken here stays right.
    if (arg.byRef) current = Variant::RefVariant(&inner);
    return current;
  }
  void Collect(Produced&) {}
};

// An object passed in.
template <class I>
  requires(std::is_base_of_v<IUnknown, I>)
struct Arg<I*> {
  int slot = -1;
  // Nothing is a valid argument and passes null; an unnamed object or a missing text cannot be
  // made again and is refused.
  bool Parse(const std::string* text, Names& names) {
    if (text == nullptr || *text == "object") return false;
    if (*text != "Nothing") slot = names.SlotOf(*text);
    return true;
  }
  // Borrowed from the slot, so Collect has nothing to release.
  I* Get(Slots& slots) { return slot >= 0 ? Typed<I>(slots[static_cast<std::size_t>(slot)]) : nullptr; }
  void Collect(Produced&) {}
};

// An object by reference (recorded) or an object returned (not recorded).
template <class I>
  requires(std::is_base_of_v<IUnknown, I>)
struct Arg<I**> {
  // Set when nothing was recorded, which marks a pure result; only then does Collect take the
  // pointer.
  bool out = false;
  Arg<I*> in;
  I* pointer = nullptr;
  bool Parse(const std::string* text, Names& names) {
    out = text == nullptr;
    return out || in.Parse(text, names);
  }
  I** Get(Slots& slots) {
    // A result starts as null, so a call that fails without writing it yields an empty entry and
    // not the pointer of an earlier run.
    pointer = out ? nullptr : in.Get(slots);
    return &pointer;
  }
  void Collect(Produced& produced) {
    if (!out) return;
    // The pointer is cleared as its reference is handed over, so it cannot be adopted a second
    // time.
    I* object = std::exchange(pointer, nullptr);
    produced.push_back(Adopt(object));
    if constexpr (std::is_same_v<I, platform::IKeyedCollection>) {
      // A plain collection (the abort list): the server reads it without a record, and goes on
      // with the objects in it.
      std::int32_t count = 0;
      if (object != nullptr) (void)object->Count(&count);
      // Positions start at 1. A collection of two adds three entries, the collection and then
      // items 1 and 2, and an item that cannot be had still adds an empty one.
      for (std::int32_t i = 1; i <= count; ++i) {
        Variant item;
        (void)object->Item(Variant::I4(i), &item);
        Produce(item, produced);
      }
    }
  }
};

// A value returned.
template <class T>
  requires(!std::is_base_of_v<IUnknown, std::remove_pointer_t<T>> && !std::is_base_of_v<IUnknown, T>)
struct Arg<T*> {
  T value{};
  // A recorded text here would mean that the record and the method's signature do not match, so it
  // is refused.
  bool Parse(const std::string* text, Names&) { return text == nullptr; }
  T* Get(Slots&) {
    // Cleared before each call, so a result left by the last run is neither kept alive nor
    // collected again.
    value = T{};
    return &value;
  }
  void Collect(Produced& produced) {
    if constexpr (std::is_same_v<T, Variant>) Produce(value, produced);
  }
};

// ---- steps --------------------------------------------------------------------------------------

struct Step {
  int target = -1;  // -1: the creation of an object
  Guid iid{};       // the interface the call is made through
  // A creation: the interface the object is first used through, asked for when it is made, as
  // the server asks for the one it needs.
  std::shared_ptr<Guid> createAs;
  // Dry: everything but the call itself (the arguments made, nothing produced), which is what
  // the replay costs of its own.
  std::function<platform::HRESULT(Slots&, Slot& self, Produced&, bool dry)> call;
  std::vector<int> outSlots;  // per object produced; -1 when it is none the calls use
  // Slots no later call uses: let go once the call is made, as the server lets go of what it
  // no longer needs, so that the objects live no longer than they did in the request.
  std::vector<int> releaseAfter;
};

using Binder = bool (*)(const Call&, Names&, Step&);

template <auto Member>
struct MemberTraits;
// Takes a member pointer's signature apart, so that Bind gets one Arg for each parameter, in the
// order of the parameters.
template <class I, class... P, platform::HRESULT (I::*Member)(P...)>
struct MemberTraits<Member> {
  using Interface = I;
  using Args = std::tuple<Arg<P>...>;
  static constexpr std::size_t kCount = sizeof...(P);
};

// Makes a step out of a record for one method known at compile time. The recorded arguments are
// matched by position; parameters beyond them are parsed with a null text, which result parameters
// accept and plain inputs refuse. The first refusal ends the parsing, and the step is then left
// without a call.
template <auto Member>
bool Bind(const Call& call, Names& names, Step& step) {
  using Traits = MemberTraits<Member>;
  using I = typename Traits::Interface;
  if (call.args.size() > Traits::kCount) return false;
  typename Traits::Args args;
  bool ok = true;
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((ok = ok && std::get<K>(args).Parse(K < call.args.size() ? &call.args[K] : nullptr, names)), ...);
  }(std::make_index_sequence<Traits::kCount>{});
  if (!ok) return false;
  // Shared so that the closure can change the arguments though its own operator is const, and so
  // that a copied std::function uses the same set.
  auto shared = std::make_shared<typename Traits::Args>(std::move(args));
  step.iid = I::iid;
  step.call = [shared](Slots& slots, Slot& self, Produced& produced, bool dry) {
    // Done in a dry step too, so that the cost of changing interfaces counts as the replay's own.
    I* target = Typed<I>(self);
    if (dry) {
      // Objects that earlier calls would have made are missing: the arguments are made all the same.
      std::apply([&](auto&... a) { (static_cast<void>(a.Get(slots)), ...); }, *shared);
      // With no call made, the results are still null, so this adds only empty entries.
      std::apply([&](auto&... a) { (a.Collect(produced), ...); }, *shared);
      return platform::S_OK;
    }
    if (target == nullptr) return platform::E_NOINTERFACE;
    const platform::HRESULT hr = std::apply([&](auto&... a) { return (target->*Member)(a.Get(slots)...); }, *shared);
    // Collected whatever hr says: the references must be taken over, and the entries must line up
    // with outSlots even when the call failed.
    std::apply([&](auto&... a) { (a.Collect(produced), ...); }, *shared);
    return hr;
  };
  return true;
}

// Next hands out `count` variants; the objects in them are what the calls go on with.
bool BindNext(const Call& call, Names&, Step& step) {
  std::uint32_t count = 0;
  // The one recorded argument is the count asked for; the variants and the fetched number are
  // results and go unrecorded.
  if (call.args.size() != 1 || !ParseInt(std::string_view(call.args[0]), count)) return false;
  step.call = [count](Slots&, Slot& self, Produced& produced, bool dry) {
    auto* target = Typed<platform::IEnumVariant>(self);
    if (target == nullptr || dry) return platform::E_NOINTERFACE;
    std::vector<Variant> items(count);
    std::uint32_t fetched = 0;
    const platform::HRESULT hr = target->Next(count, items.data(), &fetched);
    // Goes over all the variants asked for, not only those fetched: a count of 3 with one fetched
    // gives one object and two empty entries, so positions do not depend on the fetch.
    for (const auto& item : items) Produce(item, produced);
    return hr;
  };
  return true;
}

struct Operation {
  std::string_view name;
  Guid iid;
  Binder bind;
};

// The text searched for and the method called come from the same token, so they cannot drift
// apart.
#define M(I, name) Operation{#name, I::iid, &Bind<&I::name>}

// The operations a record may hold, apart from those bound by hand. Order counts where interfaces
// share a method name: for GetItem the entries are tried from the top, and the first interface the
// object answers is used. An operation without an entry stops the preparation with an error.
const Operation kOperations[] = {
    M(host::IItemRef, Init),
    M(host::IItemRef, GetKind),
    M(host::IItemRef, GetName),
    M(host::IItemRefList, Add),
    M(host::IItem, GetItemRef),
    M(host::IItem, GetVarAttrs),
    M(host::IItem, GetArrayAttrs),
    M(host::IItem, GetCollectionAttrs),
    M(host::IItem, GetMethodAttrs),
    M(host::IItemCollection, Add),
    M(host::IItemCollection, FindItem),
    M(host::IErrorLog, AddError),
    M(host::IComponentModel, GetItems),
    M(host::IComponentModel, GetErrorLog),
    M(host::IComponentModel, GetMethodContext),
    M(host::IKernel, ResolveVariable),
    M(host::IKernel, ResolveItemArray),
    M(host::IKernel, ResolveMethod),
    M(host::IKernel, ResolveElement),
    M(host::IKernel, ResolveMember),
    M(host::IClassSet, SetClass),
    M(host::IMethodClassSet, SetClass),
    M(host::IVarAttrs, SetItemRef),
    M(host::IVarAttrs, GetItem),
    M(host::IVarAttrs, SetLabel),
    M(host::IVarAttrs, SetHelp),
    M(host::IVarAttrs, GetClassSet),
    M(host::IVarAttrs, SetHandling),
    M(host::IVarAttrs, GetVarType),
    M(host::IVarAttrs, SetVarType),
    M(host::IVarAttrs, SetValidity),
    M(host::IVarAttrs, SetEditActions),
    M(host::IVarAttrs, SetConstantUnit),
    M(host::IVarAttrs, GetValue),
    M(host::ICmdAttrs, SetItemRef),
    M(host::ICmdAttrs, GetItem),
    M(host::ICmdAttrs, SetNumber),
    M(host::ICmdAttrs, SetOperation),
    M(host::ICmdAttrs, GetTransactions),
    M(host::ICmdAttrs, SetResponseCodes),
    M(host::ICmdAttrs, GetResponseCodes),
    M(host::IMenuAttrs, SetItemRef),
    M(host::IMenuAttrs, GetItem),
    M(host::IMenuAttrs, SetLabel),
    M(host::IMenuAttrs, SetMenuItems),
    M(host::IMenuAttrs, GetMenuItems),
    M(host::IMethodAttrs, SetItemRef),
    M(host::IMethodAttrs, GetItem),
    M(host::IMethodAttrs, SetLabel),
    M(host::IMethodAttrs, SetHelp),
    M(host::IMethodAttrs, GetClassSet),
    M(host::ICollectionAttrs, SetItemRef),
    M(host::ICollectionAttrs, GetItem),
    M(host::ICollectionAttrs, SetLabel),
    M(host::ICollectionAttrs, SetHelp),
    M(host::ICollectionAttrs, SetMembers),
    M(host::ICollectionAttrs, GetMembers),
    M(host::IArrayAttrs, SetItemRef),
    M(host::IArrayAttrs, GetItem),
    M(host::IArrayAttrs, GetElements),
    M(host::IArrayAttrs, SetLabel),
    M(host::IArrayAttrs, SetHelp),
    M(host::IArrayAttrs, SetElements),
    M(host::IUnitSpecifier, SetItemRef),
    M(host::IUnitSpecifier, GetItem),
    M(host::IUnitSpecifier, SetUnitVar),
    M(host::IUnitSpecifier, SetDependents),
    M(host::IUnitSpecifier, GetDependents),
    M(host::IRefreshSpecifier, SetItemRef),
    M(host::IRefreshSpecifier, GetItem),
    M(host::IRefreshSpecifier, SetUpdateList),
    M(host::IRefreshSpecifier, GetUpdateList),
    M(host::IRefreshSpecifier, SetWatchList),
    M(host::IRefreshSpecifier, GetWatchList),
    M(host::ITransactionList, Add),
    M(host::ITransaction, SetNumber),
    M(host::ITransaction, SetRequest),
    M(host::ITransaction, SetReply),
    M(host::ITransaction, GetRequest),
    M(host::ITransaction, GetReply),
    M(host::IDataItemList, Add),
    M(host::IDataItem, SetKind),
    M(host::IDataItem, SetConstant),
    M(host::IDataItem, SetReference),
    M(host::IDataItem, SetMask),
    M(host::IDataItem, SetInfoQualifier),
    M(host::IDataItem, SetIndexQualifier),
    M(host::IResponseCodeList, Add),
    M(host::IResponseCode, SetValue),
    M(host::IResponseCode, SetType),
    M(host::IResponseCode, SetDescription),
    M(host::IResponseCode, SetHelp),
    M(host::IMenuItemList, Add),
    M(host::IMenuItem, SetReference),
    M(host::IMenuItem, SetQualifier),
    M(host::IVarType, SetTypeCode),
    M(host::IVarType, SetSize),
    M(host::IVarType, SetScalingFactor),
    M(host::IVarType, SetDisplayFormat),
    M(host::IVarType, SetEditFormat),
    M(host::IVarType, SetReserved),
    M(host::IVarType, SetMinValue),
    M(host::IVarType, SetMaxValue),
    M(host::IVarType, SetLargestEnumValue),
    M(host::IVarType, SetEnumEntry),
    M(host::IVarType, GetEnumEntry),
    M(host::IVarType, SetLargestBitValue),
    M(host::IVarType, SetBitEnumEntry),
    M(host::IVarType, SetIndexedArray),
    M(host::IVarType, GetIndexedArray),
    M(host::IVarType, SetValidIndexes),
    M(host::IVarType, GetValidIndexes),
    M(host::IEnumEntry, SetValue),
    M(host::IEnumEntry, SetDescription),
    M(host::IEnumEntry, SetHelp),
    M(host::IEnumEntry, GetDescription),
    M(host::IBitEnumEntry, SetValue),
    M(host::IBitEnumEntry, SetDescription),
    M(host::IBitEnumEntry, SetHelp),
    M(host::IBitEnumEntry, SetAction),
    M(host::IBitEnumEntry, SetClassSet),
    M(host::IBitEnumEntry, SetStatus),
    M(host::IBitEnumEntry, GetStatus),
    M(host::IBitEnumStatus, SetOutputClasses),
    M(host::IBitEnumStatus, GetOutputClasses),
    M(host::IBitEnumStatus, SetStatusClass),
    M(host::IOutputClassList, Add),
    M(host::IOutputClass, SetKind),
    M(host::IOutputClass, SetFlag),
    M(host::IValueList, Add),
    M(host::IArrayElementList, NewEnum),
    M(host::IArrayElementList, Add),
    M(host::IArrayElement, GetIndex),
    M(host::IArrayElement, SetIndex),
    M(host::IArrayElement, SetReference),
    M(host::IArrayElement, SetDescription),
    M(host::IArrayElement, SetHelp),
    M(host::ICollectionMember, SetName),
    M(host::ICollectionMember, SetReference),
    M(host::ICollectionMember, SetDescription),
    M(host::ICollectionMember, SetHelp),
    M(host::ICollectionMemberList, Add),
    M(host::IVarRefList, Add),
    M(host::ICharArray, SetSize),
    M(host::ICharArray, GetText),
    M(host::ICharArray, SetText),
    M(host::ICharArray, GetElement),
    M(host::IMethodBuiltins, GetAborted),
    M(host::IMethodBuiltins, GetAbortMethods),
    M(host::IMethodBuiltins, SetDeviceStatusAction),
    M(host::IMethodBuiltins, SetAllResponseCodesAction),
    M(host::IMethodBuiltins, SetResponseCodeAction),
    M(host::IMethodBuiltins, SetXmtrDeviceStatusAction),
    M(host::IMethodBuiltins, SetXmtrAllResponseCodesAction),
    M(host::IMethodBuiltins, SetXmtrAllDataAction),
    M(host::IMethodBuiltins, abort),
    M(host::IMethodBuiltins, ACKNOWLEDGE),
    M(host::IMethodBuiltins, add_abort_method),
    M(host::IMethodBuiltins, assign_float),
    M(host::IMethodBuiltins, assign_int),
    M(host::IMethodBuiltins, DELAY),
    M(host::IMethodBuiltins, display_response_status),
    M(host::IMethodBuiltins, display_xmtr_status),
    M(host::IMethodBuiltins, fassign),
    M(host::IMethodBuiltins, fvar_value),
    M(host::IMethodBuiltins, GET_DEV_VAR_VALUE),
    M(host::IMethodBuiltins, get_more_status),
    M(host::IMethodBuiltins, iassign),
    M(host::IMethodBuiltins, int_value),
    M(host::IMethodBuiltins, ivar_value),
    M(host::IMethodBuiltins, process_abort),
    M(host::IMethodBuiltins, PUT_MESSAGE),
    M(host::IMethodBuiltins, remove_abort_method),
    M(host::IMethodBuiltins, remove_all_abort),
    M(host::IMethodBuiltins, save_values),
    M(host::IMethodBuiltins, SELECT_FROM_LIST),
    M(host::IMethodBuiltins, send),
    M(host::IMethodBuiltins, send_command),
    M(host::IMethodBuiltins, send_command_trans),
    M(host::IMethodBuiltins, send_trans),
    M(host::IMethodBuiltins, VARID),
    M(host::IMethodBuiltins, vassign),
    M(host::IMethodBuiltins, get_dictionary_string),
    M(host::IMethodBuiltins, SetLocals),
    M(platform::IEnumVariant, Skip),
    M(platform::IEnumVariant, Reset),
    M(platform::IEnumVariant, Clone),
    M(platform::IKeyedCollection, Add),
    M(platform::IKeyedCollection, Count),
    M(platform::IKeyedCollection, Item),
    M(platform::IKeyedCollection, Remove),
    M(platform::IKeyedCollection, NewEnum),
    M(platform::IKeyedCollection, KeyAt),
};

#undef M

// The binder of an operation on this object: the first interface it has that has the operation.
Binder FindBinder(IUnknown* object, std::string_view op) {
  // Bound by hand, as its results are an array and a count, which the one-Arg-per-parameter scheme
  // does not cover.
  if (op == "Next") return &BindNext;
  for (const auto& o : kOperations) {
    if (o.name != op) continue;
    ComPtr<IUnknown> probe;
    // The probe only tests for the interface and is released at the end of each turn; the bound
    // step asks again through its slot.
    if (object != nullptr && platform::Succeeded(object->QueryInterface(o.iid, reinterpret_cast<void**>(probe.Put())))) {
      return o.bind;
    }
  }
  return nullptr;
}

}  // namespace

// Lives on the heap behind state_, and its address must not change: the steps from BindContext
// keep a pointer to handle.
struct Replay::State {
  std::vector<Step> steps;
  // The slot of each entry name, in the order in which entries are passed to a run.
  std::vector<int> entrySlots;
  // Stays 0 until the whole record is prepared, so a Replay with an error has no slots and must
  // not be run.
  std::size_t slotCount = 0;
  std::int32_t handle = 0;
  std::string error;
  Slots slots;
  Produced produced;

  // Starts a run with fresh slots that hold only the entries. Their iid is zero, so the first call
  // on each asks for its interface. Pointers beyond the known entry names are ignored, and names
  // without a pointer keep an empty slot.
  void Bind(std::span<IUnknown* const> entries) {
    slots.assign(slotCount, {});
    for (std::size_t i = 0; i < entries.size() && i < entrySlots.size(); ++i) {
      slots[static_cast<std::size_t>(entrySlots[i])] = {ComPtr<IUnknown>::Copy(entries[i]), Guid{}};
    }
  }
};

namespace {

// Makes the step for a "new" record, whose single argument is the name of the object created. A
// class that HostClassId does not know leaves it unbound.
bool MakeCreation(const Call& call, Names& names, Step& step) {
  if (call.args.size() != 1) return false;
  const std::string& name = call.args[0];
  // The class is the part before the number sign: "VarAttrs#3" gives "VarAttrs". Without a sign,
  // find returns npos and the whole name is taken.
  const auto clsid = HostClassId(std::string_view(name).substr(0, name.find('#')));
  if (!clsid) return false;
  // IUnknown serves for the preparing run. The end of the constructor may write a better interface
  // here, which the closure sees because it shares the same Guid.
  step.createAs = std::make_shared<Guid>(IUnknown::iid);
  step.call = [id = *clsid, as = step.createAs](Slots&, Slot&, Produced& produced, bool dry) {
    if (dry) return platform::S_OK;
    IUnknown* object = nullptr;
    const platform::HRESULT hr = platform::CreateInstance(id, nullptr, *as, reinterpret_cast<void**>(&object));
    produced.push_back({ComPtr<IUnknown>::Attach(object), object != nullptr ? *as : Guid{}});
    return hr;
  };
  // The record gives the name itself, so the constructor does not ask the recorder for it.
  step.outSlots = {names.SlotOf(name)};
  return true;
}

// The run asked for by its handle, whatever handle the run has now.
bool BindContext(const Call& call, Names& names, Step& step, const std::int32_t* handle) {
  Arg<Bstr&> method;
  if (call.args.size() != 2 || !method.Parse(&call.args[1], names)) return false;
  // Captures the handle's address and not its value, so each run reads the one Run has just set.
  // It is mutable because Get writes the method name's working copy.
  step.call = [handle, method](Slots& slots, Slot& self, Produced& produced, bool dry) mutable {
    auto* target = Typed<host::IComponentModel>(self);
    // Makes the argument even without a target, so that a dry step bears the cost of the copy.
    if (dry) static_cast<void>(method.Get(slots));
    if (target == nullptr || dry) return platform::E_NOINTERFACE;
    platform::IDispatch* context = nullptr;
    const platform::HRESULT hr = target->GetMethodContext(*handle, method.Get(slots), &context);
    produced.push_back(Adopt(context));
    return hr;
  };
  return true;
}

}  // namespace

// Prepares the steps by making the recorded calls on dryEntries. In spite of the name, these calls
// are real and change those objects; only RunArguments leaves the calls out. The recorder must
// give new objects the names used in the record, or later calls will not find their target. The
// first call that cannot be bound sets the error and ends the work, so Error must be empty before
// a run.
Replay::Replay(const std::vector<Call>& calls, const std::vector<std::string>& entryNames, Recorder& dryRec,
               std::span<IUnknown* const> dryEntries, std::int32_t handle)
    : state_(std::make_unique<State>()) {
  auto& s = *state_;
  s.handle = handle;
  Names names;
  for (const auto& name : entryNames) s.entrySlots.push_back(names.SlotOf(name));
  // Slots grow while preparing: the dry run keeps its objects by name.
  std::unordered_map<std::string, Slot> dry;
  for (std::size_t i = 0; i < entryNames.size() && i < dryEntries.size(); ++i) {
    dry[entryNames[i]] = {ComPtr<IUnknown>::Copy(dryEntries[i]), Guid{}};
  }
  std::vector<std::size_t> lastUse;  // per slot: the last call that names it
  for (std::size_t n = 0; n < calls.size(); ++n) {
    const Call& call = calls[n];
    // Cleared for each call, so that it lists just the slots this call names, its target,
    // arguments and results alike.
    names.touched.clear();
    Step step;
    Slot self;
    bool bound = false;
    if (call.object.empty()) {
      bound = call.op == "new" && MakeCreation(call, names, step);
    } else {
      step.target = names.SlotOf(call.object);
      const auto it = dry.find(call.object);
      // A copy, so an interface change made by the call does not touch the slot kept in dry.
      if (it != dry.end()) self = it->second;
      if (!self.object) {
        s.error = "call " + std::to_string(n + 1) + " is made on an object no earlier call gave: " + call.Line();
        return;
      }
      if (call.op == "GetMethodContext") {
        // The recorded handle must be that of the run being prepared, since a replay knows only
        // its own handle; a context asked for another run cannot be made again.
        bound = call.args.size() == 2 && call.args[0] == std::to_string(handle) && BindContext(call, names, step, &s.handle);
      } else {
        const Binder bind = FindBinder(self.object.Get(), call.op);
        bound = bind != nullptr && bind(call, names, step);
      }
    }
    if (!bound) {
      s.error = "call " + std::to_string(n + 1) + " cannot be made again: " + call.Line();
      return;
    }
    // The dry run: the arguments' objects are found by name among those known so far.
    Slots slots(names.slots.size());
    for (const auto& [name, slot] : names.slots) {
      if (const auto it = dry.find(name); it != dry.end()) slots[static_cast<std::size_t>(slot)] = it->second;
    }
    Produced produced;
    (void)step.call(slots, self, produced, false);
    // Creations have set their slot already. For other calls the recorder is asked for each
    // object's name; empty entries and unnamed objects get -1 but keep their position.
    if (step.outSlots.empty()) {
      for (const auto& object : produced) {
        const std::string name = object.object ? dryRec.NameOf(object.object.Get()) : std::string("Nothing");
        step.outSlots.push_back(name == "Nothing" || name == "object" ? -1 : names.SlotOf(name));
      }
    }
    for (std::size_t i = 0; i < produced.size() && i < step.outSlots.size(); ++i) {
      // An empty entry does not overwrite an object known under the same name.
      if (step.outSlots[i] < 0 || !produced[i].object) continue;
      for (const auto& [name, slot] : names.slots) {
        if (slot == step.outSlots[i]) dry[name] = produced[i];
      }
    }
    // Since n only grows, the last write wins. A result counts as used by the call that made it,
    // so one that no later call names is let go right after that call.
    lastUse.resize(names.slots.size(), 0);
    for (const int slot : names.touched) lastUse[static_cast<std::size_t>(slot)] = n;
    s.steps.push_back(std::move(step));
  }
  s.slotCount = names.slots.size();
  lastUse.resize(s.slotCount, 0);
  // One past the last step, so no step releases an entry and it stays held until the run ends.
  for (const int entry : s.entrySlots) lastUse[static_cast<std::size_t>(entry)] = calls.size();
  for (std::size_t slot = 0; slot < lastUse.size(); ++slot) {
    // A slot last named by calls 1 and 3, counted from 0, goes into step 3's list. Entries fail
    // the test, because here there are as many steps as calls.
    if (lastUse[slot] < s.steps.size()) s.steps[lastUse[slot]].releaseAfter.push_back(static_cast<int>(slot));
  }
  // Each object made is asked for as the first call on it uses it.
  std::unordered_map<int, std::shared_ptr<Guid>> made;
  // After a "new" whose first call goes through IVarAttrs, the creation asks for IVarAttrs, and
  // that call finds its interface in the slot without a QueryInterface. Only use as a target
  // counts, not as an argument.
  for (const auto& step : s.steps) {
    if (step.createAs && !step.outSlots.empty()) made[step.outSlots[0]] = step.createAs;
    if (step.target < 0) continue;
    if (const auto it = made.find(step.target); it != made.end()) {
      // A step bound by hand has a zero iid and leaves the creation asking for IUnknown.
      if (step.iid != Guid{}) *it->second = step.iid;
      // Only the first call decides, so the slot is forgotten here; otherwise later calls would
      // overwrite the choice.
      made.erase(it);
    }
  }
}

// Defined here, where State is complete, as unique_ptr needs for its deletion.
Replay::~Replay() = default;
// Moves only the pointer to State, so the handle address held by the steps remains valid.
Replay::Replay(Replay&&) noexcept = default;
Replay& Replay::operator=(Replay&&) noexcept = default;

// Empty when the whole record was prepared.
const std::string& Replay::Error() const { return state_->error; }
std::size_t Replay::Calls() const { return state_->steps.size(); }

void Replay::RunArguments(std::span<IUnknown* const> entries) { Steps(entries, true); }

void Replay::Run(std::span<IUnknown* const> entries, std::int32_t handle) {
  // Set before the steps begin, as the GetMethodContext steps read it when they are called.
  state_->handle = handle;
  Steps(entries, false);
}

// Each step is called, its results are stored, and then its finished slots are emptied. The slot
// vector keeps its size throughout, so the reference to the target stays valid during the call.
void Replay::Steps(std::span<IUnknown* const> entries, bool dry) {
  auto& s = *state_;
  s.Bind(entries);
  for (auto& step : s.steps) {
    s.produced.clear();
    // Stands in as the target of a creation, which does not look at it.
    Slot none;
    (void)step.call(s.slots, step.target >= 0 ? s.slots[static_cast<std::size_t>(step.target)] : none, s.produced, dry);
    // Bounded by both sizes, because a collection may hold a different number of objects in this
    // run than it did when prepared.
    for (std::size_t i = 0; i < s.produced.size() && i < step.outSlots.size(); ++i) {
      if (step.outSlots[i] >= 0) s.slots[static_cast<std::size_t>(step.outSlots[i])] = std::move(s.produced[i]);
    }
    // Comes after the results are stored, since a result that no later call uses is in this same
    // list.
    for (const int slot : step.releaseAfter) s.slots[static_cast<std::size_t>(slot)] = {};
  }
  // No object outlives the run through this Replay, the entries included. Clearing keeps the
  // vectors' capacity for the next run.
  s.produced.clear();
  s.slots.clear();
}

}  // namespace refhost
