/*
 * Stores the parts a command is described by and renders them as JSON. Setters go through the
 * shared Set helper, each to its own field, while the Add methods append or insert counted
 * pointers. Items hang in lists, lists in transactions, and transactions in their own list, so one
 * Dump of the outer list walks the whole tree through DumpObject. Response codes form a separate
 * list of the same shape.
 */
#include "refhost/commands.h"

#include <nlohmann/json.hpp>

#include "host/codes.h"

namespace refhost {

namespace {

// A null string dumps as JSON null, which keeps it apart from an empty one.
json Text(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

template <class T>
json DumpAll(const std::vector<ComPtr<T>>& objects) {
  json out = json::array();
  for (const auto& o : objects) out.push_back(DumpObject(o.Get()));
  return out;
}

}  // namespace

HRESULT DataItem::SetKind(std::int32_t& Kind) { return Set("SetKind", kind_, Kind); }
HRESULT DataItem::SetConstant(Variant Value) { return Set("SetConstant", constant_, Value); }
HRESULT DataItem::SetReference(host::IItemRef** Ref) { return Set("SetReference", reference_, Ref); }
HRESULT DataItem::SetMask(std::int32_t Mask) { return Set("SetMask", mask_, Mask); }
HRESULT DataItem::SetInfoQualifier(VariantBool Value) { return Set("SetInfoQualifier", info_, Value); }
HRESULT DataItem::SetIndexQualifier(VariantBool Value) { return Set("SetIndexQualifier", index_, Value); }
json DataItem::Dump() const {
  json out = json::object();
  if (kind_) {
    // Kinds 0 and 1 are shown by name; another number is shown as it stands, so 2 dumps as 2.
    out["Kind"] = *kind_ == 0 ? json("DATA_CONSTANT") : (*kind_ == 1 ? json("DATA_REFERENCE") : json(*kind_));
  }
  // An empty Variant counts as no constant, so setting an empty one dumps the same as setting
  // none.
  if (!constant_.IsEmpty()) out["Constant"] = Describe(Rec(), constant_);
  // Asks the mark, not the pointer: a reference that was set is listed even when it holds null.
  if (reference_.set) out["Reference"] = DumpObject(reference_.value.Get());
  if (mask_) out["Mask"] = *mask_;
  if (info_) out["InfoQualifier"] = *info_;
  if (index_) out["IndexQualifier"] = *index_;
  return out;
}

HRESULT DataItemList::Add(host::IDataItem** Item, std::int32_t& Before, std::int32_t& After) {
  if (HRESULT hr = Op("Add", Item ? *Item : nullptr, Before, After); platform::Failed(hr)) return hr;
  // Both pointers are checked before anything is stored, so Add puts no null into the list.
  if (Item == nullptr || *Item == nullptr) return platform::E_POINTER;
  std::size_t at = 0;
  // A position that InsertPosition rejects ends the call here with the list unchanged.
  if (HRESULT hr = InsertPosition(items_.size(), Before, After, at); platform::Failed(hr)) return hr;
  // A command's lists are filled from the last item to the first, each inserted in front.
  if (items_.capacity() == 0) items_.reserve(16);
  // The position must lie between 0 and the size, the size itself meaning the end. Adding c, b and
  // a, each at position 0, leaves a, b, c.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ComPtr<host::IDataItem>::Copy(*Item));
  return platform::S_OK;
}
json DataItemList::Dump() const { return DumpAll(items_); }

HRESULT Transaction::SetNumber(std::int32_t Number) { return Set("SetNumber", number_, Number); }
HRESULT Transaction::SetRequest(host::IDataItemList* Items) { return Set("SetRequest", request_, Items); }
HRESULT Transaction::SetReply(host::IDataItemList* Items) { return Set("SetReply", reply_, Items); }
HRESULT Transaction::GetRequest(host::IDataItemList** Items) { return Get("GetRequest", request_, Items); }
HRESULT Transaction::GetReply(host::IDataItemList** Items) { return Get("GetReply", reply_, Items); }
json Transaction::Dump() const {
  // A number never set dumps as null, since 0 is a number a transaction can have.
  return json{{"Number", number_ ? json(*number_) : json(nullptr)},
              {"Request", DumpObject(request_.Get())},
              {"Reply", DumpObject(reply_.Get())}};
}

HRESULT TransactionList::Add(host::ITransaction** Transaction) {
  if (HRESULT hr = Op("Add", Transaction ? *Transaction : nullptr); platform::Failed(hr)) return hr;
  if (Transaction == nullptr || *Transaction == nullptr) return platform::E_POINTER;
  transactions_.push_back(ComPtr<host::ITransaction>::Copy(*Transaction));
  return platform::S_OK;
}
json TransactionList::Dump() const { return DumpAll(transactions_); }

HRESULT ResponseCode::SetValue(std::int32_t Value) { return Set("SetValue", value_, Value); }
HRESULT ResponseCode::SetType(std::int32_t Type) { return Set("SetType", type_, Type); }
HRESULT ResponseCode::SetDescription(Bstr Text) { return Set("SetDescription", description_, std::move(Text)); }
HRESULT ResponseCode::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }
json ResponseCode::Dump() const {
  json type = nullptr;
  // The bounds guard the lookup in the table of names: types 0 to 6 give a name, while 7 or -1
  // falls through and is dumped as the number.
  if (type_ && *type_ >= 0 && *type_ < 7) type = std::string(host::kResponseCodeTypeNames[*type_]);
  else if (type_) type = *type_;
  return json{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Type", type},
              {"Description", Text(description_)}, {"Help", Text(help_)}};
}

HRESULT ResponseCodeList::Add(host::IResponseCode** Code) {
  if (HRESULT hr = Op("Add", Code ? *Code : nullptr); platform::Failed(hr)) return hr;
  if (Code == nullptr || *Code == nullptr) return platform::E_POINTER;
  if (codes_.capacity() == 0) codes_.reserve(16);  // a command has a dozen codes or so
  codes_.push_back(ComPtr<host::IResponseCode>::Copy(*Code));
  return platform::S_OK;
}
json ResponseCodeList::Dump() const { return DumpAll(codes_); }

}  // namespace refhost
