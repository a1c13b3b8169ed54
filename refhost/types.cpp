#include "refhost/types.h"

#include <nlohmann/json.hpp>

#include "refhost/attrs.h"
#include "host/codes.h"

namespace refhost {

namespace {

json Text(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

json OptionalBool(const std::optional<bool>& b) { return b ? json(*b) : json(nullptr); }

std::string VariantText(Recorder& rec, const Variant& v) { return Describe(rec, v); }

template <class T>
void Store(std::vector<VarType::Keyed>& list, std::int32_t key, ComPtr<T> object) {
  ComPtr<plat::IUnknown> unknown;
  (void)object.As(unknown);
  for (auto& k : list) {
    if (k.key == key) {
      k.object = unknown;
      return;
    }
  }
  list.push_back({key, unknown});
}

}  // namespace

// ---- EnumEntry ------------------------------------------------------------------------------

HRESULT EnumEntry::SetValue(std::int16_t Value) {
  if (HRESULT hr = Op("SetValue", Value); plat::Failed(hr)) return hr;
  value_ = Value;
  return plat::S_OK;
}
HRESULT EnumEntry::SetDescription(Bstr Text) {
  if (HRESULT hr = Op("SetDescription", Text); plat::Failed(hr)) return hr;
  description_ = std::move(Text);
  return plat::S_OK;
}
HRESULT EnumEntry::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}
HRESULT EnumEntry::GetDescription(Bstr* Text) {
  if (HRESULT hr = Op("GetDescription"); plat::Failed(hr)) return hr;
  if (Text == nullptr) return plat::E_POINTER;
  *Text = description_;
  return plat::S_OK;
}
json EnumEntry::Dump() const {
  return json{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Description", Text(description_)},
              {"Help", Text(help_)}};
}

// ---- OutputClass, OutputClassList -----------------------------------------------------------

HRESULT OutputClass::SetKind(std::int32_t Kind) {
  if (HRESULT hr = Op("SetKind", Kind); plat::Failed(hr)) return hr;
  kind_ = Kind;
  return plat::S_OK;
}
HRESULT OutputClass::SetFlag(std::int32_t& Index, VbBool Value) {
  if (HRESULT hr = Op("SetFlag", Index, BoolArg{Value}); plat::Failed(hr)) return hr;
  if (Index < 0 || Index > 1) return plat::E_INVALIDARG;
  flags_[static_cast<std::size_t>(Index)] = Value != 0;
  return plat::S_OK;
}
json OutputClass::Dump() const {
  json kind = nullptr;
  if (kind_ && *kind_ >= 0 && *kind_ < 4) kind = std::string(host::kOutputClassKindNames[*kind_]);
  else if (kind_) kind = *kind_;
  return json{{"Kind", kind}, {"MANUAL", OptionalBool(flags_[0])}, {"BAD", OptionalBool(flags_[1])}};
}

HRESULT OutputClassList::Add(host::IOutputClass** Class) {
  if (HRESULT hr = Op("Add", Class ? *Class : nullptr); plat::Failed(hr)) return hr;
  if (Class == nullptr || *Class == nullptr) return plat::E_POINTER;
  classes_.push_back(ComPtr<host::IOutputClass>::Copy(*Class));
  return plat::S_OK;
}
json OutputClassList::Dump() const {
  json out = json::array();
  for (const auto& c : classes_) out.push_back(DumpObject(c.Get()));
  return out;
}

// ---- BitEnumStatus, BitEnumEntry ------------------------------------------------------------

HRESULT BitEnumStatus::SetOutputClasses(host::IOutputClassList* Classes) {
  if (HRESULT hr = Op("SetOutputClasses", Classes); plat::Failed(hr)) return hr;
  outputs_ = ComPtr<host::IOutputClassList>::Copy(Classes);
  return plat::S_OK;
}
HRESULT BitEnumStatus::GetOutputClasses(host::IOutputClassList** Classes) {
  if (HRESULT hr = Op("GetOutputClasses"); plat::Failed(hr)) return hr;
  return Give(outputs_, Classes);
}
HRESULT BitEnumStatus::SetStatusClass(std::int32_t& Index, VbBool Value) {
  if (HRESULT hr = Op("SetStatusClass", Index, BoolArg{Value}); plat::Failed(hr)) return hr;
  if (Index < 0 || Index >= host::kStatusClassCount) return plat::E_INVALIDARG;
  classes_[static_cast<std::size_t>(Index)] = Value != 0;
  return plat::S_OK;
}
json BitEnumStatus::Dump() const {
  json set = json::array();
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    if (classes_[i] && *classes_[i]) set.push_back(std::string(host::kStatusClassNames[i]));
  }
  return json{{"StatusClasses", set}, {"OutputClasses", DumpObject(outputs_.Get())}};
}

HRESULT BitEnumEntry::SetValue(std::int32_t Value) {
  if (HRESULT hr = Op("SetValue", Value); plat::Failed(hr)) return hr;
  value_ = Value;
  return plat::S_OK;
}
HRESULT BitEnumEntry::SetDescription(Bstr Text) {
  if (HRESULT hr = Op("SetDescription", Text); plat::Failed(hr)) return hr;
  description_ = std::move(Text);
  return plat::S_OK;
}
HRESULT BitEnumEntry::SetHelp(Bstr Text) {
  if (HRESULT hr = Op("SetHelp", Text); plat::Failed(hr)) return hr;
  help_ = std::move(Text);
  return plat::S_OK;
}
HRESULT BitEnumEntry::SetAction(host::IItemRef* Action) {
  if (HRESULT hr = Op("SetAction", Action); plat::Failed(hr)) return hr;
  actionSet_ = true;
  action_ = ComPtr<host::IItemRef>::Copy(Action);
  return plat::S_OK;
}
HRESULT BitEnumEntry::SetClassSet(host::IClassSet* Set) {
  if (HRESULT hr = Op("SetClassSet", Set); plat::Failed(hr)) return hr;
  classSetSet_ = true;
  classSet_ = ComPtr<host::IClassSet>::Copy(Set);
  return plat::S_OK;
}
HRESULT BitEnumEntry::SetStatus(host::IBitEnumStatus* Status) {
  if (HRESULT hr = Op("SetStatus", Status); plat::Failed(hr)) return hr;
  statusSet_ = true;
  status_ = ComPtr<host::IBitEnumStatus>::Copy(Status);
  return plat::S_OK;
}
HRESULT BitEnumEntry::GetStatus(host::IBitEnumStatus** Status) {
  if (HRESULT hr = Op("GetStatus"); plat::Failed(hr)) return hr;
  return Give(status_, Status);
}
json BitEnumEntry::Dump() const {
  json out{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Description", Text(description_)},
           {"Help", Text(help_)}};
  if (actionSet_) out["Action"] = DumpObject(action_.Get());
  if (classSetSet_) out["ClassSet"] = DumpObject(classSet_.Get());
  if (statusSet_) out["Status"] = DumpObject(status_.Get());
  return out;
}

// ---- ValueList ------------------------------------------------------------------------------

HRESULT ValueList::Add(Variant& Value) {
  if (HRESULT hr = Op("Add", Value); plat::Failed(hr)) return hr;
  values_.push_back(Value.Deref());
  return plat::S_OK;
}
json ValueList::Dump() const {
  json out = json::array();
  for (const auto& v : values_) out.push_back(VariantText(Rec(), v));
  return out;
}

// ---- VarType --------------------------------------------------------------------------------

HRESULT VarType::SetTypeCode(std::int32_t& Code) {
  if (HRESULT hr = Op("SetTypeCode", Code); plat::Failed(hr)) return hr;
  code_ = Code;
  return plat::S_OK;
}
HRESULT VarType::SetSize(std::int16_t& Size) {
  if (HRESULT hr = Op("SetSize", Size); plat::Failed(hr)) return hr;
  size_ = Size;
  return plat::S_OK;
}
HRESULT VarType::SetScalingFactor(Variant& Factor) {
  if (HRESULT hr = Op("SetScalingFactor", Factor); plat::Failed(hr)) return hr;
  scaling_ = Factor.Deref();
  return plat::S_OK;
}
HRESULT VarType::SetDisplayFormat(Bstr& Format) {
  if (HRESULT hr = Op("SetDisplayFormat", Format); plat::Failed(hr)) return hr;
  display_ = Format;
  return plat::S_OK;
}
HRESULT VarType::SetEditFormat(Bstr& Format) {
  if (HRESULT hr = Op("SetEditFormat", Format); plat::Failed(hr)) return hr;
  edit_ = Format;
  return plat::S_OK;
}
HRESULT VarType::SetReserved(std::int16_t& Value) {
  if (HRESULT hr = Op("SetReserved", Value); plat::Failed(hr)) return hr;
  reserved_ = Value;
  return plat::S_OK;
}
HRESULT VarType::SetMinValue(std::int32_t& Range, Variant& Value) {
  if (HRESULT hr = Op("SetMinValue", Range, Value); plat::Failed(hr)) return hr;
  min_[Range] = Value.Deref();
  return plat::S_OK;
}
HRESULT VarType::SetMaxValue(std::int32_t& Range, Variant& Value) {
  if (HRESULT hr = Op("SetMaxValue", Range, Value); plat::Failed(hr)) return hr;
  max_[Range] = Value.Deref();
  return plat::S_OK;
}
HRESULT VarType::SetLargestEnumValue(std::int32_t& Value) {
  if (HRESULT hr = Op("SetLargestEnumValue", Value); plat::Failed(hr)) return hr;
  largestEnum_ = Value;
  return plat::S_OK;
}
HRESULT VarType::SetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) {
  if (HRESULT hr = Op("SetEnumEntry", Value, Entry ? *Entry : nullptr); plat::Failed(hr)) return hr;
  if (Entry == nullptr || *Entry == nullptr) return plat::E_POINTER;
  Store(enums_, Value, ComPtr<host::IEnumEntry>::Copy(*Entry));
  return plat::S_OK;
}
HRESULT VarType::GetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) {
  if (HRESULT hr = Op("GetEnumEntry", Value); plat::Failed(hr)) return hr;
  if (Entry == nullptr) return plat::E_POINTER;
  *Entry = nullptr;
  for (const auto& k : enums_) {
    if (k.key == Value) return k.object->QueryInterface(host::IEnumEntry::iid, reinterpret_cast<void**>(Entry));
  }
  return plat::S_OK;
}
HRESULT VarType::SetLargestBitValue(std::int32_t& Value) {
  if (HRESULT hr = Op("SetLargestBitValue", Value); plat::Failed(hr)) return hr;
  largestBit_ = Value;
  return plat::S_OK;
}
HRESULT VarType::SetBitEnumEntry(std::int32_t Value, host::IBitEnumEntry** Entry) {
  if (HRESULT hr = Op("SetBitEnumEntry", Value, Entry ? *Entry : nullptr); plat::Failed(hr)) return hr;
  if (Entry == nullptr || *Entry == nullptr) return plat::E_POINTER;
  Store(bits_, Value, ComPtr<host::IBitEnumEntry>::Copy(*Entry));
  return plat::S_OK;
}
HRESULT VarType::SetIndexedArray(host::IArrayAttrs** Array) {
  if (HRESULT hr = Op("SetIndexedArray", Array ? *Array : nullptr); plat::Failed(hr)) return hr;
  if (Array == nullptr) return plat::E_POINTER;
  array_ = ComPtr<host::IArrayAttrs>::Copy(*Array);
  return plat::S_OK;
}
HRESULT VarType::GetIndexedArray(host::IArrayAttrs** Array) {
  if (HRESULT hr = Op("GetIndexedArray"); plat::Failed(hr)) return hr;
  return Give(array_, Array);
}
HRESULT VarType::SetValidIndexes(host::IValueList** Indexes) {
  if (HRESULT hr = Op("SetValidIndexes", Indexes ? *Indexes : nullptr); plat::Failed(hr)) return hr;
  if (Indexes == nullptr) return plat::E_POINTER;
  valid_ = ComPtr<host::IValueList>::Copy(*Indexes);
  return plat::S_OK;
}
HRESULT VarType::GetValidIndexes(host::IValueList** Indexes) {
  if (HRESULT hr = Op("GetValidIndexes"); plat::Failed(hr)) return hr;
  return Give(valid_, Indexes);
}

void VarType::PutEnumEntry(std::int32_t value, ComPtr<host::IEnumEntry> entry) { Store(enums_, value, std::move(entry)); }

json VarType::Dump() const {
  json out = json::object();
  if (code_) {
    const auto name = host::VarTypeCodeName(*code_);
    out["TypeCode"] = name.empty() ? json(*code_) : json(std::string(name));
  }
  if (size_) out["Size"] = *size_;
  if (!scaling_.IsEmpty()) out["ScalingFactor"] = VariantText(Rec(), scaling_);
  if (!display_.IsNull()) out["DisplayFormat"] = display_.Str();
  if (!edit_.IsNull()) out["EditFormat"] = edit_.Str();
  if (reserved_) out["Reserved"] = *reserved_;
  auto limits = [this](const std::map<std::int32_t, Variant>& m) {
    json j = json::object();
    for (const auto& [range, v] : m) j[std::to_string(range)] = VariantText(Rec(), v);
    return j;
  };
  if (!min_.empty()) out["MinValue"] = limits(min_);
  if (!max_.empty()) out["MaxValue"] = limits(max_);
  if (largestEnum_) out["LargestEnumValue"] = *largestEnum_;
  if (!enums_.empty()) {
    json entries = json::array();
    for (const auto& k : enums_) entries.push_back(DumpObject(k.object.Get()));
    out["EnumEntries"] = entries;
  }
  if (largestBit_) out["LargestBitValue"] = *largestBit_;
  if (!bits_.empty()) {
    json entries = json::array();
    for (const auto& k : bits_) entries.push_back(DumpObject(k.object.Get()));
    out["BitEnumEntries"] = entries;
  }
  if (array_) {
    const auto* item = Impl<HostItem>(static_cast<plat::IUnknown*>(array_.Get()));
    out["IndexedArray"] = item ? json(item->ItemName().Str()) : json("object");
  }
  if (valid_) out["ValidIndexes"] = DumpObject(valid_.Get());
  return out;
}

}  // namespace refhost
