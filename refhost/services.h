// The host's services: the item collection, the error log, the component model and the kernel.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "refhost/attrs.h"

namespace refhost {

class ItemCollection final : public HostObject<host::IItemCollection> {
 public:
  // Room for a device's items from the start, so that registration never rehashes.
  explicit ItemCollection(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ItemCollection") {
    items_.reserve(1024);
    hostItems_.reserve(1024);
    byName_.reserve(1024);
    variables_.reserve(512);
    variableIds_.reserve(512);
  }

  HRESULT Add(host::IItem** Item) override;
  HRESULT FindItem(host::IItemRef** Ref, host::IItem** Item) override;

  // Host side. An item registered twice stands twice; a lookup finds the latest. An item is known
  // by the name and kind its reference carries when it is added.
  const std::vector<ComPtr<host::IItem>>& Items() const { return items_; }
  // Beside Items(): the host's own object of each, null for an object that is not one of ours.
  const std::vector<HostItem*>& HostItems() const { return hostItems_; }
  ComPtr<host::IItem> Find(std::string_view name, host::ItemKind kind) const;
  // The same as the host's own object, without a reference of its own; null if unknown.
  HostItem* FindHost(std::string_view name, host::ItemKind kind) const;
  // The first kind, in registration order, that has an item of this name.
  std::optional<host::ItemKind> KindOf(std::string_view name) const;
  // The variables (attribute objects of variables, whatever their reference says) and the commands,
  // in registration order; a variable's id is its 1-based position.
  const std::vector<VarAttrs*>& VariableObjects() const { return variables_; }
  const std::vector<CmdAttrs*>& CommandObjects() const { return commands_; }
  std::optional<std::int16_t> VariableId(std::string_view name) const;
  json Dump() const override;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Named {
    host::ItemKind kind;
    std::size_t latest;  // position in items_
  };
  std::vector<ComPtr<host::IItem>> items_;
  std::vector<HostItem*> hostItems_;  // beside items_
  // Per name, each kind in the order it was first registered, with its latest item.
  std::unordered_map<std::string, std::vector<Named>, NameHash, std::equal_to<>> byName_;
  std::vector<VarAttrs*> variables_;
  std::vector<CmdAttrs*> commands_;
  std::unordered_map<std::string, std::int16_t, NameHash, std::equal_to<>> variableIds_;  // the first
};

class ErrorLog final : public HostObject<host::IErrorLog> {
 public:
  explicit ErrorLog(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ErrorLog") {}
  HRESULT AddError(Bstr& Message) override;

  const std::vector<std::string>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }
  // The first `count` messages alone: what was logged since goes.
  void KeepFirst(std::size_t count) {
    if (count < messages_.size()) messages_.resize(count);
  }
  // A message logged again by the host, for a request it answered from what it kept.
  void Append(std::string message) { messages_.push_back(std::move(message)); }
  json Dump() const override;

 private:
  std::vector<std::string> messages_;
};

class ComponentModel final : public HostObject<host::IComponentModel> {
 public:
  // The run object of a run handle, told which method asks for it; Nothing for an unknown handle.
  using Runs = std::function<ComPtr<platform::IDispatch>(std::int32_t handle, const Bstr& method)>;

  ComponentModel(std::shared_ptr<Recorder> rec, ComPtr<host::IItemCollection> items,
                 ComPtr<host::IErrorLog> log)
      : HostObject(std::move(rec), "ComponentModel"), items_(std::move(items)), log_(std::move(log)) {}

  HRESULT GetItems(host::IItemCollection** Items) override;
  HRESULT GetErrorLog(host::IErrorLog** Log) override;
  HRESULT GetMethodContext(std::int32_t Obj, Bstr& Name, platform::IDispatch** Context) override;
  void ServeRuns(Runs runs) { runs_ = std::move(runs); }
  json Dump() const override;

 private:
  ComPtr<host::IItemCollection> items_;
  ComPtr<host::IErrorLog> log_;
  Runs runs_;
};

// Resolves references against the registered items. An item it does not know is Nothing. An
// item that has never been filled is filled first, as a host asks for attributes on demand.
class Kernel final : public HostObject<host::IKernel> {
 public:
  using Fill = std::function<void(host::ItemKind kind, std::string_view name, platform::IUnknown* object)>;

  Kernel(std::shared_ptr<Recorder> rec, ComPtr<host::IItemCollection> items)
      : HostObject(std::move(rec), "Kernel"), items_(std::move(items)) {}

  void OnFirstResolve(Fill fill) { fill_ = std::move(fill); }
  // While set, an item never filled stays so: the kernel answers the item `standIn` gives for it
  // (the host's own work, which leaves the registered items as they are).
  using StandIn = std::function<ComPtr<host::IItem>(host::ItemKind kind, std::string_view name)>;
  void StandInFor(StandIn standIn) { standIn_ = std::move(standIn); }
  // From now on every item of this name resolves to Nothing.
  void Hide(std::string name) { hidden_.insert(std::move(name)); }

  HRESULT ResolveVariable(host::IItemRef** Ref, host::IVarAttrs** Var) override;
  HRESULT ResolveItemArray(host::IItemRef** Ref, host::IArrayAttrs** Array) override;
  HRESULT ResolveMethod(host::IItemRef** Ref, host::IMethodAttrs** Method) override;
  HRESULT ResolveElement(host::IArrayAttrs** Array, Variant& Index, host::IItem** Element) override;
  HRESULT ResolveMember(host::ICollectionAttrs** Collection, Variant& Member, host::IItem** Item) override;
  json Dump() const override;

  // Host side: the registered item of that name and kind, filled first if it never was; Nothing
  // if unknown.
  ComPtr<host::IItem> Lookup(std::string_view name, host::ItemKind kind);

 private:
  template <class I>
  HRESULT Resolve(platform::Literal op, host::IItemRef** Ref, host::ItemKind kind, I** out);
  // The registered item a reference names, filled first if it never was; Nothing if unknown.
  ComPtr<host::IItem> Lookup(host::IItemRef* ref);

  ComPtr<host::IItemCollection> items_;
  Fill fill_;
  StandIn standIn_;
  std::set<std::string, std::less<>> hidden_;
};

}  // namespace refhost
