// What a replay program is made of: the slots that hold the objects its calls go on with, the
// steps, and each argument as a step makes it. The units that list the host's operations share it;
// replay.cpp prepares and runs the programs.
#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/keyed_collection.h"
#include "platform/variant.h"
#include "host/methods.h"
#include "refhost/recorder.h"

namespace replay::steps {

using platform::Bstr;
using platform::Guid;
using platform::HRESULT;
using platform::IUnknown;
using platform::Variant;

// Slot 0 is always empty: where the record shows Nothing.
inline constexpr std::uint32_t kEmptySlot = 0;

class Prep;

// A run's objects, one slot for each object a call returns, each entry and each further interface
// asked of an object. Every slot is empty at the start of a run but the entries'.
struct Machine {
  IUnknown** slots = nullptr;
  Prep* prep = nullptr;  // while the program is made
};

// A slot a step fills, and the interface it holds there.
struct Out {
  std::uint32_t slot;
  Guid iid;
};

// A step's own data, made once: the object it calls, its arguments. Never moved once made.
struct Pack {
  virtual ~Pack() = default;
  virtual void Outputs(std::vector<Out>&) const {}
  // Makes what the step hands over by value or by reference, before a run.
  virtual void Stage() {}
  std::uint32_t target = kEmptySlot;
};

using Thunk = HRESULT (*)(Machine&, Pack&);

struct Step {
  Thunk run = nullptr;
  Thunk empty = nullptr;  // the same but for the call, made on a function that does nothing
  Pack* pack = nullptr;
  // The slots no later step uses, let go of once the step is made (in the program's list).
  std::uint32_t releaseBegin = 0;
  std::uint32_t releaseEnd = 0;
};

// What making the steps asks of the program being made.
class Prep {
 public:
  // The slot that holds the named object as `iid`; nullopt when no earlier call gave it.
  virtual std::optional<std::uint32_t> Use(std::string_view name, const Guid& iid) = 0;
  // A new slot for an object a call returns.
  virtual std::uint32_t Output() = 0;
  // The handle of the method run the program is made in; `cell` is to hold the run's at each run.
  virtual std::int32_t DryHandle() const = 0;
  virtual void HandleCell(std::int32_t* cell) = 0;
  // The program's one text of these characters: equal texts share it, as the server hands the
  // same text again where it hands a name again (and the host's quick same-text test holds).
  virtual const Bstr& Text(std::string_view characters) = 0;

 protected:
  ~Prep() = default;
};

// ---- the recorded forms of arguments, read back ------------------------------------------------

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A text as the record quotes it, or null; the program's text of those characters.
bool ParseText(std::string_view text, Prep& prep, Bstr& out);
// Booleans are 16-bit and show as True/False; a single shows as its shortest digits.
bool ParseScalar(std::string_view text, std::int16_t& out);
bool ParseScalar(std::string_view text, std::int32_t& out);
bool ParseScalar(std::string_view text, std::uint8_t& out);
bool ParseScalar(std::string_view text, std::uint32_t& out);
bool ParseScalar(std::string_view text, float& out);
bool ParseScalar(std::string_view text, host::ResponseAction& out);
// An object by its name, as `iid`; Nothing is slot 0.
bool ParseObject(std::string_view text, Prep& prep, const Guid& iid, std::uint32_t& slot);

// What a call left in a variant: an object goes to its slot, and the variant lets go of it.
void TakeObject(Machine& m, Variant& value, std::uint32_t slot);
inline void TakeIfObject(Machine& m, Variant& value, std::uint32_t slot) {
  if (value.Vt() == platform::VT_DISPATCH || value.Vt() == platform::VT_UNKNOWN) TakeObject(m, value, slot);
}
// The objects of a plain collection (the abort list), read as the server reads it, without a
// record, each to a slot of `slots`; while the program is made, the slots are added.
void TakeItems(Machine& m, platform::IKeyedCollection* list, std::vector<std::uint32_t>& slots);

// A variant as the record shows it. Its value, and a reference's cell with the recorded value, are
// made by Stage; an object in it comes from its slot at each call.
struct VariantArg {
  enum class Form : std::uint8_t { Value, Object, RefI4, RefR4, RefDispatch, RefArrayI4, RefVariant };
  Form form = Form::Value;
  bool dispatch = false;  // Object: as IDispatch, not IUnknown
  std::uint32_t slot = kEmptySlot;
  std::int32_t i4 = 0;
  std::int32_t i4Value = 0;
  float r4 = 0;
  float r4Value = 0;
  platform::IDispatch* object = nullptr;
  Variant value;    // the recorded variant
  Variant current;  // what the call gets
  // The cells of the rarer references, apart so that the common arguments stay small.
  struct Cells {
    Variant inner;
    std::vector<std::int32_t> array;
  };
  std::unique_ptr<Cells> cells;

  bool Parse(std::string_view text, Prep& prep);
  void Stage();
  // What the call gets, with the objects the run holds now.
  Variant& At(Machine& m) {
    if (form == Form::Object) {
      current = dispatch ? Variant::Dispatch(static_cast<platform::IDispatch*>(m.slots[slot]))
                         : Variant::Unknown(m.slots[slot]);
    } else if (form == Form::RefDispatch) {
      object = static_cast<platform::IDispatch*>(m.slots[slot]);
    }
    return current;
  }
  // An object lives no longer than the call it was handed to.
  void Put(Machine&) {
    if (form == Form::Object) current = Variant();
  }
};

// ---- one argument of an operation, by its C++ type ----------------------------------------------
// Parse reads the recorded text (null: the call recorded nothing there, an out-parameter); Stage
// makes what the call hands over by value or by reference, before the run; Get gives what the
// call passes; Put takes what the call returned.

template <class P>
struct Arg;

struct Plain {
  void Outputs(std::vector<Out>&) const {}
  void Put(Machine&) {}
  void Stage() {}
};

template <class T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
struct Arg<T> : Plain {
  T value{};
  bool Parse(const std::string* text, Prep&) { return text != nullptr && ParseScalar(*text, value); }
  T Get(Machine&) const { return value; }
};

template <class T>
  requires(std::is_arithmetic_v<T>)
struct Arg<T&> : Plain {
  T value{};
  T current{};
  bool Parse(const std::string* text, Prep&) { return text != nullptr && ParseScalar(*text, value); }
  T& Get(Machine&) { return current = value; }
};

// A text by value: the call takes the staged copy. RunEmpty's call takes an empty text instead, so
// that the copy stays staged and the parameter is made and let go of as cheaply as the call's.
template <>
struct Arg<Bstr> : Plain {
  Bstr value;
  Bstr staged;
  bool Parse(const std::string* text, Prep& prep) { return text != nullptr && ParseText(*text, prep, value); }
  Bstr&& Get(Machine&) { return std::move(staged); }
  // One for every step: a moved empty text stays empty.
  static inline Bstr hollow{""};
  static Bstr&& Hollow(Machine&) { return std::move(hollow); }
  void Stage() { staged = value; }
};

template <>
struct Arg<Bstr&> : Plain {
  Bstr value;
  Bstr staged;
  bool Parse(const std::string* text, Prep& prep) { return text != nullptr && ParseText(*text, prep, value); }
  Bstr& Get(Machine&) { return staged; }
  void Stage() { staged = value; }
};

// A variant by value: the call takes the staged one; RunEmpty's call one of the same type without
// a text, as Arg<Bstr>.
template <>
struct Arg<Variant> {
  VariantArg arg;
  Variant hollow;
  bool Parse(const std::string* text, Prep& prep) {
    if (text == nullptr || !arg.Parse(*text, prep)) return false;
    hollow = arg.value.Vt() == platform::VT_BSTR ? Variant::Str(Bstr("")) : arg.value;
    return true;
  }
  Variant&& Get(Machine& m) { return std::move(arg.At(m)); }
  Variant&& Hollow(Machine& m) { return arg.form == VariantArg::Form::Value ? std::move(hollow) : std::move(arg.At(m)); }
  void Put(Machine& m) { arg.Put(m); }
  void Stage() { arg.Stage(); }
  void Outputs(std::vector<Out>&) const {}
};

template <>
struct Arg<Variant&> {
  VariantArg arg;
  bool Parse(const std::string* text, Prep& prep) { return text != nullptr && arg.Parse(*text, prep); }
  Variant& Get(Machine& m) { return arg.At(m); }
  void Put(Machine& m) { arg.Put(m); }
  void Stage() { arg.Stage(); }
  void Outputs(std::vector<Out>&) const {}
};

// A variant the call only reads: the recorded one itself.
template <>
struct Arg<const Variant&> {
  VariantArg arg;
  bool Parse(const std::string* text, Prep& prep) {
    // The keyed collection's position arguments go unrecorded: they were left out (Missing).
    if (text == nullptr) {
      arg.value = platform::Missing();
      return true;
    }
    return arg.Parse(*text, prep);
  }
  const Variant& Get(Machine& m) { return arg.form == VariantArg::Form::Value ? arg.value : arg.At(m); }
  void Put(Machine& m) { arg.Put(m); }
  void Stage() { arg.Stage(); }
  void Outputs(std::vector<Out>&) const {}
};

// An object passed in.
template <class I>
  requires(std::is_base_of_v<IUnknown, I>)
struct Arg<I*> : Plain {
  std::uint32_t slot = kEmptySlot;
  bool Parse(const std::string* text, Prep& prep) { return text != nullptr && ParseObject(*text, prep, I::iid, slot); }
  I* Get(Machine& m) const { return static_cast<I*>(m.slots[slot]); }
};

// An object by reference (recorded) or an object returned (not recorded).
template <class I>
  requires(std::is_base_of_v<IUnknown, I>)
struct Arg<I**> {
  static constexpr bool kList = std::is_same_v<I, platform::IKeyedCollection>;
  I* pointer = nullptr;
  std::uint32_t slot = kEmptySlot;
  bool out = false;
  std::vector<std::uint32_t> items;  // a returned plain collection's objects

  bool Parse(const std::string* text, Prep& prep) {
    if (text != nullptr) return ParseObject(*text, prep, I::iid, slot);
    out = true;
    slot = prep.Output();
    return true;
  }
  I** Get(Machine& m) {
    pointer = out ? nullptr : static_cast<I*>(m.slots[slot]);
    return &pointer;
  }
  void Put(Machine& m) {
    if (!out) return;
    m.slots[slot] = pointer;
    // A plain collection (the abort list): the server reads it without a record and goes on with
    // the objects in it.
    if constexpr (kList) {
      if (pointer != nullptr) TakeItems(m, pointer, items);
    }
  }
  void Stage() {}
  void Outputs(std::vector<Out>& outs) const {
    if (out) outs.push_back({slot, I::iid});
    for (const auto item : items) outs.push_back({item, IUnknown::iid});
  }
};

// A value returned.
template <class T>
  requires(!std::is_base_of_v<IUnknown, std::remove_pointer_t<T>> && !std::is_base_of_v<IUnknown, T>)
struct Arg<T*> : Plain {
  T value{};
  std::uint32_t slot = kEmptySlot;  // a variant's object
  bool Parse(const std::string* text, Prep& prep) {
    if constexpr (std::is_same_v<T, Variant>) slot = prep.Output();
    return text == nullptr;
  }
  T* Get(Machine&) { return &value; }
  void Put(Machine& m) {
    if constexpr (std::is_same_v<T, Variant>) TakeIfObject(m, value, slot);
  }
  void Outputs(std::vector<Out>& outs) const {
    if constexpr (std::is_same_v<T, Variant>) outs.push_back({slot, IUnknown::iid});
  }
};

// ---- steps of one operation ---------------------------------------------------------------------

// What a call is made on in RunEmpty: nothing happens, but the arguments are passed as to the call.
template <class... P>
[[gnu::noinline]] HRESULT Nothing(P...) {
  return platform::S_OK;
}

// What RunEmpty passes: what the call passes, but a hollow text or variant for one by value.
template <class A>
decltype(auto) EmptyGet(A& arg, Machine& m) {
  if constexpr (requires { arg.Hollow(m); }) {
    return arg.Hollow(m);
  } else {
    return arg.Get(m);
  }
}

struct Built {
  std::unique_ptr<Pack> pack;
  Thunk run = nullptr;
  Thunk empty = nullptr;
};

template <auto Member>
struct Method;

template <class I, class... P, HRESULT (I::*Member)(P...)>
struct Method<Member> {
  using Index = std::index_sequence_for<P...>;

  struct Data final : Pack {
    // Read from the step at each call, so that RunEmpty's call is as indirect as the host's.
    HRESULT (*nothing)(I*, P...) = &Nothing<I*, P...>;
    std::tuple<Arg<P>...> args;
    void Outputs(std::vector<Out>& outs) const override { OutputsOf(*this, outs, Index{}); }
    void Stage() override { StageOf(*this, Index{}); }
  };

  template <bool Empty>
  static HRESULT Exec(Machine& m, Pack& pack) {
    return Call<Empty>(m, static_cast<Data&>(pack), Index{});
  }

  static Built Bind(const refhost::Call& call, Prep& prep) {
    if (call.args.size() > sizeof...(P)) return {};
    auto data = std::make_unique<Data>();
    const auto target = prep.Use(call.object, I::iid);
    if (!target) return {};
    data->target = *target;
    if (!ParseAll(*data, call, prep, Index{})) return {};
    return {std::move(data), &Exec<false>, &Exec<true>};
  }

 private:
  template <bool Empty, std::size_t... K>
  static HRESULT Call(Machine& m, Data& d, std::index_sequence<K...>) {
    I* target = static_cast<I*>(m.slots[d.target]);
    HRESULT hr;
    if constexpr (Empty) {
      hr = d.nothing(target, EmptyGet(std::get<K>(d.args), m)...);
    } else {
      hr = (target->*Member)(std::get<K>(d.args).Get(m)...);
    }
    (std::get<K>(d.args).Put(m), ...);
    return hr;
  }
  template <std::size_t... K>
  static bool ParseAll(Data& d, const refhost::Call& call, [[maybe_unused]] Prep& prep, std::index_sequence<K...>) {
    return (std::get<K>(d.args).Parse(K < call.args.size() ? &call.args[K] : nullptr, prep) && ...);
  }
  template <std::size_t... K>
  static void OutputsOf(const Data& d, [[maybe_unused]] std::vector<Out>& outs, std::index_sequence<K...>) {
    (std::get<K>(d.args).Outputs(outs), ...);
  }
  template <std::size_t... K>
  static void StageOf(Data& d, std::index_sequence<K...>) {
    (std::get<K>(d.args).Stage(), ...);
  }
};

// An operation the record names, on the interface that has it.
struct Operation {
  std::string_view name;
  Guid iid;
  Built (*bind)(const refhost::Call&, Prep&);
};

#define REPLAY_OPERATION(I, name) \
  ::replay::steps::Operation { #name, I::iid, &::replay::steps::Method<&I::name>::Bind }

// The operations, a list per group of interfaces.
std::span<const Operation> ServiceOperations();
std::span<const Operation> AttributeOperations();
std::span<const Operation> ListOperations();
std::span<const Operation> BuiltinOperations();

}  // namespace replay::steps
