// The base of every reference-host object: a name for transcripts, the recording of each call
// the server makes on it, and a dump of what it holds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/comptr.h"
#include "platform/variant.h"
#include "refhost/recorder.h"

namespace refhost {

using json = nlohmann::ordered_json;
using plat::Bstr;
using plat::ComPtr;
using plat::Guid;
using plat::HRESULT;
using plat::Variant;
using plat::VbBool;

class HostItem;

// Implemented by every host object; the server never sees it.
struct IHostObject : plat::IUnknown {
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
json DumpObject(plat::IUnknown* object);

template <class First, class... Rest>
class HostObject : public plat::Implements<First, Rest..., IHostObject> {
 public:
  HostObject(std::shared_ptr<Recorder> rec, std::string_view className)
      : rec_(std::move(rec)), serial_(rec_->NextSerial(className)) {}

  const std::string& ObjectName() const override {
    if (name_.empty()) name_ = Recorder::Name(serial_);
    return name_;
  }
  const Recorder& Recording() const override { return *rec_; }
  Recorder::Serial ObjectSerial() const override { return serial_; }
  Recorder& Rec() const { return *rec_; }
  const std::shared_ptr<Recorder>& RecPtr() const { return rec_; }

 protected:
  // Records the call; a non-S_OK answer is the status the call must fail with.
  template <class... Args>
  HRESULT Op(std::string_view op, const Args&... args) {
    return rec_->Enter(serial_, op, args...);
  }

 private:
  std::shared_ptr<Recorder> rec_;
  Recorder::Serial serial_;
  mutable std::string name_;  // made when first asked
};

// The host-side object behind an interface pointer; null when it is not one of ours or not a T.
template <class T>
T* Impl(plat::IUnknown* object) {
  if (object == nullptr) return nullptr;
  ComPtr<IHostObject> host;
  if (plat::Failed(object->QueryInterface(IHostObject::iid, reinterpret_cast<void**>(host.Put())))) {
    return nullptr;
  }
  if constexpr (std::is_same_v<T, HostItem>) {
    return host->AsHostItem();
  } else {
    return dynamic_cast<T*>(host.Get());
  }
}
template <class T, class I>
  requires(!std::is_same_v<I, plat::IUnknown>)
T* Impl(I* object) {
  return Impl<T>(static_cast<plat::IUnknown*>(object));
}

// Where Add(…, Before, After) puts a new entry into a list of `size`: Before n in front of the
// n-th entry (1 also on an empty list), After n behind it, both 0 at the end. Both given, or a
// position past the end, is refused.
HRESULT InsertPosition(std::size_t size, std::int32_t before, std::int32_t after, std::size_t& at);

// Writes an object to an out-parameter with a new reference.
template <class I>
HRESULT Give(const ComPtr<I>& object, I** out) {
  if (out == nullptr) return plat::E_POINTER;
  *out = ComPtr<I>(object).Detach();
  return plat::S_OK;
}

}  // namespace refhost
