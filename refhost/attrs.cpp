#include "refhost/attrs.h"

#include "server/host/codes.h"

namespace refhost {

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
  if (!value_.IsEmpty()) out["Value"] = Describe(Rec(), value_);
}

CmdAttrs::CmdAttrs(std::shared_ptr<Recorder> rec)
    : AttrsObject(rec, "CmdAttrs", host::ItemKind::COMMAND), transactions_(plat::Make<TransactionList>(rec)) {}

HRESULT CmdAttrs::SetNumber(std::int32_t Number) {
  if (HRESULT hr = Op("SetNumber", Number); plat::Failed(hr)) return hr;
  number_ = Number;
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

void CollectionAttrs::DumpOwn(json& out) const {
  if (members_.empty()) return;
  json members = json::array();
  for (const auto& m : members_) members.push_back(json{{"Name", m.name}, {"Reference", DumpObject(m.ref.Get())}});
  out["Members"] = members;
}

HRESULT ArrayAttrs::GetElements(host::IArrayElementList** Elements) {
  if (HRESULT hr = Op("GetElements"); plat::Failed(hr)) return hr;
  return Give(elements_, Elements);
}

void ArrayAttrs::DumpOwn(json& out) const {
  if (elements_) out["Elements"] = DumpObject(elements_.Get());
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
