// The reference host: a real, in-memory host for the server. It registers the classes the server
// creates, holds the component model, the kernel, the command and relation lists, records every
// call the server makes, and can fail a chosen call. Each of its jobs is a part of its own (the
// class registration, the attribute requests, the variables' values, the command layouts, the
// unit relations, the runs under way); the host joins them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refhost/host_objects.h"
#include "refhost/layouts.h"
#include "refhost/methods.h"
#include "refhost/registration.h"
#include "refhost/requests.h"
#include "refhost/run_port.h"
#include "refhost/runs.h"
#include "refhost/units.h"
#include "refhost/variables.h"
#include "host/server.h"

namespace refhost {

// What a method run left: its status and what the host saw.
struct RunOutcome {
  HRESULT status = platform::S_OK;
  std::vector<std::string> transcript;
  std::vector<std::string> abortList;  // at the end of the run
  RunEnd end;  // how the run ended, and whether it is marked aborted
  // The variables without a value that kept a request from going out, in order.
  std::vector<std::string> notSent;
  HandOvers locals;  // at each hand-over, in order
  // How many calls of each builtin of the settings' cancelAt the run made.
  std::map<std::string, std::uint64_t, std::less<>> cancelCalls;
};

// The run objects it makes reach it as their port (refhost/run_port.h).
class Host final : public RunPort {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The objects the server creates come from the host whose classes were registered last: the
  // newest host, or the one activated since. Activate makes this host that one again.
  void Activate();

  Recorder& Rec() { return objects_.Rec(); }
  const std::shared_ptr<Recorder>& RecPtr() const { return objects_.RecPtr(); }

  host::IComponentModel* Model() const { return objects_.Model(); }
  host::IKernel* KernelObject() const { return objects_.KernelObject(); }
  host::IItemRefList* CommandList() const { return objects_.CommandList(); }
  host::IItemRefList* RelationList() const { return objects_.RelationList(); }

  ItemCollection& Items() const { return objects_.Items(); }
  ErrorLog& Log() const { return objects_.Log(); }
  ItemRefList& Commands() const { return objects_.Commands(); }
  ItemRefList& Relations() const { return objects_.Relations(); }

  // Every Init* in the interface's order; the first failure stops and is returned.
  HRESULT RegisterAll(host::IDDDataModel* model);

  // A new attribute object of the kind for the item named, carrying its reference, as the host
  // hands it to a request. Made without a record.
  ComPtr<platform::IUnknown> FreshAttrs(host::ItemKind kind, std::string_view name) const {
    return requests_.FreshAttrs(kind, name);
  }

  // The attribute request of the kind on the object given.
  Outcome Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                  ComPtr<platform::IUnknown> obj) const {
    return requests_.Compute(model, kind, name, std::move(obj));
  }
  // The same on a fresh attribute object.
  Outcome Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name) const {
    return Compute(model, kind, name, FreshAttrs(kind, name));
  }

  // Sets the current value of a registered variable; false when no variable has that name.
  bool SetValue(std::string_view variable, Variant value) { return values_.SetValue(variable, std::move(value)); }
  // How a registered variable holds its value, from its type as the server describes it (asked
  // for first when the host fills on demand and has not yet filled the variable).
  Holding HoldingOf(VarAttrs& variable) { return values_.HoldingOf(variable); }
  // Stores a value as the variable holds it; false, and the value stays, when it cannot hold it.
  bool Hold(VarAttrs& variable, const Variant& value) override { return values_.Hold(variable, value); }

  // Runs a method as the host does: ExecuteMethodBody with a new run, its user and its device.
  // When the step limit stops the method itself (not one of its abort methods), the host then
  // runs the abort list's methods, in order, with InAbort True on the same run and a budget of
  // settings.maxAbortSteps calls, up to the first that fails, which the transcript names with its
  // status and the methods it leaves out; the status stays E_STEPLIMIT.
  RunOutcome RunMethod(host::IDDDataModel* model, std::string_view method, User& user, Device& device,
                       bool inAbort = false, const RunSettings& settings = {});
  // The same for whatever `execute` runs with the new run's handle; it returns the run's status.
  RunOutcome RunWith(const std::function<HRESULT(std::int32_t handle)>& execute, User& user, Device& device,
                     const RunSettings& settings = {});

  // What a method run needs of the items, on the host side (no record).
  VarAttrs* Variable(std::string_view name) const override { return values_.Variable(name); }
  // Variable ids: the 1-based position among the registered variables.
  std::optional<std::int16_t> VariableId(std::string_view name) const override { return values_.VariableId(name); }
  VarAttrs* VariableById(std::int32_t id) const override { return values_.VariableById(id); }
  // The request items of a command's transaction, by variable name (constants unnamed), with the
  // values they carry now; empty when the host does not know the command's layout.
  std::vector<std::pair<std::string, Variant>> RequestOf(std::int32_t command, std::int32_t transaction);
  // The same, each item given to `each` in turn, nothing copied. With `reply`, the variables the
  // transaction's reply carries too, in order; nullopt there when the host does not know the
  // command's layout.
  void EachRequestItem(std::int32_t command, std::int32_t transaction,
                       const std::function<void(std::string_view name, const Variant& value)>& each,
                       std::optional<std::vector<std::string>>* reply = nullptr) override {
    layouts_.EachRequestItem(command, transaction, each, reply);
  }
  std::optional<std::string> ResponseText(std::int32_t command, std::int32_t code) override {
    return layouts_.ResponseText(command, code);
  }
  // The text of an entry or bit of an enumerated variable.
  std::optional<std::string> BitText(std::string_view variable, std::int32_t value) override {
    return values_.BitText(variable, value);
  }
  // The text of the entry an enumerated variable holds now, in the language; nullopt for another
  // type, no value, or a value that is none of its entries.
  std::optional<std::string> EnumeratedText(VarAttrs& variable, std::string_view language) override {
    return values_.EnumeratedText(variable, language);
  }
  // What an entry prompt tells of the variable, texts in the language: label and unit, the value
  // it holds, the entries, bits or ranges it takes.
  EntryField EntryFieldOf(VarAttrs& variable, std::string_view language) override;
  ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind) const override;

  // From now on the kernel has the server fill a registered item the first time it is resolved,
  // without a record; the request that resolved it goes on with what the item then holds.
  void FillOnDemand(host::IDDDataModel* model);

  // Fixtures: a registered item filled by hand, to give a test its own data.
  struct FixedEntry {
    std::int32_t value;
    std::string description;
    std::string help;
  };
  // The entries of an enumeration variable; false when no variable has that name.
  bool FixEnumeration(std::string_view variable, const std::vector<FixedEntry>& entries);
  // An item array whose element list holds elements with these indexes, in this order.
  bool FixArray(std::string_view array, const std::vector<std::int16_t>& indexes);
  // An item array whose element list holds these objects, whatever they are.
  bool FixArrayItems(std::string_view array, const std::vector<ComPtr<platform::IDispatch>>& items);
  // An item array whose elements stand for items: index and item, in this order.
  struct FixedElement {
    std::int16_t index;
    std::string item;
    host::ItemKind kind;
  };
  bool FixArrayElements(std::string_view array, const std::vector<FixedElement>& elements);
  // A collection whose members name items.
  struct FixedMember {
    std::string name;
    std::string item;
    host::ItemKind kind;
  };
  bool FixCollection(std::string_view collection, const std::vector<FixedMember>& members);
  // A registered item (of any kind) that the kernel resolves to Nothing from now on.
  bool ResolveToNothing(std::string_view name);
  // An item that the kernel leaves as it is: the server does not fill it.
  bool MarkFilled(std::string_view name, host::ItemKind kind);

  // How many times the host, filling on demand, asked the server for a command's layout at an
  // exchange (the other exchanges it answered from the layouts it kept).
  std::uint64_t LayoutsAsked() const { return layouts_.LayoutsAsked(); }

  // The variables the reply of a command's transaction carries, in order, as its layout stands
  // now; nullopt when the host does not know the command's layout.
  std::optional<std::vector<std::string>> ReplyOf(std::int32_t command, std::int32_t transaction) override {
    return layouts_.ReplyOf(command, transaction);
  }

 private:
  // Everything kept of the host's items goes: they changed.
  void ForgetKept() {
    layouts_.Forget();
    units_.Forget();
  }

  // Declared in the order each needs the ones before it.
  HostObjects objects_;
  HostClasses classes_;
  AttributeRequests requests_{objects_};
  VariableValues values_{objects_};
  MethodRuns runs_;
  CommandLayouts layouts_{objects_, requests_, values_, runs_};
  UnitRelations units_{objects_, requests_, values_};
};

}  // namespace refhost
