// The elements of an item array.
#pragma once

#include <vector>

#include "platform/keyed_collection.h"
#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

// One entry of an item array: an index, a reference and two texts. Setters called through the
// interface go through Set, while Assign and SetTarget store directly for the host.
class ArrayElement final : public HostObject<host::IArrayElement> {
 public:
  explicit ArrayElement(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ArrayElement") {}
  HRESULT GetIndex(std::int16_t* Index) override;
  HRESULT SetIndex(std::int16_t Index) override;
  HRESULT SetReference(host::IItemRef* Ref) override;
  HRESULT SetDescription(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;

  void Assign(std::int16_t index) { index_ = index; }
  // May be a null string, which Dump leaves out, unlike an empty one.
  const Bstr& Description() const { return description_; }
  const Bstr& HelpText() const { return help_; }
  std::optional<std::int16_t> Index() const { return index_; }
  // Host side: the item the element stands for.
  void SetTarget(ComPtr<host::IItemRef> ref) { target_ = std::move(ref); }
  const ComPtr<host::IItemRef>& Target() const { return target_; }
  json Dump() const override;

 private:
  // Empty until set, which keeps a missing index distinct from index 0.
  std::optional<std::int16_t> index_;
  ComPtr<host::IItemRef> target_;
  Bstr description_;
  Bstr help_;
};

// Hands out the elements one by one; each Next is a recorded call.
class ElementEnumerator final : public HostObject<platform::IEnumVariant> {
 public:
  // Takes the vector by value, so entries added to the list later do not show up in an enumeration
  // already under way.
  ElementEnumerator(std::shared_ptr<Recorder> rec, std::vector<ComPtr<platform::IDispatch>> items)
      : HostObject(std::move(rec), "ElementEnumerator"), items_(std::move(items)) {}
  HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override;
  HRESULT Skip(std::uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(platform::IEnumVariant** copy) override;
  json Dump() const override;

 private:
  // Fixed after construction; the references keep the entries alive even if the list goes away
  // first.
  std::vector<ComPtr<platform::IDispatch>> items_;
  // Position of the next entry to hand out, from 0 up to and including items_.size(), where the
  // enumeration is exhausted. Skip relies on that upper bound for its subtraction.
  std::size_t next_ = 0;
};

// Holds entries as plain IDispatch because Append accepts any object; Add, the interface's way in,
// takes only IArrayElement. Code reading Items must therefore not assume that an entry is an
// ArrayElement.
class ArrayElementList final : public HostObject<host::IArrayElementList> {
 public:
  explicit ArrayElementList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ArrayElementList") {}
  HRESULT NewEnum(platform::IEnumVariant** Items) override;
  HRESULT Add(host::IArrayElement** Element, std::int32_t& Before, std::int32_t& After) override;

  // Host side: the entries in enumeration order; any object may stand there.
  void Append(ComPtr<platform::IDispatch> item) { items_.push_back(std::move(item)); }
  // Refers to the live vector, so an Add or Append during a loop over it can invalidate the
  // iterators.
  const std::vector<ComPtr<platform::IDispatch>>& Items() const { return items_; }
  json Dump() const override;

 private:
  std::vector<ComPtr<platform::IDispatch>> items_;
};

}  // namespace refhost
