/*
 * Carries out the calls that fill and read the type objects, and turns each object's state into
 * JSON. Most methods hand the operation's name and a field to the inherited Set, SetAt or Get;
 * those that work on lists call Op themselves and return its failure before they touch the list.
 * The objects form a tree: a variable type holds keyed entries, a bit entry can hold a status, and
 * a status can hold a list of output classes. Dump follows that tree through DumpObject, so a
 * parent's JSON contains that of its children.
 */
#include "refhost/types.h"

#include <nlohmann/json.hpp>

#include "refhost/attrs.h"
#include "host/codes.h"

namespace refhost {

namespace {

// A null string and an empty one stay distinct in the dump: null gives JSON null, empty gives "".
json Text(const Bstr& s) { return s.IsNull() ? json(nullptr) : json(s.Str()); }

// Keeps three states apart: a flag never set gives null, while false stays false.
json OptionalBool(const std::optional<bool>& b) { return b ? json(*b) : json(nullptr); }

std::string VariantText(Recorder& rec, const Variant& v) { return Describe(rec, v); }

// Finds the key by a linear search and swaps the object in place, so a replaced entry keeps its
// position: storing keys 5, 2 and then 5 again leaves the order 5, 2 with the newer object under
// 5.
template <class T>
void Store(std::vector<VarType::Keyed>& list, std::int32_t key, ComPtr<T> object) {
  // Entries are held as IUnknown so that enumeration and bit entries can share one list type.
  ComPtr<platform::IUnknown> unknown;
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

HRESULT EnumEntry::SetValue(std::int16_t Value) { return Set("SetValue", value_, Value); }
HRESULT EnumEntry::SetDescription(Bstr Text) { return Set("SetDescription", description_, std::move(Text)); }
HRESULT EnumEntry::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }
HRESULT EnumEntry::GetDescription(Bstr* Text) { return Get("GetDescription", description_, Text); }
// All three keys are present even when nothing was set, with null for what is missing.
json EnumEntry::Dump() const {
  return json{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Description", Text(description_)},
              {"Help", Text(help_)}};
}

// ---- OutputClass, OutputClassList -----------------------------------------------------------

HRESULT OutputClass::SetKind(std::int32_t Kind) { return Set("SetKind", kind_, Kind); }
// Index 0 is the flag dumped as MANUAL, index 1 the one dumped as BAD.
HRESULT OutputClass::SetFlag(std::int32_t& Index, VariantBool Value) { return SetAt("SetFlag", flags_, Index, Value); }
json OutputClass::Dump() const {
  json kind = nullptr;
  // The bounds guard the name table: kinds 0 to 3 are dumped by name, while a kind such as 7 falls
  // to the next branch and appears as its number.
  if (kind_ && *kind_ >= 0 && *kind_ < 4) kind = std::string(host::kOutputClassKindNames[*kind_]);
  else if (kind_) kind = *kind_;
  return json{{"Kind", kind}, {"MANUAL", OptionalBool(flags_[0])}, {"BAD", OptionalBool(flags_[1])}};
}

HRESULT OutputClassList::Add(host::IOutputClass** Class) {
  // Op runs before the pointer check, so it is called for a null argument too, with nullptr
  // standing for the missing object.
  if (HRESULT hr = Op("Add", Class ? *Class : nullptr); platform::Failed(hr)) return hr;
  if (Class == nullptr || *Class == nullptr) return platform::E_POINTER;
  // There is no test for duplicates: a class added twice is listed twice, in the order of the
  // calls.
  classes_.push_back(ComPtr<host::IOutputClass>::Copy(*Class));
  return platform::S_OK;
}
json OutputClassList::Dump() const {
  json out = json::array();
  for (const auto& c : classes_) out.push_back(DumpObject(c.Get()));
  return out;
}

// ---- BitEnumStatus, BitEnumEntry ------------------------------------------------------------

HRESULT BitEnumStatus::SetOutputClasses(host::IOutputClassList* Classes) {
  return Set("SetOutputClasses", outputs_, Classes);
}
HRESULT BitEnumStatus::GetOutputClasses(host::IOutputClassList** Classes) {
  return Get("GetOutputClasses", outputs_, Classes);
}
HRESULT BitEnumStatus::SetStatusClass(std::int32_t& Index, VariantBool Value) {
  return SetAt("SetStatusClass", classes_, Index, Value);
}
json BitEnumStatus::Dump() const {
  json set = json::array();
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    // Lists the names of flags that are true; one set to false and one never set look the same
    // here. The name table shares the index with the flags, so the two must stay in the same
    // order.
    if (classes_[i] && *classes_[i]) set.push_back(std::string(host::kStatusClassNames[i]));
  }
  return json{{"StatusClasses", set}, {"OutputClasses", DumpObject(outputs_.Get())}};
}

HRESULT BitEnumEntry::SetValue(std::int32_t Value) { return Set("SetValue", value_, Value); }
HRESULT BitEnumEntry::SetDescription(Bstr Text) { return Set("SetDescription", description_, std::move(Text)); }
HRESULT BitEnumEntry::SetHelp(Bstr Text) { return Set("SetHelp", help_, std::move(Text)); }
HRESULT BitEnumEntry::SetAction(host::IItemRef* Action) { return Set("SetAction", action_, Action); }
// The parameter named Set hides the inherited method, so the call needs this->.
HRESULT BitEnumEntry::SetClassSet(host::IClassSet* Set) { return this->Set("SetClassSet", classSet_, Set); }
HRESULT BitEnumEntry::SetStatus(host::IBitEnumStatus* Status) { return Set("SetStatus", status_, Status); }
// Passes the pointer inside the marked field, so the caller receives the status but not whether it
// was ever set.
HRESULT BitEnumEntry::GetStatus(host::IBitEnumStatus** Status) { return Get("GetStatus", status_.value, Status); }
json BitEnumEntry::Dump() const {
  json out{{"Value", value_ ? json(*value_) : json(nullptr)}, {"Description", Text(description_)},
           {"Help", Text(help_)}};
  // These three keys depend on the mark, not on the pointer: a field that is marked but holds null
  // still gets its key.
  if (action_.set) out["Action"] = DumpObject(action_.value.Get());
  if (classSet_.set) out["ClassSet"] = DumpObject(classSet_.value.Get());
  if (status_.set) out["Status"] = DumpObject(status_.value.Get());
  return out;
}

// ---- ValueList ------------------------------------------------------------------------------

HRESULT ValueList::Add(Variant& Value) {
  if (HRESULT hr = Op("Add", Value); platform::Failed(hr)) return hr;
  // Stores what Deref gives rather than the argument, so the list does not hold on to a
  // by-reference variant.
  values_.push_back(Value.Deref());
  return platform::S_OK;
}
json ValueList::Dump() const {
  json out = json::array();
  for (const auto& v : values_) out.push_back(VariantText(Rec(), v));
  return out;
}

// ---- VarType --------------------------------------------------------------------------------

HRESULT VarType::SetTypeCode(std::int32_t& Code) { return Set("SetTypeCode", code_, Code); }
HRESULT VarType::SetSize(std::int16_t& Size) { return Set("SetSize", size_, Size); }
HRESULT VarType::SetScalingFactor(Variant& Factor) { return Set("SetScalingFactor", scaling_, Factor); }
HRESULT VarType::SetDisplayFormat(Bstr& Format) { return Set("SetDisplayFormat", display_, Format); }
HRESULT VarType::SetEditFormat(Bstr& Format) { return Set("SetEditFormat", edit_, Format); }
HRESULT VarType::SetReserved(std::int16_t& Value) { return Set("SetReserved", reserved_, Value); }
HRESULT VarType::SetMinValue(std::int32_t& Range, Variant& Value) { return SetAt("SetMinValue", min_, Range, Value); }
HRESULT VarType::SetMaxValue(std::int32_t& Range, Variant& Value) { return SetAt("SetMaxValue", max_, Range, Value); }
HRESULT VarType::SetLargestEnumValue(std::int32_t& Value) { return Set("SetLargestEnumValue", largestEnum_, Value); }
// Shared by the enumeration and bit setters, which differ in the operation's name and the list. Op
// comes first, then the null check, and the list changes after both have passed.
template <class I>
HRESULT VarType::SetEntry(platform::Literal op, std::vector<Keyed>& list, std::int32_t value, I** entry) {
  if (HRESULT hr = Op(op, value, entry ? *entry : nullptr); platform::Failed(hr)) return hr;
  if (entry == nullptr || *entry == nullptr) return platform::E_POINTER;
  Store(list, value, ComPtr<I>::Copy(*entry));
  return platform::S_OK;
}
HRESULT VarType::SetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) {
  return SetEntry("SetEnumEntry", enums_, Value, Entry);
}
HRESULT VarType::GetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) {
  if (HRESULT hr = Op("GetEnumEntry", Value); platform::Failed(hr)) return hr;
  if (Entry == nullptr) return platform::E_POINTER;
  *Entry = nullptr;
  // The stored pointer is an IUnknown, so the typed interface comes from QueryInterface, which
  // also gives the caller a reference to release.
  for (const auto& k : enums_) {
    if (k.key == Value) return k.object->QueryInterface(host::IEnumEntry::iid, reinterpret_cast<void**>(Entry));
  }
  // An unknown value is a success with a null entry, so callers must test the pointer as well as
  // the result.
  return platform::S_OK;
}
HRESULT VarType::SetLargestBitValue(std::int32_t& Value) { return Set("SetLargestBitValue", largestBit_, Value); }
HRESULT VarType::SetBitEnumEntry(std::int32_t Value, host::IBitEnumEntry** Entry) {
  return SetEntry("SetBitEnumEntry", bits_, Value, Entry);
}
HRESULT VarType::SetIndexedArray(host::IArrayAttrs** Array) { return Set("SetIndexedArray", array_, Array); }
HRESULT VarType::GetIndexedArray(host::IArrayAttrs** Array) { return Get("GetIndexedArray", array_, Array); }
HRESULT VarType::SetValidIndexes(host::IValueList** Indexes) { return Set("SetValidIndexes", valid_, Indexes); }
HRESULT VarType::GetValidIndexes(host::IValueList** Indexes) { return Get("GetValidIndexes", valid_, Indexes); }

// Goes straight to Store, without Op or a null check. The entry must not be null, because
// GetEnumEntry calls through the stored pointer.
void VarType::PutEnumEntry(std::int32_t value, ComPtr<host::IEnumEntry> entry) { Store(enums_, value, std::move(entry)); }

// Unlike the entries' dumps, this one leaves out fields that were never set instead of writing
// null.
json VarType::Dump() const {
  json out = json::object();
  if (code_) {
    const auto name = host::VarTypeCodeName(*code_);
    // A code without a name is dumped as its number.
    out["TypeCode"] = name.empty() ? json(*code_) : json(std::string(name));
  }
  if (size_) out["Size"] = *size_;
  if (!scaling_.IsEmpty()) out["ScalingFactor"] = VariantText(Rec(), scaling_);
  if (!display_.IsNull()) out["DisplayFormat"] = display_.Str();
  if (!edit_.IsNull()) out["EditFormat"] = edit_.Str();
  if (reserved_) out["Reserved"] = *reserved_;
  // JSON object keys are strings, so range 1 becomes "1".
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
    // The key an entry is stored under is not written; the dump shows the entry's own fields.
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
    // An array that is a host item is shown by name rather than dumped in full; another
    // implementation gives the word "object".
    const auto* item = Impl<HostItem>(static_cast<platform::IUnknown*>(array_.Get()));
    out["IndexedArray"] = item ? json(item->ItemName().Str()) : json("object");
  }
  if (valid_) out["ValidIndexes"] = DumpObject(valid_.Get());
  return out;
}

}  // namespace refhost
