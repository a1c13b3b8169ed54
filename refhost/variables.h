// The registered variables as the host holds them: found by name or id, their values stored as
// their types hold them, and what a prompt shows of them (entries, bits, ranges, the entry held).
// The values themselves are on the variables; this keeps nothing of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refhost/host_objects.h"
#include "refhost/user.h"
#include "refhost/values.h"

namespace refhost {

// The variables a description read, each with the value it then held.
using ValuesRead = std::vector<std::pair<ComPtr<host::IVarAttrs>, Variant>>;
// Whether each holds that value now, to the bit.
bool SameValues(const ValuesRead& read);
// A value kept to be compared to the bit later: one that holds no object and no array.
bool Plain(const Variant& value);

class VariableValues {
 public:
  using Entries = std::vector<std::pair<std::int32_t, std::string>>;

  explicit VariableValues(const HostObjects& objects) : objects_(objects) {}

  // A registered variable by name, without a record; null for none.
  VarAttrs* Variable(std::string_view name) const {
    return dynamic_cast<VarAttrs*>(objects_.Items().FindHost(name, host::ItemKind::VARIABLE));
  }
  // The same, filled first as the kernel fills it on demand.
  VarAttrs* FilledVariable(std::string_view name) const;
  // Variable ids: the 1-based position among the registered variables.
  std::optional<std::int16_t> VariableId(std::string_view name) const { return objects_.Items().VariableId(name); }
  VarAttrs* VariableById(std::int32_t id) const;

  // Sets the current value of a registered variable as given; false when no variable has that name.
  bool SetValue(std::string_view variable, Variant value) const;
  // How a variable holds its value, from its type as the server describes it (filled first).
  Holding HoldingOf(VarAttrs& variable) const;
  // Stores a value as the variable holds it; false, and the value stays, when it cannot hold it.
  bool Hold(VarAttrs& variable, const Variant& value) const;

  // The text of an entry or bit of an enumerated variable, as the kernel resolves it.
  std::optional<std::string> BitText(std::string_view variable, std::int32_t value) const;
  // The values a user may enter for the variable, with their texts (filled first): an
  // enumeration's entries, or the indexes of the elements of an index's item array; empty for
  // any other type.
  Entries EntriesOf(VarAttrs& variable) const;
  // The bits of a bit-enumerated variable with their texts (filled first); empty for another type.
  Entries BitsOf(VarAttrs& variable) const;
  // The ranges of values the variable's type gives (its minimum and maximum values, one pair per
  // range, either side open), filled first.
  std::vector<EntryField::Range> RangesOf(VarAttrs& variable) const;
  // The entries of an enumeration that holds a whole number; nullopt for another variable.
  std::optional<Entries> EnumerationEntries(VarAttrs& variable) const;
  // The text of the entry an enumerated variable holds now, in the language; nullopt for another
  // type, no value, or a value that is none of its entries.
  std::optional<std::string> EnumeratedText(VarAttrs& variable, std::string_view language) const;
  // The text of the entry a value is; null for no value or none of the entries.
  static const std::string* EntryText(const Entries& entries, const Variant& value);

 private:
  const HostObjects& objects_;
};

}  // namespace refhost
