// A variable as the host holds it: the class entries set True, handling as {WRITE, READ} and the
// edit actions; and an item reference as text.
#pragma once

#include <gtest/gtest.h>

#include <optional>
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

// "name:KIND", or "none" where nothing is referred to.
inline std::string RefText(const plat::ComPtr<host::IItemRef>& r) {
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
