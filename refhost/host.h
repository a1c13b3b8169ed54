// The reference host: a real, in-memory host for the server. It registers the classes the server
// creates, holds the component model, the kernel, the command and relation lists, records every
// call the server makes, and can fail a chosen call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/methods.h"
#include "refhost/run_port.h"
#include "refhost/runs.h"
#include "refhost/values.h"
#include "refhost/services.h"
#include "host/server.h"

namespace refhost {

// The class identifier of a host class by the name its objects carry ("VarAttrs").
std::optional<Guid> HostClassId(std::string_view className);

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

// What one attribute request returned.
struct Outcome {
  HRESULT status = platform::S_OK;
  ComPtr<platform::IUnknown> obj;     // the object passed as Obj, after the request
  ComPtr<platform::IUnknown> result;  // the object the request returned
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

  Recorder& Rec() { return *rec_; }
  const std::shared_ptr<Recorder>& RecPtr() const { return rec_; }

  host::IComponentModel* Model() const { return model_.Get(); }
  host::IKernel* KernelObject() const { return kernel_.Get(); }
  host::IItemRefList* CommandList() const { return commands_.Get(); }
  host::IItemRefList* RelationList() const { return relations_.Get(); }

  ItemCollection& Items() const { return *Impl<ItemCollection>(items_.Get()); }
  ErrorLog& Log() const { return *Impl<ErrorLog>(log_.Get()); }
  ItemRefList& Commands() const { return *Impl<ItemRefList>(commands_.Get()); }
  ItemRefList& Relations() const { return *Impl<ItemRefList>(relations_.Get()); }

  // Every Init* in the interface's order; the first failure stops and is returned.
  HRESULT RegisterAll(host::IDDDataModel* model);

  // A new attribute object of the kind for the item named, carrying its reference, as the host
  // hands it to a request. Made without a record.
  ComPtr<platform::IUnknown> FreshAttrs(host::ItemKind kind, std::string_view name);

  // The attribute request of the kind on the object given.
  Outcome Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name,
                  ComPtr<platform::IUnknown> obj);
  // The same on a fresh attribute object.
  Outcome Compute(host::IDDDataModel* model, host::ItemKind kind, std::string_view name);

  // Sets the current value of a registered variable; false when no variable has that name.
  bool SetValue(std::string_view variable, Variant value);
  // How a registered variable holds its value, from its type as the server describes it (asked
  // for first when the host fills on demand and has not yet filled the variable).
  Holding HoldingOf(VarAttrs& variable);
  // Stores a value as the variable holds it; false, and the value stays, when it cannot hold it.
  bool Hold(VarAttrs& variable, const Variant& value) override;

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
  VarAttrs* Variable(std::string_view name) const override;
  // The same, filled first as the kernel fills it on demand.
  VarAttrs* FilledVariable(std::string_view name);
  // Variable ids: the 1-based position among the registered variables.
  std::optional<std::int16_t> VariableId(std::string_view name) const override;
  VarAttrs* VariableById(std::int32_t id) const override;
  // The request items of a command's transaction, by variable name (constants unnamed), with the
  // values they carry now; empty when the host does not know the command's layout.
  std::vector<std::pair<std::string, Variant>> RequestOf(std::int32_t command, std::int32_t transaction);
  // The same, each item given to `each` in turn, nothing copied. With `reply`, the variables the
  // transaction's reply carries too, in order; nullopt there when the host does not know the
  // command's layout.
  void EachRequestItem(std::int32_t command, std::int32_t transaction,
                       const std::function<void(std::string_view name, const Variant& value)>& each,
                       std::optional<std::vector<std::string>>* reply = nullptr) override;
  std::optional<std::string> ResponseText(std::int32_t command, std::int32_t code) override;
  // The text of an entry or bit of an enumerated variable.
  std::optional<std::string> BitText(std::string_view variable, std::int32_t value) override;
  // The values a user may enter for the variable, with their texts, as the server described it
  // (filled first, as HoldingOf does): an enumeration's entries, or the indexes of the elements of
  // an index's item array. Empty for any other type: it takes what its type holds.
  std::vector<std::pair<std::int32_t, std::string>> EntriesOf(VarAttrs& variable);
  // The bits of a bit-enumerated variable with their texts, as the server described it (filled
  // first); empty for any other type.
  std::vector<std::pair<std::int32_t, std::string>> BitsOf(VarAttrs& variable);
  // The ranges of values the variable's type gives (its minimum and maximum values, one pair per
  // range, either side open), as the server described it (filled first).
  std::vector<EntryField::Range> RangesOf(VarAttrs& variable);
  // The text of the entry an enumerated variable holds now, in the language; nullopt for another
  // type, no value, or a value that is none of its entries.
  std::optional<std::string> EnumeratedText(VarAttrs& variable, std::string_view language) override;
  // The unit a registered variable's value is in, in the language: its constant unit, else the one
  // the first unit relation that holds it among its dependents gives as the server computes it now
  // (its unit variable's entry text); empty for none. The server is asked without a trace: nothing
  // recorded or logged, no serial moved, no item filled.
  std::string UnitOf(VarAttrs& variable, std::string_view language);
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
  std::uint64_t LayoutsAsked() const { return layoutsAsked_; }

  // The variables the reply of a command's transaction carries, in order, as its layout stands
  // now; nullopt when the host does not know the command's layout.
  std::optional<std::vector<std::string>> ReplyOf(std::int32_t command, std::int32_t transaction) override;

 private:
  std::shared_ptr<Recorder> rec_;
  ComPtr<host::IItemCollection> items_;
  ComPtr<host::IErrorLog> log_;
  ComPtr<host::IComponentModel> model_;
  ComPtr<host::IKernel> kernel_;
  ComPtr<host::IItemRefList> commands_;
  ComPtr<host::IItemRefList> relations_;
  std::vector<std::uint32_t> cookies_;
  ComPtr<host::IDDDataModel> fillModel_;
  MethodRuns runs_;

  // ---- The commands' layouts (layouts.cpp): each command found by its number, its request and
  // reply as the server lays them out at an exchange, and what the host keeps of them.
  CmdAttrs* CommandByNumber(std::int32_t number);
  // Commands by number, valid while every one of `commands` is filled and no number has changed.
  struct NumberIndex {
    std::size_t commands = static_cast<std::size_t>(-1);
    std::uint64_t changes = 0;
    std::map<std::int32_t, CmdAttrs*> first;
  } numbers_;
  // A command's request as the server lays it out, kept as plain data: per transaction, the
  // variables it names (or its constants).
  struct RequestItem {
    std::string name;
    bool named = false;  // a variable's, else a constant
    ComPtr<host::IVarAttrs> variable;
    Variant constant;
  };
  struct PlannedTransaction {
    std::optional<std::int32_t> number;
    bool hasList = false;
    std::vector<RequestItem> items;
    std::vector<std::string> reply;  // the variables the reply carries
  };
  // The variables a description read, each with the value it then held.
  using ValuesRead = std::vector<std::pair<ComPtr<host::IVarAttrs>, Variant>>;
  // Whether each holds that value now, to the bit.
  static bool SameValues(const ValuesRead& read);
  // A value kept to be compared to the bit later: one that holds no object and no array.
  static bool Plain(const Variant& value);
  // A layout the server gave, with the variables it read for it and the values they then held,
  // and what the server's description did besides: the errors it logged and how far it moved the
  // serials. Within a run a layout stands while none of those variables has been set since its
  // stamp (one that logged errors is asked for at every exchange). Later on, the same values
  // read give the same layout: the host then replays the description's errors and serials in
  // place of asking the server again. A layout holds no object the server made.
  struct Plan {
    std::vector<PlannedTransaction> transactions;
    std::uint64_t stamp = 0;
    ValuesRead read;
    std::vector<std::string> errors;
    Recorder::SerialMoves serials;
    std::uint64_t epoch = 0;  // the stretch of runs it was described or replayed in
    bool replayable = false;  // the description filled nothing on the way and read plain values
    bool Current() const;
    bool SameValues() const;
  };
  Plan PlanOf(platform::IUnknown* layout) const;
  // The command's layout as the server would give it at this moment; null for an unknown command.
  const Plan* CommandNow(std::int32_t number, Plan& scratch);
  // Every layout and unit relation kept goes: the host's items changed.
  void ForgetKept();
  // A run starts or ends: the layouts that cannot be replayed go.
  void EndLayouts();
  static constexpr std::size_t kMaxLayouts = 4;
  std::map<std::int32_t, std::vector<Plan>> plans_;
  std::uint64_t epoch_ = 0;  // moves at the start and the end of every run
  std::uint64_t fills_ = 0;  // items the kernel had the server fill on demand
  std::uint64_t layoutsAsked_ = 0;

  // ---- The unit relations at a prompt (units.cpp): each entry of the relation list as the server
  // gave it last. A relation stands while every variable it read holds the same value and every
  // item described for it in a stand-in is still unfilled (the server describes the item itself
  // alike from the same values); the unit it gives is then its unit variable's entry for the value
  // that variable holds at the prompt. A relation kept holds no object the server made.
  struct UnitRelation {
    ComPtr<host::IItemRef> listed;  // its reference in the relation list
    bool unit = false;              // a unit relation, not another kind of relation
    std::vector<const VarAttrs*> dependents;  // the registered variables among them, sorted
    std::string unitName;  // its unit variable's; empty for none
    // The unit variable as the kernel resolved it, the first time a prompt's variable was among
    // the dependents: the registered one, and its entries where it is an enumeration that holds a
    // whole number.
    bool resolved = false;
    ComPtr<host::IVarAttrs> unitVariable;
    std::optional<std::vector<std::pair<std::int32_t, std::string>>> unitEntries;
    ValuesRead read;                                   // registered variables only
    std::vector<ComPtr<platform::IUnknown>> unfilled;  // registered items described in stand-ins
    bool kept = false;  // every value it read is a registered variable's, and plain
    bool Current() const;
  };
  class Describing;
  // The entry `listed` at `place` in the relation list as the server would give it now;
  // `describing` is the host's own work for the prompt, begun at the first relation asked of the
  // server.
  UnitRelation& RelationNow(const ComPtr<host::IItemRef>& listed, std::size_t place,
                            std::optional<Describing>& describing, UnitRelation& scratch);
  // The relation's unit variable resolved, where it is not yet.
  void ResolveUnit(UnitRelation& relation, std::optional<Describing>& describing);
  // The text of the entry a value is; null for no value or none of the entries.
  static const std::string* EntryText(const std::vector<std::pair<std::int32_t, std::string>>& entries,
                                      const Variant& value);
  // The entries of an enumeration that holds a whole number; nullopt for another variable.
  std::optional<std::vector<std::pair<std::int32_t, std::string>>> EnumerationEntries(VarAttrs& variable);
  std::vector<std::vector<UnitRelation>> units_;  // by place in the relation list
};

}  // namespace refhost
