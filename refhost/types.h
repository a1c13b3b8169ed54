// Type objects and what hangs from them: enumeration entries, bit entries with their status
// objects and output classes, and valid-index lists.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "refhost/object.h"
#include "host/attrs.h"

namespace refhost {

// One value of an enumeration with its texts. It can be filled in two ways: through the interface
// methods, which go by the inherited Set, or through Assign, which writes the fields directly.
class EnumEntry final : public HostObject<host::IEnumEntry> {
 public:
  explicit EnumEntry(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "EnumEntry") {}
  HRESULT SetValue(std::int16_t Value) override;
  HRESULT SetDescription(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT GetDescription(Bstr* Text) override;

  // Host side, for fixtures.
  void Assign(std::int16_t value, Bstr description, Bstr help) {
    value_ = value;
    description_ = std::move(description);
    help_ = std::move(help);
  }
  // Empty until a value is given, which keeps an unset entry apart from one whose value is 0.
  std::optional<std::int16_t> Value() const { return value_; }
  const Bstr& Description() const { return description_; }
  const Bstr& HelpText() const { return help_; }
  json Dump() const override;

 private:
  std::optional<std::int16_t> value_;
  Bstr description_;
  Bstr help_;
};

// A kind with two flags, each of which may be unset. Instances are collected in an
// OutputClassList.
class OutputClass final : public HostObject<host::IOutputClass> {
 public:
  explicit OutputClass(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "OutputClass") {}
  HRESULT SetKind(std::int32_t Kind) override;
  HRESULT SetFlag(std::int32_t& Index, VariantBool Value) override;

  std::optional<std::int32_t> Kind() const { return kind_; }
  // In index order, the flags Dump calls MANUAL and BAD; an empty optional means the flag was
  // never set.
  const std::array<std::optional<bool>, 2>& Flags() const { return flags_; }
  json Dump() const override;

 private:
  // Stays a plain number rather than an enumeration, so Dump can still show one outside the named
  // kinds.
  std::optional<std::int32_t> kind_;
  std::array<std::optional<bool>, 2> flags_;
};

// Grows by Add alone: nothing here removes, replaces or reorders a class.
class OutputClassList final : public HostObject<host::IOutputClassList> {
 public:
  explicit OutputClassList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "OutputClassList") {}
  HRESULT Add(host::IOutputClass** Class) override;
  // Refers to the live list, so a later Add can invalidate iterators taken from it.
  const std::vector<ComPtr<host::IOutputClass>>& Classes() const { return classes_; }
  json Dump() const override;

 private:
  // Each ComPtr keeps its output class alive for as long as the list exists.
  std::vector<ComPtr<host::IOutputClass>> classes_;
};

// Sixteen optional flags, addressed by index, together with a list of output classes. A
// BitEnumEntry refers to it as its status.
class BitEnumStatus final : public HostObject<host::IBitEnumStatus> {
 public:
  explicit BitEnumStatus(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "BitEnumStatus") {}
  HRESULT SetOutputClasses(host::IOutputClassList* Classes) override;
  HRESULT GetOutputClasses(host::IOutputClassList** Classes) override;
  HRESULT SetStatusClass(std::int32_t& Index, VariantBool Value) override;

  // Unset flags are the host's default.
  const std::array<std::optional<bool>, 16>& StatusClasses() const { return classes_; }
  // Null until a list is set.
  const ComPtr<host::IOutputClassList>& OutputClasses() const { return outputs_; }
  json Dump() const override;

 private:
  std::array<std::optional<bool>, 16> classes_;
  ComPtr<host::IOutputClassList> outputs_;
};

// One bit value with its texts and three optional attachments: an action, a class set and a
// status. Each attachment carries a mark beside its pointer, so that a null handed over on purpose
// can be told from one never given.
class BitEnumEntry final : public HostObject<host::IBitEnumEntry> {
 public:
  explicit BitEnumEntry(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "BitEnumEntry") {}
  HRESULT SetValue(std::int32_t Value) override;
  HRESULT SetDescription(Bstr Text) override;
  HRESULT SetHelp(Bstr Text) override;
  HRESULT SetAction(host::IItemRef* Action) override;
  HRESULT SetClassSet(host::IClassSet* Set) override;
  HRESULT SetStatus(host::IBitEnumStatus* Status) override;
  HRESULT GetStatus(host::IBitEnumStatus** Status) override;

  std::optional<std::int32_t> Value() const { return value_; }
  const Bstr& Description() const { return description_; }
  const Bstr& HelpText() const { return help_; }
  // Ask this before reading anything into a null Status(): the pointer alone does not say whether
  // a status was set.
  bool StatusSet() const { return status_.set; }
  const ComPtr<host::IBitEnumStatus>& Status() const { return status_.value; }
  json Dump() const override;

 private:
  std::optional<std::int32_t> value_;
  Bstr description_;
  Bstr help_;
  // In Dump the mark decides whether the attachment appears, whatever the pointer holds.
  Marked<ComPtr<host::IItemRef>> action_;
  Marked<ComPtr<host::IClassSet>> classSet_;
  Marked<ComPtr<host::IBitEnumStatus>> status_;
};

// Values in the order added, duplicates included. A VarType refers to such a list for its valid
// indexes.
class ValueList final : public HostObject<host::IValueList> {
 public:
  explicit ValueList(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "ValueList") {}
  HRESULT Add(Variant& Value) override;
  const std::vector<Variant>& Values() const { return values_; }
  json Dump() const override;

 private:
  std::vector<Variant> values_;
};

// Gathers what is said about a variable's type: code, size, formats, limits by range, enumeration
// and bit entries, an indexed array and valid indexes. Setters and getters of the interface go
// through the inherited helpers, while the const accessors below read the fields directly. Nothing
// here checks one field against another, such as the largest enumeration value against the entries
// stored.
class VarType final : public HostObject<host::IVarType> {
 public:
  explicit VarType(std::shared_ptr<Recorder> rec) : HostObject(std::move(rec), "VarType") {}

  HRESULT SetTypeCode(std::int32_t& Code) override;
  HRESULT SetSize(std::int16_t& Size) override;
  HRESULT SetScalingFactor(Variant& Factor) override;
  HRESULT SetDisplayFormat(Bstr& Format) override;
  HRESULT SetEditFormat(Bstr& Format) override;
  HRESULT SetReserved(std::int16_t& Value) override;
  HRESULT SetMinValue(std::int32_t& Range, Variant& Value) override;
  HRESULT SetMaxValue(std::int32_t& Range, Variant& Value) override;
  HRESULT SetLargestEnumValue(std::int32_t& Value) override;
  HRESULT SetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) override;
  HRESULT GetEnumEntry(std::int32_t Value, host::IEnumEntry** Entry) override;
  HRESULT SetLargestBitValue(std::int32_t& Value) override;
  HRESULT SetBitEnumEntry(std::int32_t Value, host::IBitEnumEntry** Entry) override;
  HRESULT SetIndexedArray(host::IArrayAttrs** Array) override;
  HRESULT GetIndexedArray(host::IArrayAttrs** Array) override;
  HRESULT SetValidIndexes(host::IValueList** Indexes) override;
  HRESULT GetValidIndexes(host::IValueList** Indexes) override;

  // What the type holds; entries in the order first stored, replaced in place.
  struct Keyed {
    // The number passed with the entry, not one read from it, so it can differ from the entry's
    // own value.
    std::int32_t key;
    // Typed access needs a QueryInterface or Impl on this pointer, since the list does not record
    // which interface was stored.
    ComPtr<platform::IUnknown> object;
  };
  std::optional<std::int32_t> TypeCode() const { return code_; }
  std::optional<std::int16_t> Size() const { return size_; }
  const Variant& ScalingFactor() const { return scaling_; }
  const Bstr& DisplayFormat() const { return display_; }
  const Bstr& EditFormat() const { return edit_; }
  std::optional<std::int16_t> Reserved() const { return reserved_; }
  // Iterates by ascending range number, not in the order the limits were set.
  const std::map<std::int32_t, Variant>& MinValues() const { return min_; }
  const std::map<std::int32_t, Variant>& MaxValues() const { return max_; }
  std::optional<std::int32_t> LargestEnumValue() const { return largestEnum_; }
  std::optional<std::int32_t> LargestBitValue() const { return largestBit_; }
  // Order is that of first storing, not of the keys: storing 3 and then 1 gives 3, 1.
  const std::vector<Keyed>& EnumEntries() const { return enums_; }
  const std::vector<Keyed>& BitEntries() const { return bits_; }
  const ComPtr<host::IArrayAttrs>& IndexedArray() const { return array_; }
  const ComPtr<host::IValueList>& ValidIndexes() const { return valid_; }
  // Host side, for fixtures: an entry stored without a record.
  void PutEnumEntry(std::int32_t value, ComPtr<host::IEnumEntry> entry);
  json Dump() const override;

 private:
  // An entry by its value, replaced in place; the entry must be there.
  template <class I>
  HRESULT SetEntry(platform::Literal op, std::vector<Keyed>& list, std::int32_t value, I** entry);

  std::optional<std::int32_t> code_;
  std::optional<std::int16_t> size_;
  // Needs no optional, because an empty Variant already stands for unset; Dump relies on that.
  Variant scaling_;
  Bstr display_;
  Bstr edit_;
  std::optional<std::int16_t> reserved_;
  // Lower and upper limits are kept apart and may have gaps: range 2 can have a minimum without a
  // maximum, and range 1 neither.
  std::map<std::int32_t, Variant> min_;
  std::map<std::int32_t, Variant> max_;
  std::optional<std::int32_t> largestEnum_;
  std::optional<std::int32_t> largestBit_;
  // Vectors rather than maps, because a map would lose the order of first storing; the cost is a
  // linear search by key.
  std::vector<Keyed> enums_;
  std::vector<Keyed> bits_;
  // These two have no mark, so a null pointer reads as unset and Dump omits the key.
  ComPtr<host::IArrayAttrs> array_;
  ComPtr<host::IValueList> valid_;
};

}  // namespace refhost
