#include "refhost/commands.h"

#include <nlohmann/json.hpp>

#include "host/codes.h"

namespace refhost {

namespace {

json Text(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

template <class T>
json DumpAll(const std::vector<ComPtr<T>>& objects) {
  json out = json::array();
  for (const auto& o : objects) out.push_back(DumpObject(o.Get()));
  return out;
}

}  // namespace

HRESULT DataItem::SetKind(std::int32_t& Kind) {
  if (HRESULT hr = Op("SetKind", Kind); plat::Failed(hr)) return hr;
  kind_ = Kind;
  return plat::S_OK;
}
HRESULT DataItem::SetConstant(Variant Value) {
  if (HRESULT hr = Op("SetConstant", Value); plat::Failed(hr)) return hr;
  constant_ = Value.Deref();
  return plat::S_OK;
}
HRESULT DataItem::SetReference(host::IItemRef** Ref) {
  if (HRESULT hr = Op("SetReference", Ref ? *Ref : nullptr); plat::Failed(hr)) return hr;
  if (Ref == nullptr) return plat::E_POINTER;
  referenceSet_ = true;
  reference_ = ComPtr<host::IItemRef>::Copy(*Ref);
  return plat::S_OK;
}
HRESULT DataItem::SetMask(std::int32_t Mask) {
  if (HRESULT hr = Op("SetMask", Mask); plat::Failed(hr)) return hr;
  mask_ = Mask;
  return plat::S_OK;
}
HRESULT DataItem::SetInfoQualifier(VbBool Value) {
  if (HRESULT hr = Op("SetInfoQualifier", BoolArg{Value}); plat::Failed(hr)) return hr;
  info_ = Value != 0;
  return plat::S_OK;
}
HRESULT DataItem::SetIndexQualifier(VbBool Value) {
  if (HRESULT hr = Op("SetIndexQualifier", BoolArg{Value}); plat::Failed(hr)) return hr;
  index_ = Value != 0;
  return plat::S_OK;
}
json DataItem::Dump() const {
  json out = json::object();
  if (kind_) {
    out["Kind"] = *kind_ == 0 ? json("DATA_CONSTANT") : (*kind_ == 1 ? json("DATA_REFERENCE") : json(*kind_));
  }
  if (!constant_.IsEmpty()) out["Constant"] = Describe(Rec(), constant_);
  if (referenceSet_) out["Reference"] = DumpObject(reference_.Get());
  if (mask_) out["Mask"] = *mask_;
  if (info_) out["InfoQualifier"] = *info_;
  if (index_) out["IndexQualifier"] = *index_;
  return out;
}

HRESULT DataItemList::Add(host::IDataItem** Item, std::int32_t& Before, std::int32_t& After) {
  if (HRESULT hr = Op("Add", Item ? *Item : nullptr, Before, After); plat::Failed(hr)) return hr;
  if (Item == nullptr || *Item == nullptr) return plat::E_POINTER;
  std::size_t at = 0;
  if (HRESULT hr = InsertPosition(items_.size(), Before, After, at); plat::Failed(hr)) return hr;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ComPtr<host::IDataItem>::Copy(*Item));
  return plat::S_OK;
}
json DataItemList::Dump() const { return DumpAll(items_); }

HRESULT Transaction::SetNumber(std::int32_t Number) {
  if (HRESULT hr = Op("SetNumber", Number); plat::Failed(hr)) return hr;
  number_ = Number;
  return plat::S_OK;
}
HRESULT Transaction::SetRequest(host::IDataItemList* Items) {
  if (HRESULT hr = Op("SetRequest", Items); plat::Failed(hr)) return hr;
  request_ = ComPtr<host::IDataItemList>::Copy(Items);
  return plat::S_OK;
}
HRESULT Transaction::SetReply(host::IDataItemList* Items) {
  if (HRESULT hr = Op("SetReply", Items); plat::Failed(hr)) return hr;
  reply_ = ComPtr<host::IDataItemList>::Copy(Items);
  return plat::S_OK;
}
HRESULT Transaction::GetRequest(host::IDataItemList** Items) {
  if (HRESULT hr = Op("GetRequest"); plat::Failed(hr)) return hr;
  return Give(request_, Items);
}
HRESULT Transaction::GetReply(host::IDataItemList** Items) {
  if (HRESULT hr = Op("GetReply"); plat::Failed(hr)) return hr;
  return Give(reply_, Items);
}
json Transaction::Dump() const {
  return json{{"Number", number_ ? json(*number_) : json(nullptr)},
              {"Request", DumpObject(request_.Get())},
              {"Reply", DumpObject(reply_.Get())}};
}

HRESULT TransactionList::Add(host::ITransaction** Transaction) {
  if (HRESULT hr = Op("Add", Transaction ? *Transaction : nullptr); plat::Failed(hr)) return hr;
  if (Transaction == nullptr || *Transaction == nullptr) return plat::E_POINTER;
  transactions_.push_back(ComPtr<host::ITransaction>::Copy(*Transaction));
  return plat::S_OK;
}
json TransactionList::Dump() const { return DumpAll(transactions_); }

HRESULT ResponseCode::SetValue(std::int32_t Value) {
  if (HRESULT hr = Op("SetValue", Value); plat::Failed(hr)) return hr;
  value_ = Value;
  return plat::S_OK;
}
HRESULT ResponseCode::SetType(std::int32_t Type) {
  if (HRESULT hr = Op("SetType", Type); plat::Failed(hr)) return hr;
  type_ = Type;
  return plat::S_OK;
}
HRESULT ResponseCode::SetDescription(Bstr Text) {
  if (HRESULT hr = Op("SetDescription", Text); plat::Failed(hr)) return hr;
  description_ = std::move(Text);
  return plat::S_OK;
}
HRESULT ResponseCode::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}
json ResponseCode::Dump() const {
  json type = nullptr;
  if (type_ && *type_ >= 0 && *type_ < 7) type = std::string(host::kResponseCodeTypeNames[*type_]);
  else if (type_) type = *type_;
  return json{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Type", type},
              {"Description", Text(description_)}, {"Help", Text(help_)}};
}

HRESULT ResponseCodeList::Add(host::IResponseCode** Code) {
  if (HRESULT hr = Op("Add", Code ? *Code : nullptr); plat::Failed(hr)) return hr;
  if (Code == nullptr || *Code == nullptr) return plat::E_POINTER;
  codes_.push_back(ComPtr<host::IResponseCode>::Copy(*Code));
  return plat::S_OK;
}
json ResponseCodeList::Dump() const { return DumpAll(codes_); }

}  // namespace refhost
