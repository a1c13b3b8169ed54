// A variable as the host holds it: the class entries set True, handling as {WRITE, READ}, the
// enumeration's entries and the edit actions; and an item reference as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/codes.h"
#include "refhost/attrs.h"
#include "refhost/items.h"

namespace testing_support {

// The class entries set True; every entry must have been cleared first.
inline std::vector<int> TrueClasses(const refhost::VarAttrs& v) {
  std::vector<int> out;
  const auto& entries = v.Classes().Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_TRUE(entries[i].has_value()) << "class entry " << i << " was not cleared";
    if (entries[i].value_or(false)) out.push_back(static_cast<int>(i));
  }
  return out;
}

using Handling = std::optional<std::pair<bool, bool>>;  // WRITE, READ; nullopt: never touched
inline Handling HandlingOf(const refhost::VarAttrs& v) {
  const auto& h = v.Handling();
  if (!h[0] && !h[1]) return std::nullopt;
  return std::make_pair(h[0].value_or(false), h[1].value_or(false));
}
inline constexpr std::pair<bool, bool> kRead{false, true};
inline constexpr std::pair<bool, bool> kWrite{true, false};
inline constexpr std::pair<bool, bool> kReadWrite{true, true};

// A numeric variable's type as the host holds it: code and size, the defaults every numeric type
// gets (scaling 1, reserved 0), the formats, the limits in their variant kinds, and the unit.
struct NumericType {
  int typeCode;
  std::optional<std::int16_t> size;
  std::optional<platform::Variant> min, max;
  std::string display, edit;
  std::optional<std::string> unit;
};
inline void ExpectNumericType(const refhost::VarAttrs& v, const NumericType& n) {
  const auto& t = v.Type();
  EXPECT_EQ(t.TypeCode(), n.typeCode);
  EXPECT_EQ(t.Size(), n.size);
  EXPECT_EQ(t.ScalingFactor(), platform::Variant::I2(1));
  EXPECT_EQ(t.Reserved(), 0);
  EXPECT_EQ(t.DisplayFormat(), n.display);
  EXPECT_EQ(t.EditFormat(), n.edit);
  // The variant kinds matter: a double, a 16-bit or a 32-bit integer.
  EXPECT_EQ(t.MinValues().size(), n.min ? 1u : 0u);
  if (n.min) {
    EXPECT_EQ(t.MinValues().at(0), *n.min);
  }
  EXPECT_EQ(t.MaxValues().size(), n.max ? 1u : 0u);
  if (n.max) {
    EXPECT_EQ(t.MaxValues().at(0), *n.max);
  }
  EXPECT_EQ(v.ConstantUnit().IsNull() ? std::nullopt : std::optional<std::string>(v.ConstantUnit().Str()), n.unit);
}

// An enumeration entry with its texts.
struct EntryText {
  int value;
  std::string description;
  std::string help;
  bool operator==(const EntryText&) const = default;
};
inline void PrintTo(const EntryText& e, std::ostream* os) {
  *os << e.value << " \"" << e.description << "\" / \"" << e.help << "\"";
}

// The entries in the order stored; every entry's help is set, if empty.
inline std::vector<EntryText> EntryTextsOf(const refhost::VarAttrs& v) {
  std::vector<EntryText> out;
  for (const auto& k : v.Type().EnumEntries()) {
    const auto* e = refhost::Impl<refhost::EnumEntry>(k.object.Get());
    EXPECT_EQ(e->Value(), k.key);
    EXPECT_FALSE(e->HelpText().IsNull()) << "entry " << k.key << " help set";
    out.push_back({k.key, e->Description().Str(), e->HelpText().Str()});
  }
  return out;
}

// An enumeration entry of a variable whose entries' helps are all empty.
struct EntryDescription {
  int value;
  std::string description;
  bool operator==(const EntryDescription&) const = default;
};
inline void PrintTo(const EntryDescription& e, std::ostream* os) { *os << e.value << " \"" << e.description << "\""; }

// The entries in the order stored; every entry's help is the empty text.
inline std::vector<EntryDescription> EntryDescriptionsOf(const refhost::VarAttrs& v) {
  std::vector<EntryDescription> out;
  for (const auto& k : v.Type().EnumEntries()) {
    const auto* e = refhost::Impl<refhost::EnumEntry>(k.object.Get());
    EXPECT_EQ(e->Value(), k.key);
    EXPECT_TRUE(e->HelpText().Identical(platform::Bstr(""))) << "entry " << k.key << " help";
    out.push_back({k.key, e->Description().Str()});
  }
  return out;
}

// "name:KIND", or "none" where nothing is referred to.
inline std::string RefText(const platform::ComPtr<host::IItemRef>& r) {
  const auto* ref = refhost::Impl<refhost::ItemRef>(r.Get());
  if (ref == nullptr) return "none";
  return ref->Name().Str() + ":" + std::string(host::ItemKindName(*ref->Kind()));
}

// The edit actions as "name:KIND", in order; none set, none listed.
inline std::vector<std::string> EditActionsOf(const refhost::VarAttrs& v) {
  const auto* list = refhost::Impl<refhost::ItemRefList>(v.EditActions().Get());
  if (list == nullptr) return {};
  std::vector<std::string> out;
  for (const auto& r : list->Refs()) out.push_back(RefText(r));
  return out;
}

}  // namespace testing_support
