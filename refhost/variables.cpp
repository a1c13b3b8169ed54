/*
 * Answers questions about a variable from its type (entries, bits, ranges, holding) and stores its
 * current value. Queries that start from a variable first check whether it is computed and, if
 * not, look it up by name, because they then read its type from the same object. Hold passes a
 * value through the type's holding before storing it, while SetValue stores what it is given.
 * Texts come from the descriptions of a type's entries, and EnumeratedText also picks the
 * language.
 */
#include "refhost/variables.h"

#include <algorithm>
#include <bit>
#include <map>

#include "refhost/text.h"

namespace refhost {

namespace {

// The same value to the bit: what the server read, read again.
bool SameRead(const Variant& a, const Variant& b) {
  // Floats are compared by their bits because == would call a NaN different from itself and 0.0
  // the same as -0.0.
  if (a.Vt() != b.Vt()) return false;
  if (a.Vt() == platform::VT_R4) return std::bit_cast<std::uint32_t>(a.GetR4()) == std::bit_cast<std::uint32_t>(b.GetR4());
  if (a.Vt() == platform::VT_R8) return std::bit_cast<std::uint64_t>(a.GetR8()) == std::bit_cast<std::uint64_t>(b.GetR8());
  return a == b;
}

}  // namespace

// The type must be exactly one of these ten, so an array or an object is not plain.
bool Plain(const Variant& v) {
  const auto vt = v.Vt();
  return vt == platform::VT_EMPTY || vt == platform::VT_NULL || vt == platform::VT_I2 || vt == platform::VT_I4 ||
         vt == platform::VT_UI1 || vt == platform::VT_BOOL || vt == platform::VT_R4 || vt == platform::VT_R8 ||
         vt == platform::VT_BSTR || vt == platform::VT_ERROR;
}

// Compares each value read with what its variable holds now; an empty read counts as the same. The
// cast is unchecked, so every handle in the read must refer to a VarAttrs.
bool SameValues(const ValuesRead& read) {
  for (const auto& [variable, value] : read) {
    if (!SameRead(static_cast<const VarAttrs*>(variable.Get())->CurrentValue(), value)) return false;
  }
  return true;
}

VarAttrs* VariableValues::FilledVariable(std::string_view name) const {
  {
    // The pause ends with this block: the lookup runs under it for its effect alone, and the
    // pointer returned comes from Variable afterwards.
    Recorder::Pause pause(objects_.Rec());
    (void)objects_.Resolver().Lookup(name, host::ItemKind::VARIABLE);
  }
  return Variable(name);
}

VarAttrs* VariableValues::VariableById(std::int32_t id) const {
  const auto& variables = objects_.Items().VariableObjects();
  // Ids count from 1, so id 1 is element 0. Testing for less than 1 first keeps a negative id from
  // becoming a huge index in the cast.
  if (id < 1 || static_cast<std::size_t>(id) > variables.size()) return nullptr;
  return variables[static_cast<std::size_t>(id) - 1];
}

std::optional<std::string> VariableValues::BitText(std::string_view variable, std::int32_t value) const {
  Recorder::Pause pause(objects_.Rec());
  const auto* var =
      Impl<VarAttrs>(objects_.Resolver().Lookup(variable, host::ItemKind::VARIABLE).Get());
  if (var == nullptr) return std::nullopt;
  // Bit entries are searched first, so a key present in both lists gives the bit's text. The value
  // must equal a key: a sum such as 65 is not split into 64 and 1.
  for (const auto* entries : {&var->Type().BitEntries(), &var->Type().EnumEntries()}) {
    for (const auto& e : *entries) {
      if (e.key != value) continue;
      if (const auto* bit = Impl<BitEnumEntry>(e.object.Get())) return bit->Description().Str();
      if (const auto* entry = Impl<EnumEntry>(e.object.Get())) return entry->Description().Str();
    }
  }
  return std::nullopt;
}

VariableValues::Entries VariableValues::EntriesOf(VarAttrs& variable) const {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  Entries entries;
  const VarType& type = variable.Type();
  const auto code = type.TypeCode();
  if (code == host::Code(host::VarTypeCode::ENUMERATED)) {
    for (const auto& e : type.EnumEntries()) {
      const auto* entry = Impl<EnumEntry>(e.object.Get());
      // An entry whose object is of another kind keeps its key with an empty text, so its value is
      // not lost from the list.
      entries.emplace_back(e.key, entry != nullptr ? entry->Description().Str() : std::string());
    }
  } else if (code == host::Code(host::VarTypeCode::INDEX)) {
    // The elements the kernel resolves an index to, as it finds them.
    const auto* array = Impl<ArrayAttrs>(type.IndexedArray().Get());
    const auto* list = array != nullptr ? Impl<ArrayElementList>(array->Elements().Get()) : nullptr;
    // An index whose array does not resolve gives no entries, which an EntryField takes as any
    // value the type holds.
    if (list == nullptr) return entries;
    for (const auto& item : list->Items()) {
      const auto* element = Impl<ArrayElement>(item.Get());
      if (element != nullptr && element->Index()) entries.emplace_back(*element->Index(), element->Description().Str());
    }
  }
  return entries;
}

VariableValues::Entries VariableValues::BitsOf(VarAttrs& variable) const {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  Entries bits;
  const VarType& type = variable.Type();
  if (type.TypeCode() != host::Code(host::VarTypeCode::BIT_ENUMERATED)) return bits;
  for (const auto& e : type.BitEntries()) {
    const auto* bit = Impl<BitEnumEntry>(e.object.Get());
    bits.emplace_back(e.key, bit != nullptr ? bit->Description().Str() : std::string());
  }
  return bits;
}

std::vector<EntryField::Range> VariableValues::RangesOf(VarAttrs& variable) const {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  const VarType& type = variable.Type();
  // Each range by its number, from its minimum, its maximum or both.
  std::map<std::int32_t, EntryField::Range> ranges;
  // A limit that does not convert to a number leaves its side open.
  auto limit = [](const Variant& value) -> std::optional<double> {
    double d = 0;
    if (platform::Failed(platform::ToR8(value.Deref(), d))) return std::nullopt;
    return d;
  };
  // Minimums {1: 4} with maximums {1: 20, 2: 30} give 4 to 20, then a range open below and ending
  // at 30.
  for (const auto& [range, value] : type.MinValues()) ranges[range].min = limit(value);
  for (const auto& [range, value] : type.MaxValues()) ranges[range].max = limit(value);
  std::vector<EntryField::Range> out;
  for (const auto& [range, limits] : ranges) {
    // A range with neither limit would be open on both sides, so it is dropped.
    if (limits.min || limits.max) out.push_back(limits);
  }
  return out;
}

// The pointer returned points into `entries`, which must outlive it. The first entry with the key
// wins; no value, or one that does not convert to an integer, gives nullptr.
const std::string* VariableValues::EntryText(const Entries& entries, const Variant& value) {
  std::int32_t n = 0;
  if (value.IsEmpty() || value.IsNull() || platform::Failed(platform::ToI4(value, n))) return nullptr;
  const auto it = std::find_if(entries.begin(), entries.end(), [n](const auto& e) { return e.first == n; });
  return it == entries.end() ? nullptr : &it->second;
}

std::optional<VariableValues::Entries> VariableValues::EnumerationEntries(VarAttrs& variable) const {
  // HoldingOf goes first because it fills the variable before its type code is read. Nullopt means
  // not an enumeration; an empty list means an enumeration without entries.
  if (HoldingOf(variable).kind != Holding::Kind::Whole ||
      variable.Type().TypeCode() != host::Code(host::VarTypeCode::ENUMERATED)) {
    return std::nullopt;
  }
  return EntriesOf(variable);
}

std::optional<std::string> VariableValues::EnumeratedText(VarAttrs& variable, std::string_view language) const {
  const auto entries = EnumerationEntries(variable);
  const auto* text = entries ? EntryText(*entries, variable.CurrentValue()) : nullptr;
  if (text == nullptr) return std::nullopt;
  return InLanguage(*text, language);
}

Holding VariableValues::HoldingOf(VarAttrs& variable) const {
  if (!variable.Computed()) (void)FilledVariable(variable.ItemName().View());
  // The qualifier is needed: unqualified, the name would find this member instead of the free
  // function.
  return refhost::HoldingOf(variable.Type());
}

bool VariableValues::Hold(VarAttrs& variable, const Variant& value) const {
  const Holding holding = HoldingOf(variable);
  Variant held = value.Deref();
  if (holding.kind != Holding::Kind::Any) {
    if (!Fit(holding, value, held)) return false;
  } else if (const Variant& current = variable.CurrentValue(); !current.IsEmpty() && current.Vt() != held.Vt()) {
    // A variable the server has not described keeps the kind of value it holds, where it converts.
    if (platform::Failed(platform::ChangeType(value, current.Vt(), held))) return false;
  }
  // Reached only once the value fits, so a refusal leaves the old value in place: an unsigned
  // integer of 1 byte stores 255 but keeps what it had when given 256.
  variable.SetCurrentValue(std::move(held));
  return true;
}

// Unlike Hold, this neither checks nor converts, so the value must already be of the kind the
// variable keeps. False means no variable was found by that name.
bool VariableValues::SetValue(std::string_view variable, Variant value) const {
  auto* var = Variable(variable);
  if (var == nullptr) return false;
  var->SetCurrentValue(std::move(value));
  return true;
}

}  // namespace refhost
