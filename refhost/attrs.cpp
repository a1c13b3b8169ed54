/*
 * Stores what is set on the attribute objects of variables, commands, menus, collections, arrays,
 * units, refreshes and methods, and dumps it as JSON. Most interface calls pass straight to Get or
 * Set with the field concerned; the longer bodies add a check or bookkeeping around that. Two
 * kinds of shared state sit beside the objects: a stamp counter with a per-thread chain of
 * ValueReads, which lets a cached result be tested against later value changes, and a count of
 * command number changes. Dump writes the reference and then calls each kind's DumpOwn, which adds
 * the fields that were set.
 */
#include "refhost/attrs.h"

#include <atomic>
#include <utility>

#include <nlohmann/json.hpp>

#include "refhost/secrets.h"

#include "host/codes.h"

namespace refhost {

namespace {
// One counter for all variables and threads. Stamps start at 1, so a variable with stamp 0 has not
// gone through SetCurrentValue.
std::atomic<std::uint64_t> valueStamp{0};
// Innermost ValueReads alive on this thread, or null when none is.
thread_local ValueReads* activeReads = nullptr;
}  // namespace

// Remembers the reader it displaces, so readers nest. They must be destroyed in reverse order of
// creation, or the destructor would put back the wrong one.
ValueReads::ValueReads() : outer_(std::exchange(activeReads, this)) {}
ValueReads::~ValueReads() { activeReads = outer_; }
// Relaxed order is enough for the number itself, but it does not make a value written by another
// thread visible.
std::uint64_t ValueReads::StampNow() { return valueStamp.load(std::memory_order_relaxed); }
// Only the innermost reader gets the variable; an enclosing one does not learn of it. A variable
// read twice is listed twice, and each entry holds a reference that keeps it alive.
void ValueReads::Note(VarAttrs& variable) {
  if (activeReads != nullptr) activeReads->read_.push_back(ComPtr<host::IVarAttrs>::Copy(&variable));
}

void VarAttrs::SetCurrentValue(Variant v) {
  value_ = std::move(v);
  // fetch_add returns the old count, hence the + 1: at 7 the variable gets stamp 8. A result
  // computed at StampNow() 7 is then seen as stale, since 8 is above 7. Storing an equal value
  // also counts as a change.
  stamp_ = valueStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

// rec is copied, not moved, into the base because the members still need it. The class set and the
// type exist from the start, since Classes() and Type() dereference them without a check.
VarAttrs::VarAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "VarAttrs", host::ItemKind::VARIABLE),
      classes_(platform::Make<ClassSet>(rec, platform::Literal("ClassSet"), host::kVarClassCount)),
      type_(platform::Make<VarType>(rec)) {}

HRESULT VarAttrs::SetLabel(Bstr Text) { return Set("SetLabel", label_, std::move(Text)); }

HRESULT VarAttrs::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

HRESULT VarAttrs::GetClassSet(host::IClassSet** Set) { return Get("GetClassSet", classes_, Set); }

// Entries by flag code: WRITE, READ.
HRESULT VarAttrs::SetHandling(std::int32_t& Flag, VariantBool Value) { return SetAt("SetHandling", handling_, Flag, Value); }

HRESULT VarAttrs::GetVarType(host::IVarType** Type) { return Get("GetVarType", type_, Type); }

// Does not use the plain Set because Type() dereferences the result of Impl<VarType> unchecked.
// Refusing other objects here keeps that valid, and the previous type stays in place on refusal.
HRESULT VarAttrs::SetVarType(host::IVarType* Type) {
  if (HRESULT hr = Op("SetVarType", Type); platform::Failed(hr)) return hr;
  if (Impl<VarType>(Type) == nullptr) return platform::E_INVALIDARG;  // only the host's own class
  type_ = ComPtr<host::IVarType>::Copy(Type);
  return platform::S_OK;
}

HRESULT VarAttrs::SetValidity(VariantBool Value) { return Set("SetValidity", validity_, Value); }

HRESULT VarAttrs::SetEditActions(host::IItemRefList* Actions) { return Set("SetEditActions", editActions_, Actions); }

HRESULT VarAttrs::SetConstantUnit(Bstr Text) { return Set("SetConstantUnit", unit_, std::move(Text)); }

HRESULT VarAttrs::GetValue(Variant* Value) {
  if (HRESULT hr = Op("GetValue"); platform::Failed(hr)) return hr;
  if (Value == nullptr) return platform::E_POINTER;
  // Reads through the interface are noted for the active ValueReads; host code that calls
  // CurrentValue() is not. A failed call or a null pointer returns earlier and notes nothing.
  ValueReads::Note(*this);
  *Value = value_;
  return platform::S_OK;
}

void VarAttrs::DumpOwn(json& out) const {
  auto text = [](const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); };
  if (!label_.IsNull()) out["Label"] = text(label_);
  if (!help_.IsNull()) out["Help"] = text(help_);
  // The class set is always there, so its presence says nothing; Touched decides whether it is
  // worth writing.
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
  // One flag being set is enough to write both. With only READ set to true the output is WRITE
  // null and READ true.
  if (handling_[0] || handling_[1]) {
    json h = json::object();
    h["WRITE"] = handling_[0] ? json(*handling_[0]) : json(nullptr);
    h["READ"] = handling_[1] ? json(*handling_[1]) : json(nullptr);
    out["Handling"] = h;
  }
  if (json type = Type().Dump(); !type.empty()) out["VarType"] = type;
  if (validity_) out["Validity"] = *validity_;
  if (editActions_) out["EditActions"] = DumpObject(editActions_.Get());
  if (!unit_.IsNull()) out["ConstantUnit"] = text(unit_);
  // The item name decides whether the mask is written in place of the value, so a value kept under
  // a secret name does not reach the dump.
  if (!value_.IsEmpty()) out["Value"] = IsSecret(ItemName().View()) ? std::string(kMasked) : Describe(Rec(), value_);
}

CmdAttrs::CmdAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "CmdAttrs", host::ItemKind::COMMAND), transactions_(platform::Make<TransactionList>(rec)) {}

namespace {
// Shared by all commands, because an index by number covers them all.
std::uint64_t numberChanges = 0;
}  // namespace

std::uint64_t CmdAttrs::NumberChanges() { return numberChanges; }

HRESULT CmdAttrs::SetNumber(std::int32_t Number) {
  if (HRESULT hr = Set("SetNumber", number_, Number); platform::Failed(hr)) return hr;
  // Counted only after the number was stored, and also when the same number is set again. An index
  // built at count 4 must be rebuilt once NumberChanges() returns 5.
  ++numberChanges;
  return platform::S_OK;
}

HRESULT CmdAttrs::SetOperation(std::int32_t Operation) { return Set("SetOperation", operation_, Operation); }

HRESULT CmdAttrs::GetTransactions(host::ITransactionList** Transactions) {
  return Get("GetTransactions", transactions_, Transactions);
}

HRESULT CmdAttrs::SetResponseCodes(host::IResponseCodeList* Codes) { return Set("SetResponseCodes", codes_, Codes); }

HRESULT CmdAttrs::GetResponseCodes(host::IResponseCodeList** Codes) { return Get("GetResponseCodes", codes_, Codes); }

void CmdAttrs::DumpOwn(json& out) const {
  if (number_) out["Number"] = *number_;
  if (operation_) {
    // The range test guards the name table: 0 to 2 are written as names, while 3 or -1 appears as
    // the bare number.
    out["Operation"] = *operation_ >= 0 && *operation_ < 3 ? json(std::string(host::kCmdOperationNames[*operation_]))
                                                          : json(*operation_);
  }
  // The list is created with the command, so an empty one is left out rather than tested for null.
  if (!Transactions().Transactions().empty()) out["Transactions"] = Transactions().Dump();
  if (codes_) out["ResponseCodes"] = DumpObject(codes_.Get());
}

HRESULT MenuAttrs::SetLabel(Bstr Text) { return Set("SetLabel", label_, std::move(Text)); }

HRESULT MenuAttrs::SetMenuItems(host::IMenuItemList* Items) { return Set("SetMenuItems", items_, Items); }

HRESULT MenuAttrs::GetMenuItems(host::IMenuItemList** Items) { return Get("GetMenuItems", items_, Items); }

void MenuAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = label_.Str();
  if (items_) out["MenuItems"] = DumpObject(items_.Get());
}

namespace {

json TextOrNull(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

}  // namespace

HRESULT CollectionAttrs::SetLabel(Bstr Text) { return Set("SetLabel", label_, std::move(Text)); }

HRESULT CollectionAttrs::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

HRESULT CollectionAttrs::SetMembers(host::ICollectionMemberList* Members) {
  return Set("SetMembers", members_, Members);
}

HRESULT CollectionAttrs::GetMembers(host::ICollectionMemberList** Members) {
  return Get("GetMembers", members_, Members);
}

// Builds a fresh list and replaces the old one whole, without going through Set. An empty vector
// still leaves a list behind, so Members then appears in the dump. Whoever holds the earlier list
// keeps it unchanged.
void CollectionAttrs::SetMembers(std::vector<Member> members) {
  auto list = platform::Make<CollectionMemberList>(RecPtr());
  for (auto& m : members) {
    auto member = platform::Make<CollectionMember>(RecPtr());
    member->Assign(Bstr(m.name), std::move(m.ref));
    list->Append(ComPtr<host::ICollectionMember>(member));
  }
  members_ = ComPtr<host::ICollectionMemberList>(list);
}

// Returns copies of the names and references. Without a list the result is empty, and entries that
// are not the host's own CollectionMember are skipped, so it can be shorter than the list.
std::vector<CollectionAttrs::Member> CollectionAttrs::Members() const {
  std::vector<Member> out;
  if (const auto* list = Impl<CollectionMemberList>(members_.Get())) {
    for (const auto& m : list->Members()) {
      if (const auto* member = Impl<CollectionMember>(m.Get())) out.push_back({member->Name().Str(), member->Reference()});
    }
  }
  return out;
}

// Searches in list order without building the copies Members() makes, so the first of two equal
// names wins. The pointer is not an owning one: it holds only while the list keeps that member,
// and SetMembers can end that.
const CollectionMember* CollectionAttrs::FindMember(std::string_view name) const {
  if (const auto* list = Impl<CollectionMemberList>(members_.Get())) {
    for (const auto& m : list->Members()) {
      const auto* member = Impl<CollectionMember>(m.Get());
      if (member != nullptr && member->Name() == name) return member;
    }
  }
  return nullptr;
}

void CollectionAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = TextOrNull(label_);
  if (!help_.IsNull()) out["Help"] = TextOrNull(help_);
  if (members_) out["Members"] = DumpObject(members_.Get());
}

HRESULT ArrayAttrs::GetElements(host::IArrayElementList** Elements) { return Get("GetElements", elements_, Elements); }

HRESULT ArrayAttrs::SetLabel(Bstr Text) { return Set("SetLabel", label_, std::move(Text)); }

HRESULT ArrayAttrs::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

HRESULT ArrayAttrs::SetElements(host::IArrayElementList* Elements) { return Set("SetElements", elements_, Elements); }

// An element list that is stored but empty is still written, which sets it apart from no list at
// all.
void ArrayAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = TextOrNull(label_);
  if (!help_.IsNull()) out["Help"] = TextOrNull(help_);
  if (elements_) out["Elements"] = DumpObject(elements_.Get());
}

HRESULT UnitSpecifier::SetUnitVar(host::IItemRef* Ref) { return Set("SetUnitVar", unitVar_, Ref); }

HRESULT UnitSpecifier::SetDependents(host::IVarRefList* Dependents) {
  return Set("SetDependents", dependents_, Dependents);
}

HRESULT UnitSpecifier::GetDependents(host::IVarRefList** Dependents) {
  return Get("GetDependents", dependents_, Dependents);
}

// Each part is written on its own, so dependents without a unit variable still show up.
void UnitSpecifier::DumpOwn(json& out) const {
  if (unitVar_) out["UnitVar"] = DumpObject(unitVar_.Get());
  if (dependents_) out["Dependents"] = DumpObject(dependents_.Get());
}

HRESULT RefreshSpecifier::SetUpdateList(host::IVarRefList* List) { return Set("SetUpdateList", update_, List); }

HRESULT RefreshSpecifier::GetUpdateList(host::IVarRefList** List) { return Get("GetUpdateList", update_, List); }

HRESULT RefreshSpecifier::SetWatchList(host::IVarRefList* List) { return Set("SetWatchList", watch_, List); }

HRESULT RefreshSpecifier::GetWatchList(host::IVarRefList** List) { return Get("GetWatchList", watch_, List); }

// An absent list leaves its key out, so the reader can tell which of the two was set.
void RefreshSpecifier::DumpOwn(json& out) const {
  if (update_) out["UpdateList"] = DumpObject(update_.Get());
  if (watch_) out["WatchList"] = DumpObject(watch_.Get());
}

// As with variables, the class set must exist from construction because Classes() dereferences it;
// rec is therefore copied into the base before it is used again.
MethodAttrs::MethodAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "MethodAttrs", host::ItemKind::METHOD),
      classes_(platform::Make<MethodClassSet>(rec, platform::Literal("MethodClassSet"), host::kMethodClassCount)) {}

HRESULT MethodAttrs::SetLabel(Bstr Text) { return Set("SetLabel", label_, std::move(Text)); }

HRESULT MethodAttrs::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }

HRESULT MethodAttrs::GetClassSet(host::IMethodClassSet** Set) { return Get("GetClassSet", classes_, Set); }

void MethodAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = label_.Str();
  if (!help_.IsNull()) out["Help"] = help_.Str();
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
}

}  // namespace refhost

namespace refhost {

// ItemRef is written whether or not a reference is attached. The virtual DumpOwn then adds the
// fields of the concrete kind to the same object, so a kind must not reuse that key.
template <class IAttrs>
json AttrsObject<IAttrs>::Dump() const {
  json out = json::object();
  out["ItemRef"] = DumpObject(ref_.Get());
  DumpOwn(out);
  return out;
}

// These match the extern template declarations in the header. A new attribute kind needs a line in
// both places, or the units that use it fail to link for want of Dump, which is defined only here.
template class AttrsObject<host::IVarAttrs>;
template class AttrsObject<host::IMethodAttrs>;
template class AttrsObject<host::ICmdAttrs>;
template class AttrsObject<host::IMenuAttrs>;
template class AttrsObject<host::ICollectionAttrs>;
template class AttrsObject<host::IArrayAttrs>;
template class AttrsObject<host::IUnitSpecifier>;
template class AttrsObject<host::IRefreshSpecifier>;

}  // namespace refhost
