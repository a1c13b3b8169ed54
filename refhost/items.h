// Item references, reference lists and flag sets.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

class ItemRef final : public HostObject<host::IItemRef> {
 public:
  explicit ItemRef(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ItemRef") {}

  HRESULT Init(Bstr& Name, std::int32_t& Kind) override;
  HRESULT GetKind(std::int32_t* Kind) override;
  HRESULT GetName(Bstr* Name) override;

  // Host side: set without a record.
  void Assign(const Bstr& name, std::int32_t kind) {
    name_ = name;
    kind_ = kind;
  }
  const Bstr& Name() const { return name_; }
  std::optional<std::int32_t> Kind() const { return kind_; }
  json Dump() const override;

 private:
  Bstr name_;
  std::optional<std::int32_t> kind_;
};

class ItemRefList final : public HostObject<host::IItemRefList> {
 public:
  explicit ItemRefList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ItemRefList") {}

  // Before n inserts in front of the n-th reference (1 also on an empty list), After n behind it;
  // both 0 append; both given, or a position past the end, is refused.
  HRESULT Add(host::IItemRef** Ref, std::int32_t& Before, std::int32_t& After) override;

  const std::vector<ComPtr<host::IItemRef>>& Refs() const { return refs_; }
  std::vector<std::string> Names() const;
  json Dump() const override;

 private:
  std::vector<ComPtr<host::IItemRef>> refs_;
};

// A fixed number of Boolean entries; an entry never set is unset, not False.
template <class Interface>
class FlagSet final : public HostObject<Interface> {
 public:
  FlagSet(std::shared_ptr<Recorder> rec, platform::Literal className, std::size_t count)
      : HostObject<Interface>(std::move(rec), className), entries_(count) {}

  HRESULT SetClass(std::int32_t& Index, VariantBool Value) override {
    return this->SetAt("SetClass", entries_, Index, Value);
  }

  const std::vector<std::optional<bool>>& Entries() const { return entries_; }
  bool Touched() const {
    for (const auto& e : entries_) {
      if (e) return true;
    }
    return false;
  }
  json Dump() const override;

 private:
  std::vector<std::optional<bool>> entries_;
};

extern template class FlagSet<host::IClassSet>;
extern template class FlagSet<host::IMethodClassSet>;
using ClassSet = FlagSet<host::IClassSet>;
using MethodClassSet = FlagSet<host::IMethodClassSet>;

}  // namespace refhost
