#include "refhost/attrs.h"

#include <atomic>
#include <utility>

#include <nlohmann/json.hpp>

#include "refhost/secrets.h"

#include "host/codes.h"

namespace refhost {

namespace {
std::atomic<std::uint64_t> valueStamp{0};
thread_local ValueReads* activeReads = nullptr;
}  // namespace

ValueReads::ValueReads() : outer_(std::exchange(activeReads, this)) {}
ValueReads::~ValueReads() { activeReads = outer_; }
std::uint64_t ValueReads::StampNow() { return valueStamp.load(std::memory_order_relaxed); }
void ValueReads::Note(VarAttrs& variable) {
  if (activeReads != nullptr) activeReads->read_.push_back(ComPtr<host::IVarAttrs>::Copy(&variable));
}

void VarAttrs::SetCurrentValue(Variant v) {
  value_ = std::move(v);
  stamp_ = valueStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

VarAttrs::VarAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "VarAttrs", host::ItemKind::VARIABLE),
      classes_(plat::Make<ClassSet>(rec, "ClassSet", host::kVarClassCount)),
      type_(plat::Make<VarType>(rec)) {}

HRESULT VarAttrs::SetLabel(Bstr Text) {
  if (HRESULT hr = Op("SetLabel", Text); plat::Failed(hr)) return hr;
  label_ = std::move(Text);
  return plat::S_OK;
}

HRESULT VarAttrs::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}

HRESULT VarAttrs::GetClassSet(host::IClassSet** Set) {
  if (HRESULT hr = Op("GetClassSet"); plat::Failed(hr)) return hr;
  return Give(classes_, Set);
}

HRESULT VarAttrs::SetHandling(std::int32_t& Flag, VbBool Value) {
  if (HRESULT hr = Op("SetHandling", Flag, BoolArg{Value}); plat::Failed(hr)) return hr;
  if (Flag != host::Code(host::HandlingFlag::WRITE) && Flag != host::Code(host::HandlingFlag::READ)) {
    return plat::E_INVALIDARG;
  }
  handling_[static_cast<std::size_t>(Flag)] = Value != 0;
  return plat::S_OK;
}

HRESULT VarAttrs::GetVarType(host::IVarType** Type) {
  if (HRESULT hr = Op("GetVarType"); plat::Failed(hr)) return hr;
  return Give(type_, Type);
}

HRESULT VarAttrs::SetVarType(host::IVarType* Type) {
  if (HRESULT hr = Op("SetVarType", Type); plat::Failed(hr)) return hr;
  if (Impl<VarType>(Type) == nullptr) return plat::E_INVALIDARG;  // only the host's own class
  type_ = ComPtr<host::IVarType>::Copy(Type);
  return plat::S_OK;
}

HRESULT VarAttrs::SetValidity(VbBool Value) {
  if (HRESULT hr = Op("SetValidity", BoolArg{Value}); plat::Failed(hr)) return hr;
  validity_ = Value != 0;
  return plat::S_OK;
}

HRESULT VarAttrs::SetEditActions(host::IItemRefList* Actions) {
  if (HRESULT hr = Op("SetEditActions", Actions); plat::Failed(hr)) return hr;
  editActions_ = ComPtr<host::IItemRefList>::Copy(Actions);
  return plat::S_OK;
}

HRESULT VarAttrs::SetConstantUnit(Bstr Text) {
  if (HRESULT hr = Op("SetConstantUnit", Text); plat::Failed(hr)) return hr;
  unit_ = std::move(Text);
  return plat::S_OK;
}

HRESULT VarAttrs::GetValue(Variant* Value) {
  if (HRESULT hr = Op("GetValue"); plat::Failed(hr)) return hr;
  if (Value == nullptr) return plat::E_POINTER;
  ValueReads::Note(*this);
  *Value = value_;
  return plat::S_OK;
}

void VarAttrs::DumpOwn(json& out) const {
  auto text = [](const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); };
  if (!label_.IsNull()) out["Label"] = text(label_);
  if (!help_.IsNull()) out["Help"] = text(help_);
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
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
  if (!value_.IsEmpty()) out["Value"] = IsSecret(ItemName().View()) ? std::string(kMasked) : Describe(Rec(), value_);
}

CmdAttrs::CmdAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "CmdAttrs", host::ItemKind::COMMAND), transactions_(plat::Make<TransactionList>(rec)) {}

namespace {
std::uint64_t numberChanges = 0;
}  // namespace

std::uint64_t CmdAttrs::NumberChanges() { return numberChanges; }

HRESULT CmdAttrs::SetNumber(std::int32_t Number) {
  if (HRESULT hr = Op("SetNumber", Number); plat::Failed(hr)) return hr;
  number_ = Number;
  ++numberChanges;
  return plat::S_OK;
}

HRESULT CmdAttrs::SetOperation(std::int32_t Operation) {
  if (HRESULT hr = Op("SetOperation", Operation); plat::Failed(hr)) return hr;
  operation_ = Operation;
  return plat::S_OK;
}

HRESULT CmdAttrs::GetTransactions(host::ITransactionList** Transactions) {
  if (HRESULT hr = Op("GetTransactions"); plat::Failed(hr)) return hr;
  return Give(transactions_, Transactions);
}

HRESULT CmdAttrs::SetResponseCodes(host::IResponseCodeList* Codes) {
  if (HRESULT hr = Op("SetResponseCodes", Codes); plat::Failed(hr)) return hr;
  codes_ = ComPtr<host::IResponseCodeList>::Copy(Codes);
  return plat::S_OK;
}

HRESULT CmdAttrs::GetResponseCodes(host::IResponseCodeList** Codes) {
  if (HRESULT hr = Op("GetResponseCodes"); plat::Failed(hr)) return hr;
  return Give(codes_, Codes);
}

void CmdAttrs::DumpOwn(json& out) const {
  if (number_) out["Number"] = *number_;
  if (operation_) {
    out["Operation"] = *operation_ >= 0 && *operation_ < 3 ? json(std::string(host::kCmdOperationNames[*operation_]))
                                                          : json(*operation_);
  }
  if (!Transactions().Transactions().empty()) out["Transactions"] = Transactions().Dump();
  if (codes_) out["ResponseCodes"] = DumpObject(codes_.Get());
}

HRESULT MenuAttrs::SetLabel(Bstr Text) {
  if (HRESULT hr = Op("SetLabel", Text); plat::Failed(hr)) return hr;
  label_ = std::move(Text);
  return plat::S_OK;
}

HRESULT MenuAttrs::SetMenuItems(host::IMenuItemList* Items) {
  if (HRESULT hr = Op("SetMenuItems", Items); plat::Failed(hr)) return hr;
  items_ = ComPtr<host::IMenuItemList>::Copy(Items);
  return plat::S_OK;
}

HRESULT MenuAttrs::GetMenuItems(host::IMenuItemList** Items) {
  if (HRESULT hr = Op("GetMenuItems"); plat::Failed(hr)) return hr;
  return Give(items_, Items);
}

void MenuAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = label_.Str();
  if (items_) out["MenuItems"] = DumpObject(items_.Get());
}

namespace {

template <class List>
HRESULT Store(ComPtr<List>& slot, List* list) {
  slot = ComPtr<List>::Copy(list);
  return plat::S_OK;
}

json TextOrNull(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

}  // namespace

HRESULT CollectionAttrs::SetLabel(Bstr Text) {
  if (HRESULT hr = Op("SetLabel", Text); plat::Failed(hr)) return hr;
  label_ = std::move(Text);
  return plat::S_OK;
}

HRESULT CollectionAttrs::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}

HRESULT CollectionAttrs::SetMembers(host::ICollectionMemberList* Members) {
  if (HRESULT hr = Op("SetMembers", Members); plat::Failed(hr)) return hr;
  return Store(members_, Members);
}

HRESULT CollectionAttrs::GetMembers(host::ICollectionMemberList** Members) {
  if (HRESULT hr = Op("GetMembers"); plat::Failed(hr)) return hr;
  return Give(members_, Members);
}

void CollectionAttrs::SetMembers(std::vector<Member> members) {
  auto list = plat::Make<CollectionMemberList>(RecPtr());
  for (auto& m : members) {
    auto member = plat::Make<CollectionMember>(RecPtr());
    member->Assign(Bstr(m.name), std::move(m.ref));
    list->Append(ComPtr<host::ICollectionMember>(member));
  }
  members_ = ComPtr<host::ICollectionMemberList>(list);
}

std::vector<CollectionAttrs::Member> CollectionAttrs::Members() const {
  std::vector<Member> out;
  if (const auto* list = Impl<CollectionMemberList>(members_.Get())) {
    for (const auto& m : list->Members()) {
      if (const auto* member = Impl<CollectionMember>(m.Get())) out.push_back({member->Name().Str(), member->Reference()});
    }
  }
  return out;
}

void CollectionAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = TextOrNull(label_);
  if (!help_.IsNull()) out["Help"] = TextOrNull(help_);
  if (members_) out["Members"] = DumpObject(members_.Get());
}

HRESULT ArrayAttrs::GetElements(host::IArrayElementList** Elements) {
  if (HRESULT hr = Op("GetElements"); plat::Failed(hr)) return hr;
  return Give(elements_, Elements);
}

HRESULT ArrayAttrs::SetLabel(Bstr Text) {
  if (HRESULT hr = Op("SetLabel", Text); plat::Failed(hr)) return hr;
  label_ = std::move(Text);
  return plat::S_OK;
}

HRESULT ArrayAttrs::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}

HRESULT ArrayAttrs::SetElements(host::IArrayElementList* Elements) {
  if (HRESULT hr = Op("SetElements", Elements); plat::Failed(hr)) return hr;
  return Store(elements_, Elements);
}

void ArrayAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = TextOrNull(label_);
  if (!help_.IsNull()) out["Help"] = TextOrNull(help_);
  if (elements_) out["Elements"] = DumpObject(elements_.Get());
}

HRESULT UnitSpecifier::SetUnitVar(host::IItemRef* Ref) {
  if (HRESULT hr = Op("SetUnitVar", Ref); plat::Failed(hr)) return hr;
  unitVar_ = ComPtr<host::IItemRef>::Copy(Ref);
  return plat::S_OK;
}

HRESULT UnitSpecifier::SetDependents(host::IVarRefList* Dependents) {
  if (HRESULT hr = Op("SetDependents", Dependents); plat::Failed(hr)) return hr;
  return Store(dependents_, Dependents);
}

HRESULT UnitSpecifier::GetDependents(host::IVarRefList** Dependents) {
  if (HRESULT hr = Op("GetDependents"); plat::Failed(hr)) return hr;
  return Give(dependents_, Dependents);
}

void UnitSpecifier::DumpOwn(json& out) const {
  if (unitVar_) out["UnitVar"] = DumpObject(unitVar_.Get());
  if (dependents_) out["Dependents"] = DumpObject(dependents_.Get());
}

HRESULT RefreshSpecifier::SetUpdateList(host::IVarRefList* List) {
  if (HRESULT hr = Op("SetUpdateList", List); plat::Failed(hr)) return hr;
  return Store(update_, List);
}

HRESULT RefreshSpecifier::GetUpdateList(host::IVarRefList** List) {
  if (HRESULT hr = Op("GetUpdateList"); plat::Failed(hr)) return hr;
  return Give(update_, List);
}

HRESULT RefreshSpecifier::SetWatchList(host::IVarRefList* List) {
  if (HRESULT hr = Op("SetWatchList", List); plat::Failed(hr)) return hr;
  return Store(watch_, List);
}

HRESULT RefreshSpecifier::GetWatchList(host::IVarRefList** List) {
  if (HRESULT hr = Op("GetWatchList"); plat::Failed(hr)) return hr;
  return Give(watch_, List);
}

void RefreshSpecifier::DumpOwn(json& out) const {
  if (update_) out["UpdateList"] = DumpObject(update_.Get());
  if (watch_) out["WatchList"] = DumpObject(watch_.Get());
}

MethodAttrs::MethodAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "MethodAttrs", host::ItemKind::METHOD),
      classes_(plat::Make<MethodClassSet>(rec, "MethodClassSet", host::kMethodClassCount)) {}

HRESULT MethodAttrs::SetLabel(Bstr Text) {
  if (HRESULT hr = Op("SetLabel", Text); plat::Failed(hr)) return hr;
  label_ = std::move(Text);
  return plat::S_OK;
}

HRESULT MethodAttrs::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}

HRESULT MethodAttrs::GetClassSet(host::IMethodClassSet** Set) {
  if (HRESULT hr = Op("GetClassSet"); plat::Failed(hr)) return hr;
  return Give(classes_, Set);
}

void MethodAttrs::DumpOwn(json& out) const {
  if (!label_.IsNull()) out["Label"] = label_.Str();
  if (!help_.IsNull()) out["Help"] = help_.Str();
  if (Classes().Touched()) out["ClassSet"] = Classes().Dump();
}

}  // namespace refhost

namespace refhost {

template <class IAttrs>
json AttrsObject<IAttrs>::Dump() const {
  json out = json::object();
  out["ItemRef"] = DumpObject(ref_.Get());
  DumpOwn(out);
  return out;
}

template class AttrsObject<host::IVarAttrs>;
template class AttrsObject<host::IMethodAttrs>;
template class AttrsObject<host::ICmdAttrs>;
template class AttrsObject<host::IMenuAttrs>;
template class AttrsObject<host::ICollectionAttrs>;
template class AttrsObject<host::IArrayAttrs>;
template class AttrsObject<host::IUnitSpecifier>;
template class AttrsObject<host::IRefreshSpecifier>;

}  // namespace refhost
