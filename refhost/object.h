// The base of every reference-host object: a name for transcripts, the recording of each call
// the server makes on it, and a dump of what it holds.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/blocks.h"
#include "platform/comptr.h"
#include "platform/variant.h"
#include "refhost/recorder.h"

namespace refhost {

using json = nlohmann::ordered_json;
using platform::Bstr;
using platform::ComPtr;
using platform::Guid;
using platform::HRESULT;
using platform::Variant;
using platform::VariantBool;

class HostItem;

// Implemented by every host object; the server never sees it.
struct IHostObject : platform::IUnknown {
  static constexpr Guid iid = Guid::Parse("{8E59E07F-9909-4F92-BDCE-F317D46EBC7C}");
  virtual json Dump() const = 0;
  virtual const std::string& ObjectName() const = 0;
  // The record whose calls name this object, and what names it there.
  virtual const Recorder& Recording() const = 0;
  virtual Recorder::Serial ObjectSerial() const = 0;
  // The registered item this object is, without a search through the class tree.
  virtual HostItem* AsHostItem() { return nullptr; }

 protected:
  ~IHostObject() = default;
};

// A value as the record shows it, objects by their names: for dumps.
std::string Describe(Recorder& rec, const Variant& v);

// JSON of a value the host holds: numbers, text, true/false, null for Empty and Null, and the dump
// of a host object.
json ToJson(const Variant& v);
json DumpObject(platform::IUnknown* object);

// Writes an answer to an out-parameter: an object with a new reference, a value as a copy.
template <class I>
inline HRESULT Give(const ComPtr<I>& object, I** out) {
  if (out == nullptr) return platform::E_POINTER;
  *out = ComPtr<I>(object).Detach();
  return platform::S_OK;
}
template <class T>
inline HRESULT Give(const T& value, T* out) {
  if (out == nullptr) return platform::E_POINTER;
  *out = value;
  return platform::S_OK;
}

// What the server set, Nothing included: that it was set at all is part of what the host holds.
template <class T>
struct Marked {
  bool set = false;
  T value{};
};

// How a setter keeps what it is given, by what it keeps it in: a flag from a Boolean, a value
// without its reference, an object with a new reference, anything else as given.
template <class Slot, class V>
void Keep(Slot& slot, V&& value) {
  if constexpr (requires { slot.set; slot.value; }) {
    slot.set = true;
    Keep(slot.value, std::forward<V>(value));
  } else if constexpr (std::is_same_v<Slot, std::optional<bool>>) {
    slot = value != 0;
  } else if constexpr (std::is_same_v<Slot, Variant>) {
    slot = value.Deref();
  } else if constexpr (requires { Slot::Copy(value); }) {
    slot = Slot::Copy(value);
  } else {
    slot = std::forward<V>(value);
  }
}

// A setter's value as its call records it: a flag's as True/False, anything else as given.
template <class Slot, class V>
inline decltype(auto) SetArg(const V& value) {
  if constexpr (std::is_same_v<Slot, std::optional<bool>>) {
    return BoolArg{value};
  } else {
    return (value);
  }
}

// What a call on a host object passes once it is recorded, by the object's first interface:
// nothing, but on the run of a method, which counts each call against its step limit and takes the
// user's cancels there (refhost/methods.h). Every helper below makes its call through Op, so no call
// on an object, whichever helper makes it, goes round its gate.
template <class First>
struct CallGate {
  static HRESULT Pass(IHostObject& /*object*/, platform::Literal /*op*/) { return platform::S_OK; }
};

template <class First, class... Rest>
class HostObject : public platform::Implements<First, Rest..., IHostObject> {
 public:
  HostObject(std::shared_ptr<Recorder> rec, platform::Literal className)
      : rec_(std::move(rec)), serial_(rec_->NextSerial(className)) {}

  // Host objects are made by the thousand, in a few dozen sizes.
  static void* operator new(std::size_t size) { return platform::TakeBlock(size); }
  static void operator delete(void* block, std::size_t size) { platform::GiveBlock(block, size); }

  const std::string& ObjectName() const override {
    if (name_.empty()) name_ = Recorder::Name(serial_);
    return name_;
  }
  const Recorder& Recording() const override { return *rec_; }
  Recorder::Serial ObjectSerial() const override { return serial_; }
  Recorder& Rec() const { return *rec_; }
  const std::shared_ptr<Recorder>& RecPtr() const { return rec_; }

 protected:
  // Records the call and passes it through the gate; a non-S_OK answer is the status the call
  // must fail with.
  template <class... Args>
  HRESULT Op(platform::Literal op, const Args&... args) {
    if (const HRESULT hr = rec_->Enter(serial_, op, args...); hr != platform::S_OK) return hr;
    return CallGate<First>::Pass(*this, op);
  }

  // A setter: records the call with the value, fails if a failure is injected, else keeps the
  // value. An object passed by reference (I**) is recorded as the object, and must be there.
  template <class Slot, class V>
  HRESULT Set(platform::Literal op, Slot& slot, V&& value) {
    if constexpr (std::is_pointer_v<std::remove_pointer_t<std::remove_reference_t<V>>>) {
      if (HRESULT hr = Op(op, value ? *value : nullptr); platform::Failed(hr)) return hr;
      if (value == nullptr) return platform::E_POINTER;
      KeepObject(slot, *value);
    } else {
      if (HRESULT hr = Op(op, SetArg<Slot>(value)); platform::Failed(hr)) return hr;
      Keep(slot, std::forward<V>(value));
    }
    return platform::S_OK;
  }
  // A setter of one entry of a fixed list (an index out of range is refused after the record) or
  // of a keyed one; the key is recorded before the value.
  template <class Slots, class V>
  HRESULT SetAt(platform::Literal op, Slots& slots, std::int32_t key, V&& value) {
    using Slot = std::remove_cvref_t<decltype(slots[0])>;
    if (HRESULT hr = Op(op, key, SetArg<Slot>(value)); platform::Failed(hr)) return hr;
    if constexpr (requires { typename Slots::key_type; }) {
      Keep(slots[key], std::forward<V>(value));
    } else {
      if (key < 0 || static_cast<std::size_t>(key) >= std::size(slots)) return platform::E_INVALIDARG;
      Keep(slots[static_cast<std::size_t>(key)], std::forward<V>(value));
    }
    return platform::S_OK;
  }
  // A getter: records the call, fails if a failure is injected, else answers with what is held.
  template <class Held, class Out>
  HRESULT Get(platform::Literal op, const Held& held, Out* out) {
    if (HRESULT hr = Op(op); platform::Failed(hr)) return hr;
    return Give(held, out);
  }

  // An object passed by reference, kept in each class's own code: the setters of one slot in many
  // classes (every attribute object's SetItemRef) would otherwise share one copy that the compiler
  // leaves out of line.
  template <class Slot, class I>
  static void KeepObject(Slot& slot, I* object) {
    if constexpr (requires { slot.set; slot.value; }) {
      slot.set = true;
      KeepObject(slot.value, object);
    } else {
      slot = Slot::Copy(object);
    }
  }

 private:
  std::shared_ptr<Recorder> rec_;
  Recorder::Serial serial_;
  mutable std::string name_;  // made when first asked
};

// The host-side object behind an interface pointer; null when it is not one of ours or not a T.
template <class T>
T* Impl(platform::IUnknown* object) {
  if (object == nullptr) return nullptr;
  ComPtr<IHostObject> host;
  if (platform::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put())))) {
    return nullptr;
  }
  if constexpr (std::is_same_v<T, HostItem>) {
    return host->AsHostItem();
  } else if constexpr (std::is_final_v<T> && std::is_base_of_v<IHostObject, T>) {
    // A final class is the object's own class or none of it: no search through the class tree.
    IHostObject& held = *host.Get();
    return typeid(held) == typeid(T) ? static_cast<T*>(&held) : nullptr;
  } else {
    return dynamic_cast<T*>(host.Get());
  }
}
template <class T, class I>
  requires(!std::is_same_v<I, platform::IUnknown>)
T* Impl(I* object) {
  return Impl<T>(static_cast<platform::IUnknown*>(object));
}

// Where Add(…, Before, After) puts a new entry into a list of `size`: Before n in front of the
// n-th entry (1 also on an empty list), After n behind it, both 0 at the end. Both given, or a
// position past the end, is refused.
HRESULT InsertPosition(std::size_t size, std::int32_t before, std::int32_t after, std::size_t& at);

}  // namespace refhost
