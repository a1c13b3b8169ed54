// The attribute objects of the eight item kinds. Each is also the host's generic item of its
// item: GetItem hands out the same object as IItem.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "refhost/arrays.h"
#include "refhost/commands.h"
#include "refhost/groups.h"
#include "refhost/menus.h"
#include "refhost/items.h"
#include "refhost/types.h"
#include "host/codes.h"

namespace refhost {

class VarAttrs;
class CmdAttrs;

// The variables whose values are read while one of these is alive on this thread (the innermost
// one), and a stamp that orders every change of a current value: what was computed from values
// read before stamp S still holds while none of them has a stamp above S.
class ValueReads {
 public:
  ValueReads();
  ~ValueReads();
  ValueReads(const ValueReads&) = delete;
  ValueReads& operator=(const ValueReads&) = delete;

  static std::uint64_t StampNow();
  static void Note(VarAttrs& variable);
  std::vector<ComPtr<host::IVarAttrs>> Take() { return std::move(read_); }

 private:
  ValueReads* outer_;
  std::vector<ComPtr<host::IVarAttrs>> read_;
};

// Name and kind of a registered item, on the host side.
class HostItem {
 public:
  virtual ~HostItem() = default;
  virtual Bstr ItemName() const = 0;
  virtual host::ItemKind Kind() const = 0;
  virtual void AttachRef(ComPtr<host::IItemRef> ref) = 0;
  // The variable or command this item is, without a search through the class tree.
  virtual VarAttrs* AsVariable() { return nullptr; }
  virtual CmdAttrs* AsCommand() { return nullptr; }

  // Whether the host has had the server fill this object (or a fixture filled it).
  bool Computed() const { return computed_; }
  void MarkComputed() { computed_ = true; }

 private:
  bool computed_ = false;
};

// What every attribute object holds: its reference, and the generic-item view of itself.
template <class IAttrs>
class AttrsObject : public HostObject<IAttrs, host::IItem>, public HostItem {
 public:
  AttrsObject(std::shared_ptr<Recorder> rec, platform::Literal className, host::ItemKind kind)
      : HostObject<IAttrs, host::IItem>(std::move(rec), className), kind_(kind) {}

  HRESULT SetItemRef(host::IItemRef** Ref) override { return this->Set("SetItemRef", ref_, Ref); }
  HRESULT GetItem(host::IItem** Item) override {
    if (HRESULT hr = this->Op("GetItem"); platform::Failed(hr)) return hr;
    return Give(ComPtr<host::IItem>::Copy(this), Item);
  }

  // IItem
  HRESULT GetItemRef(host::IItemRef** Ref) override { return this->Get("GetItemRef", ref_, Ref); }
  HRESULT GetVarAttrs(host::IVarAttrs** Attrs) override { return View("GetVarAttrs", Attrs); }
  HRESULT GetArrayAttrs(host::IArrayAttrs** Attrs) override { return View("GetArrayAttrs", Attrs); }
  HRESULT GetCollectionAttrs(host::ICollectionAttrs** Attrs) override {
    return View("GetCollectionAttrs", Attrs);
  }
  HRESULT GetMethodAttrs(host::IMethodAttrs** Attrs) override { return View("GetMethodAttrs", Attrs); }

  HostItem* AsHostItem() override { return this; }

  // Host side.
  host::ItemKind Kind() const override { return kind_; }
  const ComPtr<host::IItemRef>& Ref() const { return ref_; }
  Bstr ItemName() const override {
    const auto* ref = Impl<ItemRef>(ref_.Get());
    return ref ? ref->Name() : Bstr();
  }
  void AttachRef(ComPtr<host::IItemRef> ref) override { ref_ = std::move(ref); }

  json Dump() const override;

 protected:
  virtual void DumpOwn(json&) const {}

 private:
  // The attribute view of another kind is Nothing.
  template <class I>
  HRESULT View(platform::Literal op, I** out) {
    if (HRESULT hr = this->Op(op); platform::Failed(hr)) return hr;
    if (out == nullptr) return platform::E_POINTER;
    *out = nullptr;
    if constexpr (std::is_same_v<I, IAttrs>) *out = ComPtr<I>::Copy(this).Detach();
    return platform::S_OK;
  }

  host::ItemKind kind_;
  ComPtr<host::IItemRef> ref_;
};

// Written once in attrs.cpp, so that the units that hold attribute objects need no JSON.
extern template class AttrsObject<host::IVarAttrs>;
extern template class AttrsObject<host::IMethodAttrs>;
extern template class AttrsObject<host::ICmdAttrs>;
extern template class AttrsObject<host::IMenuAttrs>;
extern template class AttrsObject<host::ICollectionAttrs>;
extern template class AttrsObject<host::IArrayAttrs>;
extern template class AttrsObject<host::IUnitSpecifier>;
extern template class AttrsObject<host::IRefreshSpecifier>;

class VarAttrs final : public AttrsObject<host::IVarAttrs> {
 public:
  explicit VarAttrs(std::shared_ptr<Recorder> rec);
  VarAttrs* AsVariable() override { return this; }

  HRESULT SetLabel(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT GetClassSet(host::IClassSet** Set) override;
  HRESULT SetHandling(std::int32_t& Flag, VariantBool Value) override;
  HRESULT GetVarType(host::IVarType** Type) override;
  HRESULT SetVarType(host::IVarType* Type) override;
  HRESULT SetValidity(VariantBool Value) override;
  HRESULT SetEditActions(host::IItemRefList* Actions) override;
  HRESULT SetConstantUnit(Bstr Text) override;
  HRESULT GetValue(Variant* Value) override;

  // Host side.
  void SetCurrentValue(Variant v);
  const Variant& CurrentValue() const { return value_; }
  // When the current value last changed, on ValueReads' scale.
  std::uint64_t Stamp() const { return stamp_; }
  const Bstr& LabelText() const { return label_; }
  const Bstr& HelpText() const { return help_; }
  const ClassSet& Classes() const { return *Impl<ClassSet>(classes_.Get()); }
  const std::array<std::optional<bool>, 2>& Handling() const { return handling_; }
  // The type object the variable holds now: its own until the server stores another.
  VarType& Type() const { return *Impl<VarType>(type_.Get()); }
  std::optional<bool> Validity() const { return validity_; }
  const ComPtr<host::IItemRefList>& EditActions() const { return editActions_; }
  const Bstr& ConstantUnit() const { return unit_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  Bstr label_;
  Bstr help_;
  ComPtr<host::IClassSet> classes_;
  std::array<std::optional<bool>, 2> handling_;
  ComPtr<host::IVarType> type_;
  std::optional<bool> validity_;
  ComPtr<host::IItemRefList> editActions_;
  Bstr unit_;
  Variant value_;
  std::uint64_t stamp_ = 0;
};

class MethodAttrs final : public AttrsObject<host::IMethodAttrs> {
 public:
  explicit MethodAttrs(std::shared_ptr<Recorder> rec);
  HRESULT SetLabel(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT GetClassSet(host::IMethodClassSet** Set) override;
  const Bstr& LabelText() const { return label_; }
  const Bstr& HelpText() const { return help_; }
  const MethodClassSet& Classes() const { return *Impl<MethodClassSet>(classes_.Get()); }

 protected:
  void DumpOwn(json& out) const override;

 private:
  Bstr label_;
  Bstr help_;
  ComPtr<host::IMethodClassSet> classes_;
};

class CmdAttrs final : public AttrsObject<host::ICmdAttrs> {
 public:
  explicit CmdAttrs(std::shared_ptr<Recorder> rec);
  CmdAttrs* AsCommand() override { return this; }
  HRESULT SetNumber(std::int32_t Number) override;
  HRESULT SetOperation(std::int32_t Operation) override;
  HRESULT GetTransactions(host::ITransactionList** Transactions) override;
  HRESULT SetResponseCodes(host::IResponseCodeList* Codes) override;
  HRESULT GetResponseCodes(host::IResponseCodeList** Codes) override;

  std::optional<std::int32_t> Number() const { return number_; }
  // Grows whenever any command's number is set, so that an index by number knows it is stale.
  static std::uint64_t NumberChanges();
  std::optional<std::int32_t> Operation() const { return operation_; }
  const TransactionList& Transactions() const { return *Impl<TransactionList>(transactions_.Get()); }
  const ComPtr<host::IResponseCodeList>& ResponseCodes() const { return codes_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  std::optional<std::int32_t> number_;
  std::optional<std::int32_t> operation_;
  ComPtr<host::ITransactionList> transactions_;
  ComPtr<host::IResponseCodeList> codes_;
};

class MenuAttrs final : public AttrsObject<host::IMenuAttrs> {
 public:
  explicit MenuAttrs(std::shared_ptr<Recorder> rec)
      : AttrsObject(std::move(rec), "MenuAttrs", host::ItemKind::MENU) {}
  HRESULT SetLabel(Bstr Text) override;
  HRESULT SetMenuItems(host::IMenuItemList* Items) override;
  HRESULT GetMenuItems(host::IMenuItemList** Items) override;

  const Bstr& LabelText() const { return label_; }
  const ComPtr<host::IMenuItemList>& MenuItems() const { return items_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  Bstr label_;
  ComPtr<host::IMenuItemList> items_;
};

class CollectionAttrs final : public AttrsObject<host::ICollectionAttrs> {
 public:
  explicit CollectionAttrs(std::shared_ptr<Recorder> rec)
      : AttrsObject(std::move(rec), "CollectionAttrs", host::ItemKind::COLLECTION) {}
  HRESULT SetLabel(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT SetMembers(host::ICollectionMemberList* Members) override;
  HRESULT GetMembers(host::ICollectionMemberList** Members) override;

  // Host side: the members by name, each naming an item (Nothing without a reference).
  struct Member {
    std::string name;
    ComPtr<host::IItemRef> ref;
  };
  void SetMembers(std::vector<Member> members);
  std::vector<Member> Members() const;
  // The first member of this name, as Members() lists them; null if none.
  const CollectionMember* FindMember(std::string_view name) const;
  const Bstr& LabelText() const { return label_; }
  const Bstr& HelpText() const { return help_; }
  const ComPtr<host::ICollectionMemberList>& MemberList() const { return members_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  Bstr label_;
  Bstr help_;
  ComPtr<host::ICollectionMemberList> members_;
};

class ArrayAttrs final : public AttrsObject<host::IArrayAttrs> {
 public:
  explicit ArrayAttrs(std::shared_ptr<Recorder> rec)
      : AttrsObject(std::move(rec), "ArrayAttrs", host::ItemKind::ITEM_ARRAY) {}
  HRESULT GetElements(host::IArrayElementList** Elements) override;
  HRESULT SetLabel(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT SetElements(host::IArrayElementList* Elements) override;

  // Host side: the element list, Nothing until one is stored.
  void SetElementList(ComPtr<host::IArrayElementList> list) { elements_ = std::move(list); }
  const ComPtr<host::IArrayElementList>& Elements() const { return elements_; }
  const Bstr& LabelText() const { return label_; }
  const Bstr& HelpText() const { return help_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  Bstr label_;
  Bstr help_;
  ComPtr<host::IArrayElementList> elements_;
};

class UnitSpecifier final : public AttrsObject<host::IUnitSpecifier> {
 public:
  explicit UnitSpecifier(std::shared_ptr<Recorder> rec)
      : AttrsObject(std::move(rec), "UnitSpecifier", host::ItemKind::UNIT) {}
  HRESULT SetUnitVar(host::IItemRef* Ref) override;
  HRESULT SetDependents(host::IVarRefList* Dependents) override;
  HRESULT GetDependents(host::IVarRefList** Dependents) override;

  // Nothing when no unit variable was set.
  const ComPtr<host::IItemRef>& UnitVar() const { return unitVar_; }
  const ComPtr<host::IVarRefList>& Dependents() const { return dependents_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  ComPtr<host::IItemRef> unitVar_;
  ComPtr<host::IVarRefList> dependents_;
};

class RefreshSpecifier final : public AttrsObject<host::IRefreshSpecifier> {
 public:
  explicit RefreshSpecifier(std::shared_ptr<Recorder> rec)
      : AttrsObject(std::move(rec), "RefreshSpecifier", host::ItemKind::REFRESH) {}
  HRESULT SetUpdateList(host::IVarRefList* List) override;
  HRESULT GetUpdateList(host::IVarRefList** List) override;
  HRESULT SetWatchList(host::IVarRefList* List) override;
  HRESULT GetWatchList(host::IVarRefList** List) override;

  const ComPtr<host::IVarRefList>& UpdateList() const { return update_; }
  const ComPtr<host::IVarRefList>& WatchList() const { return watch_; }

 protected:
  void DumpOwn(json& out) const override;

 private:
  ComPtr<host::IVarRefList> update_;
  ComPtr<host::IVarRefList> watch_;
};

}  // namespace refhost
